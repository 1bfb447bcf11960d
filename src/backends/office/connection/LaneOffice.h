#pragma once

#include "OfficeSettings.h"

namespace vorvel::office {

// The office of extra lane `lane` (1, 2, ...) of a large run: the first
// office's settings with a pipe and a profile of its own ("<pipe>-<n>",
// "<profile>-<n>", n = lane + 1), so that the offices never take each
// other's calls or files. Lane 0 is the first office itself.
OfficeSettings laneOfficeSettings(const OfficeSettings& first, int lane);

// Each PDF an office draws leaves it a little larger (a few hundred KB). When
// a large run may take more than one office, each is restarted at half the
// size one office alone may reach, but not below 400 MB, so that two
// together hold no more than one did.
OfficeSettings withSharedMemoryLimit(OfficeSettings settings, int offices);

}  // namespace vorvel::office
