/*
 * Times office calls against limits and watches the operator's stop request while office jobs run.
 * The office thread brackets calls with callBegins and callEnds through OfficeCall. The GUI thread
 * brackets jobs with jobBegins and jobEnded, and its ticker runs tick(). tick() decides on a cut
 * and calls EndOffice outside the mutex, and jobEnded() hands the cut back once and clears it.
 */
#include "OfficeWatchdog.h"

#include "core/platform/Progress.h"

namespace vorvel {

namespace {

thread_local OfficeWatchdog* t_current = nullptr;

}  // namespace

void OfficeWatchdog::setEndOffice(EndOffice endOffice)
{
    std::lock_guard lock(m_mutex);
    m_endOffice = std::move(endOffice);
}

void OfficeWatchdog::setLimits(const platform::OfficeTimeLimits& limits)
{
    std::lock_guard lock(m_mutex);
    m_limits = limits;
}

platform::OfficeTimeLimits OfficeWatchdog::limits() const
{
    std::lock_guard lock(m_mutex);
    return m_limits;
}

void OfficeWatchdog::setTiming(platform::Timing timing)
{
    // The ticker is made before the lock is taken, so newTicker runs without holding the mutex.
    std::unique_ptr<platform::Ticker> ticker = timing.newTicker ? timing.newTicker() : nullptr;
    std::lock_guard lock(m_mutex);
    m_timing = std::move(timing);
    m_ticker = std::move(ticker);
}

platform::Timing OfficeWatchdog::timing() const
{
    std::lock_guard lock(m_mutex);
    return m_timing;
}

std::chrono::milliseconds OfficeWatchdog::now() const
{
    // Without a clock every time reads as zero, so a call's elapsed time never passes its limit.
    return m_timing.clock ? m_timing.clock->now() : std::chrono::milliseconds{};
}

void OfficeWatchdog::callBegins()
{
    std::lock_guard lock(m_mutex);
    // Only the outermost mark records the start time; inner marks just count.
    if (m_depth++ > 0)
        return;
    m_startCall = false;
    m_callSince = now();
}

void OfficeWatchdog::callBecomesStart()
{
    std::lock_guard lock(m_mutex);
    // Ignored when no call is marked, so a start signalled outside a call sets no limit.
    if (m_depth == 0)
        return;
    m_startCall = true;
    m_callSince = now();
}

void OfficeWatchdog::callEnds()
{
    std::lock_guard lock(m_mutex);
    // Kept from going below zero by an unmatched end.
    if (m_depth > 0)
        --m_depth;
}

void OfficeWatchdog::jobBegins(const platform::Progress* stop)
{
    std::unique_lock lock(m_mutex);
    m_stop = stop;
    m_stopSeen.reset();
    m_cut.reset();
    // Each job sets the stop source and clears the stop time and cut. Only the first of
    // overlapping jobs starts the ticker, and without a ticker there are no ticks.
    if (m_jobs++ > 0 || !m_ticker)
        return;
    const int tickMs = m_limits.tickMs;
    // Released before start() so that a tick run from inside start() can take the non-recursive
    // mutex.
    lock.unlock();
    m_ticker->start(tickMs, [this] { tick(); });
}

void OfficeWatchdog::tick()
{
    EndOffice endOffice;
    {
        std::lock_guard lock(m_mutex);
        // After one cut, no further ends happen until jobEnded() clears it. Without EndOffice,
        // calls are timed but never cut.
        if (m_cut || !m_endOffice)
            return;
        const std::chrono::milliseconds at = now();
        const int limitMs = m_startCall ? m_limits.startMs : m_limits.callMs;
        // With callMs 30000 and a call marked at 10000 ms, a tick at 40001 ms sees 30001 > 30000
        // and cuts as hung. The hang check comes before the stop check.
        if (m_depth > 0 && at - m_callSince > std::chrono::milliseconds(limitMs)) {
            m_cut = hungFailure(limitMs, m_startCall);
        } else if (m_stop && m_stop->stopRequested()) {
            // The first tick that sees the stop only records the time. With stopGraceMs 2000 and
            // the stop seen at 5000, a later tick at 7000 or after cuts.
            if (!m_stopSeen)
                m_stopSeen = at;
            else if (at - *m_stopSeen >= std::chrono::milliseconds(m_limits.stopGraceMs))
                m_cut = stoppedFailure();
        }
        if (!m_cut)
            return;
        // Copied so it can run after the lock is released.
        endOffice = m_endOffice;
    }
    // Outside the lock: the office thread marks the end of its call meanwhile.
    endOffice();
}

std::optional<Failure> OfficeWatchdog::jobEnded()
{
    std::unique_lock lock(m_mutex);
    m_stop = nullptr;
    m_stopSeen.reset();
    // Cleared here, so the next job starts with no cut.
    std::optional<Failure> cut = std::exchange(m_cut, std::nullopt);
    // The ticker stops only when the last overlapping job ends; the check on the count keeps it
    // from going below zero.
    if (m_jobs > 0 && --m_jobs == 0 && m_ticker) {
        lock.unlock();
        m_ticker->stop();
    }
    return cut;
}

bool OfficeWatchdog::jobWinding() const
{
    std::lock_guard lock(m_mutex);
    return m_stopSeen.has_value() || m_cut.has_value();
}

Failure OfficeWatchdog::hungFailure(int limitMs, bool starting)
{
    return {QStringLiteral("办公软件没有响应"),
            QStringLiteral("%1超过 %2 秒没有完成，已结束办公软件")
                .arg(starting ? QStringLiteral("启动") : QStringLiteral("一次调用"))
                .arg(limitMs / 1000.0),
            starting ? Failure::Kind::OfficeDown : Failure::Kind::OfficeHung};
}

Failure OfficeWatchdog::stoppedFailure()
{
    return {QStringLiteral("已按要求停止"), QStringLiteral("停止时办公软件仍在工作，已结束办公软件"), Failure::Kind::Stopped};
}

OfficeCall::OfficeCall()
    : m_watchdog(t_current)
{
    if (m_watchdog)
        m_watchdog->callBegins();
}

OfficeCall::~OfficeCall()
{
    if (m_watchdog)
        m_watchdog->callEnds();
}

OfficeWatchdog* OfficeCall::current() { return t_current; }

void OfficeCall::setCurrent(OfficeWatchdog* watchdog) { t_current = watchdog; }

}  // namespace vorvel

void vorvel::platform::officeStartBegins()
{
    // Marks the current office call as a start, so the start limit applies to it from now on. Off
    // the office thread there is no watchdog, so nothing happens.
    if (OfficeWatchdog* watchdog = OfficeCall::current())
        watchdog->callBecomesStart();
}
