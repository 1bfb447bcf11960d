#pragma once

#include "core/platform/Ticker.h"

namespace vorvel::test {

// A ticker the test steps by hand: each tick() is one interval gone by.
class FakeTicker : public platform::Ticker {
public:
    void start(int intervalMs, std::function<void()> callback) override
    {
        interval = intervalMs;
        m_tick = std::move(callback);
    }
    void stop() override { m_tick = nullptr; }
    bool running() const { return bool(m_tick); }
    // One interval: false when the ticker was not running.
    bool tick()
    {
        if (!m_tick)
            return false;
        const std::function<void()> callback = m_tick;
        callback();
        return true;
    }

    int interval = 0;

private:
    std::function<void()> m_tick;
};

}  // namespace vorvel::test
