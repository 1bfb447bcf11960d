/*
 * Records each call of a run so tests can check it, and plays an operator who stops the run: once
 * advance() reaches record stopAt, it and stopRequested() report a stop until the next start().
 */
#pragma once

#include "core/platform/Progress.h"

#include <QStringList>

namespace vorvel::test {

// Records the progress of a run; the operator "stops" at record stopAt.
class FakeProgress : public platform::Progress {
public:
    void start(int total) override
    {
        // Every run's total is kept, so a test can see how many runs began and how large each one
        // was.
        totals.append(total);
        // A new run clears an earlier stop, so the next run is not cut short by a stop from the
        // run before it.
        stopped = false;
    }
    void startBusy(const QString& what) override { busy.append(what); }
    bool advance(int index, const QString& name) override
    {
        steps.append(QStringLiteral("%1:%2").arg(index).arg(name));
        // The stop sticks once it is set. With stopAt 3, advance(3) and every later call return
        // false, and advance(1) then returns false too.
        stopped = stopped || (stopAt != 0 && index >= stopAt);
        return !stopped;
    }
    bool stopRequested() const override { return stopped; }
    void finish() override { ++finished; }

    QList<int> totals;
    QStringList busy;
    QStringList steps;
    int finished = 0;
    int stopAt = 0;  // 0: never
    bool stopped = false;
};

}  // namespace vorvel::test
