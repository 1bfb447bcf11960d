/*
 * Prints one saved copy along the same path as a run: printer checks, a one-record RecordRunner on
 * the first office, a PrinterDelivery into the shared print queue, then the printer put back and
 * the outcome reported. The single record has row 0 and the copy's file name, so a refusal and the
 * status line both name the file.
 */
#include "CopyPrinter.h"

#include "RecordRunner.h"
#include "RunChecks.h"
#include "core/platform/Dialogs.h"
#include "core/platform/Progress.h"
#include "core/platform/StatusLine.h"
#include "core/printing/merge/RecordJobs.h"
#include "core/printing/merge/RecordProducer.h"
#include "core/printing/outputs/PrinterDelivery.h"
#include "core/printing/outputs/PrintJobQueue.h"
#include "core/printing/report/RunSummary.h"
#include "core/settings/RunLog.h"
#include "core/settings/SettingsFile.h"
#include "core/word/JobPrinterScope.h"
#include "core/word/TemplateBinding.h"
#include "core/word/TemplatePrintOptions.h"
#include "core/worker/OfficeThread.h"

#include <QElapsedTimer>
#include <QFileInfo>

namespace vorvel {

CopyPrinter::CopyPrinter(Services services)
    : m_(services)
{
}

void CopyPrinter::print(const QString& copyPath)
{
    if (copyPath.isEmpty())
        return;
    RunChecks checks({m_.binding, m_.producer.session(), m_.office, m_.dialogs, m_.progress});
    if (!checks.printerAllowsPrinting())
        return;
    JobPrinterScope printer(m_.binding, m_.dialogs);
    // When the printer switch fails, its reason is shown and nothing is queued.
    if (!printer.activation().ok) {
        m_.dialogs.information(printer.activation().message);
        return;
    }
    const QString jobPrinter = m_.binding.jobPrinter();
    const QString title = QFileInfo(copyPath).fileName();
    const platform::JobOptions jobOptions = TemplatePrintOptions(m_.settings).forTemplate(m_.binding.templatePath());
    QElapsedTimer clock;
    clock.start();
    PrinterDelivery printed(m_.printJobs, jobPrinter, jobOptions);
    // The record is ignored, so the job always prints the saved copy as it is.
    const auto makeJob = [&](const RunRecord&) { return m_.jobs.forSavedCopy(copyPath); };
    RunOutcome outcome =
        RecordRunner({{&m_.office, &m_.producer}}, m_.progress)
            .run({RunRecord{0, title, {}}}, makeJob,
                 [&](const RunRecord& record, const platform::Produced& copy) { return printed.deliver(record, copy); });
    // finish() waits for the queue and moves refused jobs to failed. This way afterRun() gets only
    // the titles the print system took, and the default printer is put back only after the job was
    // sent.
    printed.finish(outcome);
    checks.afterRun(jobPrinter, printed.sentTitles());
    if (const PrinterSwitch back = printer.restore(); !back.ok)
        m_.dialogs.information(back.message);

    if (outcome.allDone()) {
        if (m_status)
            m_status->showStatus(runStatusLine(MergeMode::Print, outcome, jobPrinter, clock.elapsed()));
        return;
    }
    // Stopped before the office was done: nothing was printed, as asked.
    if (outcome.failed.isEmpty())
        return;
    const Failure& failure = outcome.failed.front().failure;
    const RunLog log(m_.settings.programFolder());
    // The log gets the full text and the dialog gets the short reason; the dialog names the log
    // only when the write succeeded.
    const bool logged = log.write(title + QStringLiteral("：") + failure.fullText());
    QString message = QStringLiteral("%1 没有打印：%2").arg(title, failure.reason);
    if (logged)
        message += QStringLiteral("\n\n详细原因已记入 %1").arg(log.path());
    m_.dialogs.information(message);
}

}  // namespace vorvel
