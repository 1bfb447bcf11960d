#pragma once

#include "BatchArguments.h"
#include "core/printing/run/RunRefusal.h"

namespace vorvel {

// The exit status (batchExit) of a command-line run that did not start.
int refusalExitStatus(RunRefusal::Kind kind, BatchArguments::Command command);

}  // namespace vorvel
