#include "RecordRunner.h"

#include "core/platform/Progress.h"
#include "core/worker/OfficeThread.h"

namespace vorvel {

namespace {

// A hung office: the record is reported as such, with what the call said.
// One that hung while starting cannot be had for the records after either
// (the watchdog's kind says so); otherwise a fresh office takes the next.
Failure hungFailure(const Failure& cut, const Failure& call)
{
    Failure failure = cut;
    if (!call.detail.isEmpty())
        failure.detail += QStringLiteral("；") + call.detail;
    return failure;
}

}  // namespace

RecordRunner::RecordRunner(OfficeThread& office, RecordMerger& merger, platform::Progress& progress)
    : m_office(office)
    , m_merger(merger)
    , m_progress(progress)
{
}

RunOutcome RecordRunner::run(const QList<RunRecord>& records, MergeMode mode, bool addPhoto, const Deliver& deliver)
{
    RunOutcome outcome;
    outcome.total = int(records.size());
    if (records.isEmpty())
        return outcome;
    const bool preview = mode == MergeMode::Preview;
    m_progress.start(outcome.total);
    for (qsizetype j = 0; j < records.size(); ++j) {
        const RunRecord& record = records.at(j);
        if (!m_progress.advance(int(j + 1), record.name)) {
            outcome.stopped = true;
            outcome.notReached = records.mid(j);
            break;
        }
        Result<MergedCopy> merged = m_office.run(
            [&] {
                if (preview)
                    m_merger.closePreview();
                return m_merger.mergeRecord(mode, record.name, record.values, addPhoto);
            },
            &m_progress);
        // A copy finished before the office was ended still counts.
        if (const std::optional<Failure> cut = m_office.cutShort(); cut && !merged) {
            if (cut->kind == Failure::Kind::Stopped) {
                outcome.stopped = true;
                outcome.notReached = records.mid(j);
                break;
            }
            merged = failed(hungFailure(*cut, merged.error()));
        }
        if (merged) {
            if (Result<> delivered = deliver(record, *merged); !delivered)
                merged = failed(delivered.error());
        }
        if (merged) {
            outcome.done.append(record);
            continue;
        }
        outcome.failed.append({record, merged.error()});
        // An office that cannot be started fails every record after.
        if (merged.error().officeDown()) {
            outcome.notReached = records.mid(j + 1);
            break;
        }
    }
    m_progress.finish();
    return outcome;
}

}  // namespace vorvel
