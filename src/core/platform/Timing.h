#pragma once

#include "Ticker.h"

#include <chrono>
#include <functional>
#include <memory>

namespace vorvel::platform {

// How long something has taken: a clock that only goes forward, read from
// any thread. The steady clock in the program; moved by hand in the tests,
// so that no test waits for a time limit to pass.
class SteadyClock {
public:
    virtual ~SteadyClock() = default;
    virtual std::chrono::milliseconds now() const = 0;
};

// Where the logic takes its time from: the clock, and a ticker of its own
// for each thing that looks at the clock every so often.
struct Timing {
    std::shared_ptr<const SteadyClock> clock;
    std::function<std::unique_ptr<Ticker>()> newTicker;
};

}  // namespace vorvel::platform
