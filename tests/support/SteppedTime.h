#pragma once

#include "core/platform/Timing.h"
#include "fakes/FakeSteadyClock.h"
#include "fakes/FakeTicker.h"

#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

namespace vorvel::test {

// Time for the office watchdogs that passes only when the test moves it: a
// fake clock and the fake tickers made on it (each watchdog has its own),
// moved on together a tick at a time. Outlives the watchdogs it times.
class SteppedTime {
public:
    SteppedTime();
    // For OfficeWatchdog::setTiming, or an Application's back ends.
    platform::Timing timing();
    std::chrono::milliseconds now() const { return m_clock->now(); }

    // The clock moves on by the running tickers' interval, and they tick;
    // false, and no time passes, when none runs.
    bool step();

    // From the test's event loop, which the code under test keeps running
    // while it waits for an office: a step at each pass while `busy()` (an
    // office call hangs, say), so time passes then and only then. More than
    // `maxSteps` steps in a row mean the watchdog never ended the wait: the
    // test fails, and `giveUp()` lets the wait end rather than hang.
    void stepWhile(std::function<bool()> busy, std::function<void()> giveUp, int maxSteps = 1000);
    // Steps taken so far.
    int steps() const { return m_steps; }

private:
    class Ticker;

    std::shared_ptr<FakeSteadyClock> m_clock = std::make_shared<FakeSteadyClock>();
    std::vector<FakeTicker*> m_tickers;
    QTimer m_passes;
    int m_steps = 0;
    int m_inARow = 0;
};

}  // namespace vorvel::test
