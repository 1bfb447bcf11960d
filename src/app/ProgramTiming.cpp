/*
 * Builds the program's platform timing from a steady clock that reports milliseconds since its
 * epoch and a factory that makes a new TimerTicker for each ticker asked for.
 */
#include "ProgramTiming.h"

#include "TimerTicker.h"

namespace vorvel {

namespace {

class SystemSteadyClock final : public platform::SteadyClock {
public:
    std::chrono::milliseconds now() const override
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
    }
};

}  // namespace

platform::Timing programTiming()
{
    return {std::make_shared<SystemSteadyClock>(), [] { return std::make_unique<TimerTicker>(); }};
}

}  // namespace vorvel
