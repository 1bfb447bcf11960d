#pragma once

#include <QString>

namespace vorvel::platform {

// Shows the operator that the program is at work on something that takes a
// while — a run of records, or one long step such as reading a workbook —
// and lets the operator ask it to stop. Used on the GUI thread only.
class Progress {
public:
    virtual ~Progress() = default;
    // A run of `total` records begins.
    virtual void start(int total) = 0;
    // One step of unknown length begins; `what` says what is being done.
    virtual void startBusy(const QString& what) = 0;
    // Record `index` (from 1) of the run is next; false once the operator
    // has asked to stop.
    virtual bool advance(int index, const QString& name) = 0;
    // True once the operator has asked to stop.
    virtual bool stopRequested() const = 0;
    virtual void finish() = 0;
};

}  // namespace vorvel::platform
