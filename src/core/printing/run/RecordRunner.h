#pragma once

#include "OfficeLanes.h"
#include "core/platform/RecordJob.h"
#include "core/platform/Result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace vorvel {

namespace platform {
class Progress;
}

// One record of a run: its row in the roster (= its record number), the
// name of its copy, and the values that fill the placeholders.
struct RunRecord {
    int row = 0;
    QString name;
    QStringList values;
};

// What became of the records of a run.
struct RunOutcome {
    struct Failed {
        RunRecord record;
        Failure failure;
    };

    int total = 0;
    QList<RunRecord> done;
    QList<Failed> failed;
    // Not tried: the operator stopped the run, or the office could not be had.
    QList<RunRecord> notReached;
    bool stopped = false;
    // A step after the records that did not work: the merged PDF of an export.
    std::optional<Failure> finishing;

    bool allDone() const { return failed.isEmpty() && notReached.isEmpty() && !finishing; }
};

// Takes the records of a run through the office lanes, with the progress on
// the GUI thread. The records' jobs are made on the GUI thread as a lane
// becomes free (`makeJob`) and cross to the lane's office thread together,
// as one call of up to `perCrossing` jobs (which the office may draw in one
// export); the next records go to whichever lane is free, so several
// offices work side by side. Each finished copy is handed to `deliver` on the
// GUI thread in record order, a copy finished early being held until those
// before it are delivered: the print command queues it for the printer, the
// preview shows it, the export files it; a failure it returns counts as the
// record's.
class RecordRunner {
public:
    using MakeJob = std::function<Result<platform::RecordJob>(const RunRecord&)>;
    using Deliver = std::function<Result<>(const RunRecord&, const platform::Produced&)>;

    // Records per crossing for runs whose copies may be drawn together:
    // measured with bench_export, the office's cost per record falls from
    // 8 to 16 (7.8 to 6.5 ms of drawing) and little more past it (5.9 at
    // 24), while joining 24 copies takes over a second.
    static constexpr int kRecordsPerBatch = 16;
    // Records per lane from which a run is drawn in batches at all. Joining
    // 16 copies of the template costs an office 0.6-0.9 s, about what
    // batches save over 80 records (measured from the command line over two
    // offices: 100 records export in 2.8-3.1 s one by one and 3.6-3.9 s in
    // batches, 160 in 4.6-7.3 s either way, 300 in 8.0-8.2 s and 5.3-7.0 s).
    static constexpr int kRecordsPerLaneForBatches = 80;

    RecordRunner(QList<OfficeLane> lanes, platform::Progress& progress, int perCrossing = 1);

    RunOutcome run(const QList<RunRecord>& records, const MakeJob& makeJob, const Deliver& deliver);

private:
    QList<OfficeLane> m_lanes;
    platform::Progress& m_progress;
    int m_perCrossing;
};

}  // namespace vorvel
