#pragma once

#include "Application.h"

namespace vorvel {

// The program's back ends around the operator's side given: printers on
// CUPS, the offices (one per lane of a large run, each on a pipe and profile
// of its own) and the PDF joiner. The window and the command line differ
// only in how they talk to the operator.
Backends programBackends(std::shared_ptr<platform::Dialogs> dialogs, std::shared_ptr<platform::Clipboard> clipboard,
                         std::shared_ptr<platform::Shell> shell, std::shared_ptr<platform::Progress> progress);

}  // namespace vorvel
