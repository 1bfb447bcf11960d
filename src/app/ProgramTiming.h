#pragma once

#include "core/platform/Timing.h"

namespace vorvel {

// The program's time: the steady clock, and a timer on the thread's event
// loop for every ticker.
platform::Timing programTiming();

}  // namespace vorvel
