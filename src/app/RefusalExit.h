#pragma once

#include "BatchArguments.h"
#include "core/printing/run/RunRefusal.h"

namespace vorvel {

// The exit status (batchExit) of a command-line run that did not start: by
// why alone, so that a print and an export refused for the same reason end
// alike.
int refusalExitStatus(RunRefusal::Kind kind);

}  // namespace vorvel
