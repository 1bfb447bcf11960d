/*
 * Prints the preview's saved copy. The template's printer is made the job printer, and the copy is
 * drawn to PDF on the office thread under a busy indicator. The PDF then goes to the print queue,
 * and the printer is put back before the outcome appears, as a status line on success or as a
 * message naming the run log on failure.
 */
#include "CopyPrinter.h"

#include "PrintJobQueue.h"
#include "RecordMerger.h"
#include "RunLog.h"
#include "RunSummary.h"
#include "core/platform/Dialogs.h"
#include "core/platform/Progress.h"
#include "core/platform/StatusLine.h"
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
    JobPrinterScope printer(m_.binding, m_.dialogs);
    if (!printer.activation().ok) {
        m_.dialogs.information(printer.activation().message);
        return;
    }
    const QString jobPrinter = m_.binding.jobPrinter();
    const QString title = QFileInfo(copyPath).fileName();
    QElapsedTimer clock;
    clock.start();
    m_.progress.startBusy(QStringLiteral("正在打印 %1").arg(title));
    Result<MergedCopy> drawn = m_.office.run([&] { return m_.merger.drawSavedCopy(copyPath); });
    m_.progress.finish();
    if (drawn) {
        m_.printJobs.submit(jobPrinter, drawn->pdfPath, title,
                            TemplatePrintOptions(m_.settings).forTemplate(m_.binding.templatePath()));
        // The job the print system refused, if it did.
        for (const PrintJobQueue::Refused& refused : m_.printJobs.finish())
            drawn = failed(QStringLiteral("打印机拒绝了任务"), refused.error);
    }
    // Put back whether or not the copy printed, and before any message box.
    if (const PrinterSwitch back = printer.restore(); !back.ok)
        m_.dialogs.information(back.message);

    if (drawn) {
        if (m_status) {
            RunOutcome outcome;
            outcome.total = 1;
            // A one-record outcome lets the run's own status line wording serve here.
            outcome.done.append(RunRecord{0, title, {}});
            m_status->showStatus(runStatusLine(MergeMode::Print, outcome, jobPrinter, clock.elapsed()));
        }
        return;
    }
    const RunLog log(m_.settings.programFolder());
    const bool logged = log.write(title + QStringLiteral("：") + drawn.error().fullText());
    QString message = QStringLiteral("%1 没有打印：%2").arg(title, drawn.error().reason);
    // The log path is named only when the entry was actually written.
    if (logged)
        message += QStringLiteral("\n\n详细原因已记入 %1").arg(log.path());
    m_.dialogs.information(message);
}

}  // namespace vorvel
