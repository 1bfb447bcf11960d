#include "RecordRunner.h"

#include "core/platform/Progress.h"
#include "core/printing/merge/RecordProducer.h"
#include "core/worker/HandBack.h"
#include "core/worker/OfficeThread.h"
#include "core/worker/OfficeWatchdog.h"
#include "core/worker/WaitForEvent.h"

#include <QEventLoop>
#include <algorithm>
#include <exception>
#include <map>
#include <set>
#include <utility>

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

// One crossing's jobs on a lane's office thread; nothing escapes.
QList<Result<platform::Produced>> produceOn(const OfficeLane& lane, const QList<platform::RecordJob>& jobs, qsizetype perCrossing)
{
    const OfficeWatchdog& watchdog = lane.thread->watchdog();
    try {
        return lane.producer->produceAll(
            jobs, [&watchdog] { return !watchdog.jobWinding(); }, perCrossing);
    } catch (const std::exception& e) {
        return QList<Result<platform::Produced>>(jobs.size(),
                                                 failed(QStringLiteral("处理这条记录时出错"), QString::fromLocal8Bit(e.what())));
    } catch (...) {
        return QList<Result<platform::Produced>>(jobs.size(), failed(QStringLiteral("处理这条记录时出错")));
    }
}

// A run over the lanes, driven from the GUI thread: hands the next record to
// a free lane, waits for results in an event loop (so windows keep
// painting), and delivers them in record order. Each lane's watchdog looks
// at its office's calls and at 停止 while the lane is at work.
class LaneRun {
public:
    LaneRun(const QList<RunRecord>& records, const QList<OfficeLane>& lanes, platform::Progress& progress, int perCrossing,
            const RecordRunner::MakeJob& makeJob, const RecordRunner::Deliver& deliver)
        : m_records(records)
        , m_lanes(lanes)
        , m_progress(progress)
        , m_perCrossing(std::max(1, perCrossing))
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

    // Gives each free lane its records: those whose office went down on
    // another lane first, else the next ones, unless the run is ending or
    // too many finished copies wait for an earlier one.
    void handOut()
    {
        if (m_ending) {
            // Records waiting for another office are not reached either.
            for (const qsizetype waiting : m_retry)
                m_results.emplace(waiting, failed(RecordProducer::notFinished()));
            m_retry.clear();
        }
        for (qsizetype lane = 0; lane < m_lanes.size(); ++lane) {
            if (m_busy.at(lane) || m_down.at(lane))
                continue;
            QList<qsizetype> indexes;
            while (!m_retry.empty() && indexes.size() < m_perCrossing) {
                indexes.append(*m_retry.begin());
                m_retry.erase(m_retry.begin());
            }
            if (indexes.isEmpty()) {
                const qsizetype wanted = crossingSize();
                while (indexes.size() < wanted) {
                    if (!m_progress.advance(int(m_next + 1), m_records.at(m_next).name)) {
                        m_ending = true;
                        m_outcome.stopped = true;
                        break;
                    }
                    indexes.append(m_next++);
                }
            }
            if (indexes.isEmpty())
                return;
            start(lane, indexes);
        }
    }

    // How many of the next records one free lane takes: a full crossing
    // while there are plenty, else a fair share of what is left, so that no
    // lane ends the run alone with a long crossing.
    qsizetype crossingSize() const
    {
        const qsizetype held = std::max<qsizetype>(kHeldPerLane, 2 * m_perCrossing) * m_lanes.size();
        if (m_ending || m_next >= m_records.size() || m_next - m_delivered >= held)
            return 0;
        const qsizetype left = m_records.size() - m_next;
        const qsizetype lanesUp = std::max<qsizetype>(1, m_down.count(false));
        // Not so small that the batch is not worth it.
        const qsizetype least = std::min(left, std::max<qsizetype>(1, m_perCrossing / 2));
        return std::clamp<qsizetype>((left + lanesUp - 1) / lanesUp, least, m_perCrossing);
    }

