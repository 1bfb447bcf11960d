#include "HandBack.h"

#include <QCoreApplication>
#include <QEvent>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>

#include <mutex>
#endif

namespace vorvel {

namespace {

QEvent::Type handedBackType()
{
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

struct HandedBack : QEvent {
    explicit HandedBack(std::function<void()> toRun)
        : QEvent(handedBackType())
        , call(std::move(toRun))
    {
    }
    std::function<void()> call;
};

// The posting thread's work so far happens before the receiving thread's
// from here on; the event's own address ties the two together.
void released(QEvent* event)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_release(event);
#else
    Q_UNUSED(event);
#endif
}

#if defined(__SANITIZE_THREAD__)
// Qt guards its event queue with a lock ThreadSanitizer cannot see, so two
// office threads posting at once would read as a race on the queue. This
// lock, which it sees, orders the posting threads for it.
std::mutex& postingLock()
{
    static std::mutex lock;
    return lock;
}
#endif

void acquired(QEvent* event)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(event);
#else
    Q_UNUSED(event);
#endif
}

}  // namespace

void HandBack::post(std::function<void()> call)
{
    auto* event = new HandedBack(std::move(call));
    released(event);
#if defined(__SANITIZE_THREAD__)
    const std::lock_guard posting(postingLock());
#endif
    QCoreApplication::postEvent(this, event);
}

bool HandBack::event(QEvent* event)
{
    // Before the event is read at all: its type is the poster's writing too.
    acquired(event);
    if (event->type() != handedBackType())
        return QObject::event(event);
    static_cast<HandedBack*>(event)->call();
    return true;
}

}  // namespace vorvel
