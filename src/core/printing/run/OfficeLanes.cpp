#include "OfficeLanes.h"

#include "core/platform/DocumentEngine.h"
#include "core/printing/merge/RecordProducer.h"
#include "core/word/WordSession.h"
#include "core/worker/OfficeThread.h"

#include <QThread>
#include <algorithm>

namespace vorvel {

struct OfficeLanes::Extra {
    std::unique_ptr<platform::DocumentEngine> engine;
    std::unique_ptr<WordSession> session;
    std::unique_ptr<RecordProducer> producer;
    // Last, so it is the first to go: no call is in flight when the rest goes.
    std::unique_ptr<OfficeThread> thread;
};

OfficeLanes::OfficeLanes(OfficeLane first, EngineFactory engines, int maxLanes)
    : m_first(first)
    , m_engines(std::move(engines))
    , m_maxLanes(m_engines ? std::max(1, maxLanes) : 1)
{
}

OfficeLanes::~OfficeLanes()
{
    for (const std::unique_ptr<Extra>& extra : m_extra) {
        // Like the first office, each keeps running with nothing of ours open.
        extra->thread->run([&] { extra->session->release(); });
        extra->thread.reset();
    }
}

int OfficeLanes::coreCount() { return std::max(1, QThread::idealThreadCount()); }

QList<OfficeLane> OfficeLanes::forRun(const OutputPolicy& output, int records)
{
    QList<OfficeLane> lanes{m_first};
    if (!output.sharesOffices)
        return lanes;
    const int wanted = std::clamp(records / kRecordsPerOffice, 1, m_maxLanes);
    while (laneCount() < wanted) {
        auto extra = std::make_unique<Extra>();
        extra->engine = m_engines(laneCount());
        if (!extra->engine)
            break;
        extra->session = std::make_unique<WordSession>(*extra->engine);
        extra->producer = std::make_unique<RecordProducer>(*extra->session, m_first.producer->splitter());
        extra->thread = std::make_unique<OfficeThread>();
        // A call of this office that hangs ends this office, no other.
        extra->thread->watchdog().setEndOffice([engine = extra->engine.get()] { engine->abort(); });
        extra->thread->watchdog().setLimits(m_first.thread->watchdog().limits());
        extra->thread->watchdog().setTiming(m_first.thread->watchdog().timing());
        m_extra.push_back(std::move(extra));
    }
    for (int lane = 1; lane < wanted && lane < laneCount(); ++lane)
        lanes.append({m_extra.at(lane - 1)->thread.get(), m_extra.at(lane - 1)->producer.get()});
    return lanes;
}

}  // namespace vorvel
