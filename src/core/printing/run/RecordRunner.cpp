#include "RecordRunner.h"

#include "core/platform/Progress.h"
#include "core/printing/merge/RecordProducer.h"
#include "core/worker/HandBack.h"
#include "core/worker/OfficeThread.h"
#include "core/worker/OfficeWatchdog.h"
#include "core/worker/WaitForEvent.h"

#include <QEventLoop>
#include <exception>
#include <map>
#include <set>

namespace vorvel {

namespace {

// Copies finished ahead of the next one due, per lane, before a lane waits.
constexpr qsizetype kHeldPerLane = 4;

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

// One record's job on a lane's office thread; nothing escapes.
Result<platform::Produced> produceOn(const OfficeLane& lane, const platform::RecordJob& job)
{
    try {
        return lane.producer->produce(job);
    } catch (const std::exception& e) {
        return failed(QStringLiteral("处理这条记录时出错"), QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return failed(QStringLiteral("处理这条记录时出错"));
    }
}

// A run over the lanes, driven from the GUI thread: hands the next record to
// a free lane, waits for results in an event loop (so windows keep
// painting), and delivers them in record order. Each lane's watchdog looks
// at its office's calls and at 停止 while the lane is at work.
class LaneRun {
public:
    LaneRun(const QList<RunRecord>& records, const QList<OfficeLane>& lanes, platform::Progress& progress,
            const RecordRunner::MakeJob& makeJob, const RecordRunner::Deliver& deliver)
        : m_records(records)
        , m_lanes(lanes)
        , m_progress(progress)
        , m_makeJob(makeJob)
        , m_deliver(deliver)
        , m_busy(lanes.size(), false)
        , m_down(lanes.size(), false)
    {
        m_outcome.total = int(records.size());
    }

    RunOutcome run()
    {
        for (;;) {
            handOut();
            // Each delivery may make room for more records.
            if (deliverReady())
                continue;
            if (m_inFlight == 0)
                break;
            waitForEvent(m_loop, m_woken);
            m_woken = false;
        }
        // Every record handed out has been delivered; the rest was not reached.
        m_outcome.notReached.append(m_records.mid(m_next));
        return m_outcome;
    }

private:
    bool anyLaneUp() const { return m_down.contains(false); }

    // Gives each free lane a record: one whose office went down on another
    // lane first, else the next one, unless the run is ending or too many
    // finished copies wait for an earlier one.
    void handOut()
    {
        for (qsizetype lane = 0; lane < m_lanes.size(); ++lane) {
            if (m_busy.at(lane) || m_down.at(lane))
                continue;
            qsizetype index = 0;
            if (!m_retry.empty()) {
                index = *m_retry.begin();
                m_retry.erase(m_retry.begin());
            } else {
                if (m_ending || m_next >= m_records.size() || m_next - m_delivered >= kHeldPerLane * m_lanes.size())
                    return;
                if (!m_progress.advance(int(m_next + 1), m_records.at(m_next).name)) {
                    m_ending = true;
                    m_outcome.stopped = true;
                    return;
                }
                index = m_next++;
            }
            start(lane, index);
        }
    }

    void start(qsizetype lane, qsizetype index)
    {
        Result<platform::RecordJob> job = m_makeJob(m_records.at(index));
        if (!job) {
            // Nothing for the office to do: the record failed on this side.
            m_results.emplace(index, failed(job.error()));
            return;
        }
        m_busy[lane] = true;
        ++m_inFlight;
        const OfficeLane onLane = m_lanes.at(lane);
        onLane.thread->watchdog().jobBegins(&m_progress);
        onLane.thread->post([this, onLane, lane, index, job = std::move(*job)] {
            const Result<platform::Produced> produced = produceOn(onLane, job);
            m_back.post([this, lane, index, produced] { finished(lane, index, produced); });
        });
    }

    // On the GUI thread, as each lane finishes a record.
    void finished(qsizetype lane, qsizetype index, Result<platform::Produced> merged)
    {
        m_busy[lane] = false;
        --m_inFlight;
        m_woken = true;
        m_loop.quit();
        // A copy finished before the office was ended still counts.
        if (const std::optional<Failure> cut = m_lanes.at(lane).thread->watchdog().jobEnded(); cut && !merged) {
            if (cut->kind == Failure::Kind::Stopped) {
                m_ending = true;
                m_outcome.stopped = true;
                m_results.emplace(index, failed(*cut));
                return;
            }
            merged = failed(hungFailure(*cut, merged.error()));
        }
        if (!merged && merged.error().officeDown()) {
            // An office that cannot be started takes no more records; another
            // lane's office takes this one. With none left the run ends.
            m_down[lane] = true;
            if (anyLaneUp()) {
                m_retry.insert(index);
                return;
            }
            m_ending = true;
            for (const qsizetype waiting : m_retry)
                m_results.emplace(waiting, merged);
            m_retry.clear();
        }
        m_results.emplace(index, merged);
    }

    // True when anything was delivered.
    bool deliverReady()
    {
        const qsizetype before = m_delivered;
        for (auto next = m_results.find(m_delivered); next != m_results.end(); next = m_results.find(m_delivered)) {
            Result<platform::Produced> merged = next->second;
            m_results.erase(next);
            const RunRecord& record = m_records.at(m_delivered++);
            if (merged) {
                if (Result<> delivered = m_deliver(record, *merged); !delivered)
                    merged = failed(delivered.error());
            }
            if (merged)
                m_outcome.done.append(record);
            else if (merged.error().kind == Failure::Kind::Stopped)
                m_outcome.notReached.append(record);  // stopped in the middle: not done, nothing wrong with it
            else
                m_outcome.failed.append({record, merged.error()});
        }
        return m_delivered != before;
    }

    const QList<RunRecord>& m_records;
    const QList<OfficeLane> m_lanes;
    platform::Progress& m_progress;
    const RecordRunner::MakeJob& m_makeJob;
    const RecordRunner::Deliver& m_deliver;

    QEventLoop m_loop;
    HandBack m_back;
    bool m_woken = false;
    QList<bool> m_busy;
    QList<bool> m_down;
    int m_inFlight = 0;
    bool m_ending = false;
    qsizetype m_next = 0;       // the first record not handed out yet
    qsizetype m_delivered = 0;  // the first record not delivered yet
    std::set<qsizetype> m_retry;
    std::map<qsizetype, Result<platform::Produced>> m_results;
    RunOutcome m_outcome;
};

}  // namespace

RecordRunner::RecordRunner(QList<OfficeLane> lanes, platform::Progress& progress)
    : m_lanes(std::move(lanes))
    , m_progress(progress)
{
}

RunOutcome RecordRunner::run(const QList<RunRecord>& records, const MakeJob& makeJob, const Deliver& deliver)
{
    if (records.isEmpty())
        return {};
    m_progress.start(int(records.size()));
    RunOutcome outcome = LaneRun(records, m_lanes, m_progress, makeJob, deliver).run();
    m_progress.finish();
    return outcome;
}

}  // namespace vorvel
