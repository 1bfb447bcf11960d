#pragma once

#include "core/platform/OfficeTimeLimits.h"

namespace vorvel::test {

// Time limits on the office that a test's stepped time (SteppedTime) passes
// in a few dozen ticks: a start 0.5 s, a call 0.3 s, 0.2 s after 停止,
// looked at every 20 ms.
inline platform::OfficeTimeLimits shortOfficeLimits()
{
    platform::OfficeTimeLimits limits;
    limits.startMs = 500;
    limits.callMs = 300;
    limits.stopGraceMs = 200;
    limits.tickMs = 20;
    return limits;
}

}  // namespace vorvel::test
