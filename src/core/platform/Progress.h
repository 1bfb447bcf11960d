#pragma once

#include <QString>

namespace vorvel::platform {

// Shows how far a run of several records has come, and lets the operator
// stop it after the record in hand.
class Progress {
public:
    virtual ~Progress() = default;
    virtual void start(int total) = 0;
    // Record `index` (from 1) of the run is next; false once the operator
    // has asked to stop.
    virtual bool advance(int index, const QString& name) = 0;
    virtual void finish() = 0;
};

}  // namespace vorvel::platform
