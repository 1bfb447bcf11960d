#pragma once

namespace vorvel::platform {

// How long the program waits on the office before it takes the office for
// hung and ends it. One place for all of them: the watchdog on the GUI side
// and the office back end's own wait for a starting office read them here.
//
// Measured on a 2-core machine: a cold start answers in about 1 s, a warm
// connect in 5 ms; loading a one-page template takes 0.1-0.3 s, exporting it
// as PDF 30-60 ms, reading a 5,000-record workbook about 2 s. The limits are
// far above that, so only an office that has stopped answering reaches them.
struct OfficeTimeLimits {
    // A connect, which may have to start the office.
    int startMs = 60000;
    // Any other single call.
    int callMs = 30000;
    // After 停止, how long the call in flight may still take before the
    // office is ended so that the run stops within a second.
    int stopGraceMs = 500;
    // How often the waiting GUI thread looks at the clock and at 停止.
    int tickMs = 50;
};

// Called by the office back end, on the thread of the call in hand, when it
// starts an office process: that call then has the start limit, counted
// from now. Does nothing on a thread no watchdog watches.
void officeStartBegins();

}  // namespace vorvel::platform
