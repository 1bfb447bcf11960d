/*
 * Queues each produced PDF as a print job titled with the copy's file name and marked with the
 * record's row. At the end it turns the jobs the print system refused into failed records.
 */
#include "PrinterDelivery.h"

#include "PrintJobQueue.h"

#include <QFileInfo>
#include <algorithm>

namespace vorvel {

PrinterDelivery::PrinterDelivery(PrintJobQueue& queue, QString printer, platform::JobOptions options)
    : m_queue(queue)
    , m_printer(std::move(printer))
    , m_options(options)
{
}

Result<> PrinterDelivery::deliver(const RunRecord& record, const platform::Produced& produced)
{
    const QString title = QFileInfo(produced.copyPath).fileName();
    m_titles.append(title);
    m_titleOf.insert(record.row, title);
    m_queue.submit(m_printer, produced.drawingPath, title, m_options, record.row);
    return {};
}

void PrinterDelivery::finish(RunOutcome& outcome)
{
    // A job the print system refused is a record that did not go through.
    for (const PrintJobQueue::Refused& refused : m_queue.finish()) {
        const auto done = std::ranges::find(outcome.done, refused.record, &RunRecord::row);
        RunRecord record{refused.record, refused.title, {}};
        // A refused job whose row is not among the done records still becomes a failure, built
        // from the row and title the queue gave back.
        if (done != outcome.done.end()) {
            record = *done;
            outcome.done.erase(done);
        }
        m_titles.removeOne(m_titleOf.value(refused.record, refused.title));
        outcome.failed.append({record, Failure{QStringLiteral("打印机拒绝了任务"), refused.error}});
    }
}

}  // namespace vorvel
