#include "TimerTicker.h"

namespace vorvel {

TimerTicker::TimerTicker()
{
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
        // A tick may stop the ticker, and with it this very function.
        const std::function<void()> tick = m_tick;
        if (tick)
            tick();
    });
}

void TimerTicker::start(int intervalMs, std::function<void()> tick)
{
    m_tick = std::move(tick);
    m_timer.start(intervalMs);
}

void TimerTicker::stop()
{
    m_timer.stop();
    m_tick = nullptr;
}

}  // namespace vorvel
