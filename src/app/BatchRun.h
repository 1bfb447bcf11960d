#pragma once

#include "BatchArguments.h"

namespace vorvel {

class Application;

// A print or export run without a window, over the program's objects: the
// template (--template, else set.ini's) and its printer (--printer, else the
// one set.ini binds to it), the roster read from the workbook, the chosen
// records (--rows, else all) through the same commands as the window's.
// Everything the operator is told goes through the application's dialogs
// (standard error on the command line); every record that did not go
// through is named there. Returns the exit status (batchExit).
int runBatch(Application& application, const BatchArguments& arguments);

}  // namespace vorvel
