#pragma once

#include "core/platform/Ticker.h"

#include <QTimer>

namespace vorvel {

// The program's ticker: a timer on the thread's event loop.
class TimerTicker : public platform::Ticker {
public:
    TimerTicker();
    void start(int intervalMs, std::function<void()> tick) override;
    void stop() override;

private:
    QTimer m_timer;
    std::function<void()> m_tick;
};

}  // namespace vorvel
