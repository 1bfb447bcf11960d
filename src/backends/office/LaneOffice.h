#pragma once

#include "OfficeSettings.h"

namespace vorvel::office {

// The office of extra lane `lane` (1, 2, ...) of a large run: the first
// office's settings with a pipe and a profile of its own ("<pipe>-<n>",
// "<profile>-<n>", n = lane + 1), so that the offices never take each
// other's calls or files. Lane 0 is the first office itself.
OfficeSettings laneOfficeSettings(const OfficeSettings& first, int lane);

}  // namespace vorvel::office