    void start(qsizetype lane, const QList<qsizetype>& indexes)
    {
        QList<qsizetype> crossing;
        QList<platform::RecordJob> jobs;
        for (const qsizetype index : indexes) {
            Result<platform::RecordJob> job = m_makeJob(m_records.at(index));
            if (!job) {
                // Nothing for the office to do: the record failed on this side.
                m_results.emplace(index, failed(job.error()));
                continue;
            }
            crossing.append(index);
            jobs.append(std::move(*job));
        }
        if (jobs.isEmpty())
            return;
        m_busy[lane] = true;
        ++m_inFlight;
        const OfficeLane onLane = m_lanes.at(lane);
        onLane.thread->watchdog().jobBegins(&m_progress);
        onLane.thread->post([this, onLane, lane, crossing, jobs = std::move(jobs)] {
            const QList<Result<platform::Produced>> produced = produceOn(onLane, jobs, m_perCrossing);
            m_back.post([this, lane, crossing, produced] { finished(lane, crossing, produced); });
        });
    }

    // On the GUI thread, as each lane finishes a crossing.
    void finished(qsizetype lane, const QList<qsizetype>& crossing, const QList<Result<platform::Produced>>& produced)
    {
        m_busy[lane] = false;
        --m_inFlight;
        m_woken = true;
        m_loop.quit();
        const std::optional<Failure> cut = m_lanes.at(lane).thread->watchdog().jobEnded();
        for (qsizetype i = 0; i < crossing.size(); ++i)
            settle(lane, crossing.at(i), produced.value(i, failed(RecordProducer::notFinished())), cut);
    }

    // One record's result of a crossing, with what cut the crossing short.
    void settle(qsizetype lane, qsizetype index, Result<platform::Produced> merged, const std::optional<Failure>& cut)
    {
        const bool unfinished = !merged && merged.error().kind == Failure::Kind::Stopped;
        // A copy finished before the office was ended still counts.
        if (!merged && cut) {
            if (cut->kind == Failure::Kind::Stopped) {
                windDown();
                m_results.emplace(index, failed(*cut));
                return;
            }
            // The records the hung office had not come to yet go to a fresh
            // one, once; the one it hung on is reported as such. An office
            // that hung while starting cannot be had for any of them.
            if (merged.error().kind == Failure::Kind::Stopped && cut->kind == Failure::Kind::OfficeHung &&
                m_retriedAfterHang.insert(index).second) {
                m_retry.insert(index);
                return;
            }
            merged = failed(hungFailure(*cut, merged.error()));
        } else if (!merged && merged.error().kind == Failure::Kind::Stopped) {
            // The crossing ended early because the operator asked to stop.
            windDown();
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
            // One record tells why; those its crossing had not come to are
            // not reached, as those never handed out.
            if (unfinished && std::exchange(m_noOfficeTold, true)) {
                m_results.emplace(index, failed(RecordProducer::notFinished()));
                return;
            }
            m_noOfficeTold = true;
        }
        m_results.emplace(index, merged);
    }

    void windDown()
    {
        m_ending = true;
        m_outcome.stopped = true;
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
    const qsizetype m_perCrossing;
    const RecordRunner::MakeJob& m_makeJob;
    const RecordRunner::Deliver& m_deliver;

    QEventLoop m_loop;
    HandBack m_back;
    bool m_woken = false;
    QList<bool> m_busy;
    QList<bool> m_down;
    int m_inFlight = 0;
    bool m_ending = false;
    bool m_noOfficeTold = false;
    qsizetype m_next = 0;       // the first record not handed out yet
    qsizetype m_delivered = 0;  // the first record not delivered yet
    std::set<qsizetype> m_retry;
    std::set<qsizetype> m_retriedAfterHang;
    std::map<qsizetype, Result<platform::Produced>> m_results;
    RunOutcome m_outcome;
};

}  // namespace

RecordRunner::RecordRunner(QList<OfficeLane> lanes, platform::Progress& progress, int perCrossing)
    : m_lanes(std::move(lanes))
    , m_progress(progress)
    , m_perCrossing(perCrossing)
{
}

RunOutcome RecordRunner::run(const QList<RunRecord>& records, const MakeJob& makeJob, const Deliver& deliver)
{
    if (records.isEmpty())
        return {};
    m_progress.start(int(records.size()));
    RunOutcome outcome = LaneRun(records, m_lanes, m_progress, m_perCrossing, makeJob, deliver).run();
    m_progress.finish();
    return outcome;
}

}  // namespace vorvel
