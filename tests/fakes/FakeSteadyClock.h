#pragma once

#include "core/platform/Timing.h"

#include <atomic>

namespace vorvel::test {

// A steady clock that moves only when the test moves it; read from any thread.
class FakeSteadyClock : public platform::SteadyClock {
public:
    std::chrono::milliseconds now() const override { return std::chrono::milliseconds(m_ms.load()); }
    void advance(std::chrono::milliseconds by) { m_ms += by.count(); }

private:
    std::atomic<long long> m_ms = 0;
};

}  // namespace vorvel::test
