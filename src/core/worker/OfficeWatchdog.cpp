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

void OfficeWatchdog::callBegins()
{
    std::lock_guard lock(m_mutex);
    if (m_depth++ > 0)
        return;
    m_startCall = false;
    m_callSince = Clock::now();
}

void OfficeWatchdog::callBecomesStart()
{
    std::lock_guard lock(m_mutex);
    if (m_depth == 0)
        return;
    m_startCall = true;
    m_callSince = Clock::now();
}

void OfficeWatchdog::callEnds()
{
    std::lock_guard lock(m_mutex);
    if (m_depth > 0)
        --m_depth;
}

void OfficeWatchdog::jobBegins(const platform::Progress* stop)
{
    std::lock_guard lock(m_mutex);
    m_stop = stop;
    m_stopSeen.reset();
    m_cut.reset();
}

void OfficeWatchdog::tick()
{
    EndOffice endOffice;
    {
        std::lock_guard lock(m_mutex);
        if (m_cut || !m_endOffice)
            return;
        const Clock::time_point now = Clock::now();
        const int limitMs = m_startCall ? m_limits.startMs : m_limits.callMs;
        if (m_depth > 0 && now - m_callSince > std::chrono::milliseconds(limitMs)) {
            m_cut = hungFailure(limitMs, m_startCall);
        } else if (m_stop && m_stop->stopRequested()) {
            if (!m_stopSeen)
                m_stopSeen = now;
            else if (now - *m_stopSeen >= std::chrono::milliseconds(m_limits.stopGraceMs))
                m_cut = stoppedFailure();
        }
        if (!m_cut)
            return;
        endOffice = m_endOffice;
    }
    // Outside the lock: the office thread marks the end of its call meanwhile.
    endOffice();
}

std::optional<Failure> OfficeWatchdog::jobEnded()
{
    std::lock_guard lock(m_mutex);
    m_stop = nullptr;
    m_stopSeen.reset();
    return std::exchange(m_cut, std::nullopt);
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
    return {QStringLiteral("已按要求停止"), QStringLiteral("停止时办公软件仍在工作，已结束办公软件"),
            Failure::Kind::Stopped};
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

OfficeWatchdog* OfficeCall::current()
{
    return t_current;
}

void OfficeCall::setCurrent(OfficeWatchdog* watchdog)
{
    t_current = watchdog;
}

}  // namespace vorvel

void vorvel::platform::officeStartBegins()
{
    if (OfficeWatchdog* watchdog = OfficeCall::current())
        watchdog->callBecomesStart();
}
