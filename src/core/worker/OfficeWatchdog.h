#pragma once

#include "core/platform/OfficeTimeLimits.h"
#include "core/platform/Result.h"
#include "core/platform/Timing.h"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace vorvel {

namespace platform {
class Progress;
}

// Keeps a hung office from holding the program. The office thread marks
// each call into the office (OfficeCall); while a job of the office thread
// runs, the watchdog's ticker makes the GUI thread look at the clock and at
// 停止 a few times a second. A call past its time limit, or a job still
// running shortly after the operator asked to stop, ends the office process:
// the call in flight then fails at once, the job returns, and the next
// connect starts a fresh office. What cut the job short is kept for the
// caller to report.
class OfficeWatchdog {
public:
    // Ends the office process now; called on the GUI thread while the office
    // thread may be inside a call.
    using EndOffice = std::function<void()>;

    // Without a way to end the office calls are timed but never cut.
    void setEndOffice(EndOffice endOffice);
    void setLimits(const platform::OfficeTimeLimits& limits);
    platform::OfficeTimeLimits limits() const;
    // The clock calls are timed by and what makes a ticker for the looks;
    // set on the GUI thread before the first job. Without it the watchdog
    // never looks.
    void setTiming(platform::Timing timing);
    platform::Timing timing() const;

    // Office thread: one call into the office begins and ends; nested marks
    // count as the outer call. A call that turns out to start the office has
    // the start limit from then on.
    void callBegins();
    void callBecomesStart();
    void callEnds();

    // GUI thread: a job begins (stop: where the operator asks to stop, or
    // none), is looked at on every tick while any job runs, and ends;
    // jobEnded() tells what cut it short, if anything did.
    void jobBegins(const platform::Progress* stop);
    std::optional<Failure> jobEnded();
    // Any thread: the job in hand should end as soon as it can, because the
    // operator asked to stop or the office was ended.
    bool jobWinding() const;

    // The failures a cut job is reported with. An office that hung while it
    // started is one that cannot be had.
    static Failure hungFailure(int limitMs, bool starting);
    static Failure stoppedFailure();

private:
    void tick();
    std::chrono::milliseconds now() const;

    mutable std::mutex m_mutex;
    platform::OfficeTimeLimits m_limits;
    EndOffice m_endOffice;
    platform::Timing m_timing;
    std::unique_ptr<platform::Ticker> m_ticker;  // GUI thread only
    int m_depth = 0;
    bool m_startCall = false;
    std::chrono::milliseconds m_callSince{};

    int m_jobs = 0;
    const platform::Progress* m_stop = nullptr;
    std::optional<std::chrono::milliseconds> m_stopSeen;
    std::optional<Failure> m_cut;
};

// Marks one call into the office on the office thread for its watchdog; does
// nothing on any other thread.
class OfficeCall {
public:
    OfficeCall();
    ~OfficeCall();
    OfficeCall(const OfficeCall&) = delete;
    OfficeCall& operator=(const OfficeCall&) = delete;

    // The watchdog of the office thread this code runs on; none elsewhere.
    static OfficeWatchdog* current();
    static void setCurrent(OfficeWatchdog* watchdog);

private:
    OfficeWatchdog* m_watchdog;
};

}  // namespace vorvel
