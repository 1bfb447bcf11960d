#pragma once

namespace vorvel {

struct CommandLine;

// `vorvel print|export|help ...`, read into commandLine: the run without a
// window. It creates no QApplication (Qt Core only), so it needs no display.
// Returns the exit status.
int batchMain(int argc, char** argv, const CommandLine& commandLine);

}  // namespace vorvel
