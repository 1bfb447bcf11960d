#include "SteppedTime.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace vorvel::test {

// A fake ticker that the time it was made on steps.
class SteppedTime::Ticker final : public FakeTicker {
public:
    explicit Ticker(std::vector<FakeTicker*>& all)
        : m_all(all)
    {
        m_all.push_back(this);
    }
    ~Ticker() override { std::erase(m_all, this); }

private:
    std::vector<FakeTicker*>& m_all;
};

SteppedTime::SteppedTime()
{
    // A pass of the event loop, not a measure of time: nothing waits for it.
    m_passes.setInterval(1);
}

platform::Timing SteppedTime::timing()
{
    return {m_clock, [this] { return std::make_unique<Ticker>(m_tickers); }};
}

bool SteppedTime::step()
{
    std::vector<FakeTicker*> running;
    for (FakeTicker* ticker : m_tickers)
        if (ticker->running())
            running.push_back(ticker);
    if (running.empty())
        return false;
    const int interval = (*std::ranges::min_element(running, {}, &FakeTicker::interval))->interval;
    m_clock->advance(std::chrono::milliseconds(interval));
    ++m_steps;
    // A tick may end a job, and with it stop or make tickers: tick those
    // that ran, while they still run.
    for (FakeTicker* ticker : running)
        if (std::ranges::find(m_tickers, ticker) != m_tickers.end())
            ticker->tick();
    return true;
}

void SteppedTime::stepWhile(std::function<bool()> busy, std::function<void()> giveUp, int maxSteps)
{
    m_passes.disconnect();
    m_inARow = 0;
    QObject::connect(&m_passes, &QTimer::timeout, [this, busy = std::move(busy), giveUp = std::move(giveUp), maxSteps] {
        if (!busy()) {
            m_inARow = 0;
            return;
        }
        if (++m_inARow > maxSteps) {
            ADD_FAILURE() << maxSteps << " ticks went by and the wait did not end";
            m_inARow = 0;
            giveUp();
            return;
        }
        step();
    });
    m_passes.start();
}

}  // namespace vorvel::test
