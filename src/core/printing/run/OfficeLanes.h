#pragma once

#include "core/printing/outputs/OutputPolicy.h"

#include <QList>
#include <functional>
#include <memory>
#include <vector>

namespace vorvel {

class OfficeThread;
class RecordProducer;
namespace platform {
class DocumentEngine;
}

// One office at work on a run: the thread that talks to it and what runs the
// jobs there. Each lane has its own office, thread, engine and session, so
// nothing is shared between two lanes but the template.
struct OfficeLane {
    OfficeThread* thread = nullptr;
    RecordProducer* producer = nullptr;
};

// The offices a run may use: the program's first office (which also serves
// previews and imports) and, for large runs, up to one more per core. An
// extra lane is made when a run first needs it and kept for the next run;
// its office starts with the lane's first record, on a pipe and profile of
// its own, and is recycled like the first one.
class OfficeLanes {
public:
    // The engine of extra lane `lane` (1, 2, ...): an office of its own.
    using EngineFactory = std::function<std::unique_ptr<platform::DocumentEngine>(int lane)>;

    // Runs shorter than this per office are not worth starting another one.
    static constexpr int kRecordsPerOffice = 10;

    // Without an engine factory there is only the first lane.
    OfficeLanes(OfficeLane first, EngineFactory engines, int maxLanes);
    // Ends the extra lanes' threads; their offices keep running for the next start.
    ~OfficeLanes();
    OfficeLanes(const OfficeLanes&) = delete;
    OfficeLanes& operator=(const OfficeLanes&) = delete;

    // The lanes for a run of `records` records: the first lane alone for a
    // run that keeps to one office (a preview) or a small run, else one per
    // kRecordsPerOffice records, up to the most allowed.
    QList<OfficeLane> forRun(const OutputPolicy& output, int records);

    int maxLanes() const { return m_maxLanes; }
    // Lanes made so far, the first included.
    int laneCount() const { return 1 + int(m_extra.size()); }

    // The number of cores, at least one.
    static int coreCount();

private:
    struct Extra;

    OfficeLane m_first;
    EngineFactory m_engines;
    int m_maxLanes;
    std::vector<std::unique_ptr<Extra>> m_extra;
};

}  // namespace vorvel
