#pragma once

namespace vorvel {

// `vorvel print|export|help ...`: the run without a window. It creates no
// QApplication (Qt Core only), so it needs no display. Returns the exit status.
int batchMain(int argc, char** argv);

}  // namespace vorvel
