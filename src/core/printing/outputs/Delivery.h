#pragma once

#include "OutputPolicy.h"
#include "core/platform/Result.h"
#include "core/printing/run/RecordRunner.h"

namespace vorvel {

// The operator's command a run carries out, which names it in the window's
// words (已发送… / 已预览… / 已导出…) and decides its checks. The office never
// sees it: what it makes is the delivery's OutputPolicy.
enum class MergeMode { Print, Preview, Export };

// Where a run's finished certificates go: a printer, the preview window or a
// folder. Each is handed over on the GUI thread, in record order.
class Delivery {
public:
    virtual ~Delivery() = default;

    virtual OutputPolicy policy() const = 0;
    // A failure counts as the record's.
    virtual Result<> deliver(const RunRecord& record, const platform::Produced& produced) = 0;
    // After the last record: what only shows then (a job the print system
    // refused) goes into the outcome.
    virtual void finish(RunOutcome& outcome) { (void)outcome; }
};

}  // namespace vorvel
