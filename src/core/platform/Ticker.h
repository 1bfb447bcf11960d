#pragma once

#include <functional>

namespace vorvel::platform {

// Calls back every so often until stopped: a timer in the program, stepped
// by hand in the tests, so that nothing waits for the clock there.
class Ticker {
public:
    virtual ~Ticker() = default;
    // Calls `tick` every `intervalMs` from the thread's event loop; a second
    // start replaces the first.
    virtual void start(int intervalMs, std::function<void()> tick) = 0;
    virtual void stop() = 0;
};

}  // namespace vorvel::platform
