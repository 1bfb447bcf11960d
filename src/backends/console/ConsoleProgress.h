#pragma once

#include "core/platform/Progress.h"

#include <cstdio>

namespace vorvel::platform {

// The progress of a run on a stream (standard error): on a terminal a bar
// redrawn in place, otherwise one line per record, which a log keeps well.
// Ctrl-C asks the run to stop after the records in hand (see
// stopOnInterrupt); a second Ctrl-C ends the program at once.
class ConsoleProgress : public Progress {
public:
    ConsoleProgress(std::FILE* out, bool terminal);

    // From now on the first SIGINT asks every ConsoleProgress to stop.
    static void stopOnInterrupt();

    void start(int total) override;
    void startBusy(const QString& what) override;
    bool advance(int index, const QString& name) override;
    bool stopRequested() const override;
    void finish() override;

private:
    void print(const QString& text);

    std::FILE* m_out;
    bool m_terminal;
    int m_total = 0;
    bool m_barShown = false;
};

}  // namespace vorvel::platform
