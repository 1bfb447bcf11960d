#pragma once

#include <QObject>
#include <functional>

namespace vorvel {

// Where an office thread hands a finished job back: a call posted here from
// any thread runs on the thread this object lives on, in turn with that
// thread's other events, as a queued call to a slot would.
//
// It posts an event of its own rather than a queued functor so that
// ThreadSanitizer can be told the order Qt's event queue gives (Qt is not
// built for it): everything the posting thread did before post() happens
// before the call runs. Without that it reports each hand-back as a race.
class HandBack : public QObject {
public:
    HandBack() = default;
    HandBack(const HandBack&) = delete;
    HandBack& operator=(const HandBack&) = delete;

    // Any thread: `call` runs on this object's thread once its events are
    // handled. A call still queued when this object goes is dropped.
    void post(std::function<void()> call);

protected:
    bool event(QEvent* event) override;
};

}  // namespace vorvel
