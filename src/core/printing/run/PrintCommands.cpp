/*
 * Turns the range boxes, the grid's chosen rows or the command line's rows into roster records and
 * runs them to a preview, the template's printer or a PDF folder. run and runRows clean the rows
 * and check for a template. runAndReport then reviews the placeholders and calls runRecords once
 * per pass, offering a reprint of what failed. runRecords does the pre-run checks, switches the
 * job printer and hands the records to produceInto, which picks the lanes and the crossing size
 * and drives RecordRunner. An export needs m_exportTarget set first, by askExportTarget or
 * batchExport; exportRecords uses it up, and its m_exportLine is taken once by runAndReport.
 */
#include "PrintCommands.h"

#include "OfficeLanes.h"
#include "RunChecks.h"
#include "core/options/PhotoSettings.h"
#include "core/platform/Dialogs.h"
#include "core/platform/PreviewPresenter.h"
#include "core/platform/Progress.h"
#include "core/platform/StatusLine.h"
#include "core/printing/merge/DocumentName.h"
#include "core/printing/merge/RecordJobs.h"
#include "core/printing/merge/RecordProducer.h"
#include "core/printing/merge/TemplateCheck.h"
#include "core/printing/merge/TemplateReview.h"
#include "core/printing/outputs/FolderDelivery.h"
#include "core/printing/outputs/PreviewDelivery.h"
#include "core/printing/outputs/PrinterDelivery.h"
#include "core/printing/outputs/PrintJobQueue.h"
#include "core/printing/outputs/PrintQueueWatch.h"
#include "core/printing/report/RunReport.h"
#include "core/printing/report/RunSummary.h"
#include "core/roster/PrintRange.h"
#include "core/roster/RosterColumns.h"
#include "core/roster/RosterModel.h"
#include "core/settings/RunLog.h"
#include "core/settings/SettingsFile.h"
#include "core/settings/TextToInt.h"
#include "core/word/JobPrinterScope.h"
#include "core/word/TemplateBinding.h"
#include "core/word/TemplatePrintOptions.h"
#include "core/word/WordSession.h"
#include "core/worker/OfficeThread.h"

#include <QElapsedTimer>

#include <algorithm>
#include <utility>

namespace vorvel {

namespace {

// Shown by printAll, run and runRows whenever no template is bound, before any record is read.
const QString kNoTemplate = QStringLiteral("请先创建word打印模板并选择模板!");

}  // namespace

PrintCommands::PrintCommands(Services services)
    : m_(services)
{
}

void PrintCommands::printAll()
{
    if (!m_.dialogs.question(QStringLiteral("确定要全部打印吗？")))
        return;
    if (!m_.binding.hasTemplate()) {
        m_.dialogs.information(kNoTemplate);
        return;
    }
    // Set in this order: the first box would copy itself into the last.
    m_.range.setFirstText(QStringLiteral("1"));
    // Row 0 holds no record, so the last record is rowCount()-1: with 5 roster rows the boxes
    // become 1 and 4. With only row 0, the start 1 is not below rowCount 1, and run returns at
    // once.
    m_.range.setLastText(QString::number(m_.roster.rowCount() - 1));
    printRange();
}

void PrintCommands::printRange() { run(MergeMode::Print); }

void PrintCommands::previewRange() { run(MergeMode::Preview); }

void PrintCommands::exportRange() { run(MergeMode::Export); }

// Goes straight to runRecords: no placeholder review, no status line, no failure report and no
// reprint loop.
Refusable<RunOutcome> PrintCommands::batchPrint(const QList<int>& rows) { return runRecords(MergeMode::Print, records(rows)); }

Refusable<RunOutcome> PrintCommands::batchExport(const QList<int>& rows, const PdfExportTarget& target)
{
    // Stands in for askExportTarget; exportRecords uses this target up.
    m_exportTarget = target;
    return runRecords(MergeMode::Export, records(rows));
}

QList<RunRecord> PrintCommands::records(const QList<int>& rows) const
{
    QStringList nameCells;
    // Names are made from the whole name column, not only the chosen rows, and looked up by row-1,
    // so a row's document name is the same whichever rows are picked.
    const int nameColumn = rosterColumns::nameColumn(m_.roster);
    for (int row = 1; row < m_.roster.rowCount(); ++row)
        nameCells.append(m_.roster.cell(row, nameColumn));
    const QStringList names = documentNames(nameCells);
    QList<RunRecord> records;
    for (int row : rows) {
        // Rows outside the records are never read as records.
        if (row >= 1 && row < m_.roster.rowCount())
            records.append({row, names.at(row - 1), m_.roster.recordValues(row)});
    }
    return records;
}

void PrintCommands::run(MergeMode mode)
{
    const bool preview = mode == MergeMode::Preview;
    const int rows = m_.roster.rowCount();
    const int start = textToInt(m_.range.firstText());
    // A start past the last record ends the command silently, before the template is even checked.
    if (start >= rows)
        return;
    if (!m_.binding.hasTemplate()) {
        m_.dialogs.information(kNoTemplate);
        return;
    }
    const int end = textToInt(m_.range.lastText());
    QList<int> range;
    // Clamped to the records: boxes 0 and 99 on a 10-row roster give rows 1 to 9. An end before
    // the start gives no rows.
    for (int row = std::max(start, 1); row <= std::min(end, rows - 1); ++row)
        range.append(row);
    // An export of no record asks for no folder.
    if (mode == MergeMode::Export && (range.isEmpty() || !askExportTarget(range)))
        return;
    const std::optional<Tally> tally = runAndReport(mode, range);
    if (!tally)
        return;

    // A run that ended early goes on where it stopped, up to the same end.
    if (const int resume = resumeRecord(range, tally->done); tally->endedEarly && resume > 0) {
        // Read before the first box is set, which may overwrite the last box (see printAll).
        const QString last = m_.range.lastText();
        m_.range.setFirstText(QString::number(resume));
        m_.range.setLastText(last);
    } else if (m_.range.lastText() == m_.range.firstText()) {
        // A one-record range steps to the next record, so repeated presses walk the roster: 7 and
        // 7 become 8.
        m_.range.setSingle(QString::number(textToInt(m_.range.firstText()) + 1));
    }
    // Stored after the step, so the saved record is the one the next preview would show.
    if (preview && !m_.settings.write(settingKeys::lastRecord, m_.range.firstText()))
        m_.dialogs.information(m_.settings.writeFailedMessage());
}

void PrintCommands::printRows(const QList<int>& rows) { runRows(MergeMode::Print, rows); }

void PrintCommands::previewRows(const QList<int>& rows) { runRows(MergeMode::Preview, rows); }

void PrintCommands::exportRows(const QList<int>& rows) { runRows(MergeMode::Export, rows); }

void PrintCommands::runRows(MergeMode mode, QList<int> rows)
{
    // Drops non-record rows, sorts into roster order and removes repeats: {5,2,5,0} becomes {2,5}.
    rows.removeIf([&](int row) { return row < 1 || row >= m_.roster.rowCount(); });
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.isEmpty())
        return;
    if (!m_.binding.hasTemplate()) {
        m_.dialogs.information(kNoTemplate);
        return;
    }
    if (mode == MergeMode::Export && !askExportTarget(rows))
        return;
    runAndReport(mode, rows);
}

bool PrintCommands::templateFits(MergeMode mode, QString* note)
{
    if (!m_check)
        return true;
    // The review gets the template's path and the roster's column count less one.
    const QString problems = m_check->problems(m_.binding.templatePath(), m_.roster.columnCount() - 1);
    if (problems.isEmpty())
        return true;
    // A preview never stops here: the problems ride on the status line instead.
    if (mode == MergeMode::Preview) {
        *note = problems;
        return true;
    }
    return m_.dialogs.question(problems + QStringLiteral("\n这些地方会原样印在证书上。仍要打印吗？"));
}

std::optional<PrintCommands::Tally> PrintCommands::runAndReport(MergeMode mode, QList<int> rows)
{
    QString note;
    // A run of no record prints nothing that could go wrong.
    if (!rows.isEmpty() && !templateFits(mode, &note))
        return std::nullopt;
    // Read with the placeholders just now: the preview window says it.
    m_previewNote = mode == MergeMode::Preview && m_check ? m_check->fontLine(m_.binding.templatePath()) : QString();
    Tally tally;
    for (bool first = true;; first = false) {
        QElapsedTimer clock;
        clock.start();
        const Refusable<RunOutcome> outcome = runRecords(mode, records(rows));
        if (!outcome) {
            // Refused on the first pass means nothing ran. On a later pass the earlier passes'
            // tally still stands.
            if (first)
                return std::nullopt;
            break;
        }
        for (const RunRecord& record : outcome->done)
            tally.done.insert(record.row);
        // Sticky: once any pass leaves records unreached, the command counts as ended early.
        tally.endedEarly = tally.endedEarly || !outcome->notReached.isEmpty();
        QString line = runStatusLine(mode, *outcome, m_.binding.jobPrinter(), clock.elapsed());
        if (mode == MergeMode::Export && !m_exportLine.isEmpty())
            line += u'；' + std::exchange(m_exportLine, QString());
        const QString shown = note.isEmpty() ? line : line + u'；' + note;
        if (m_status && !line.isEmpty())
            m_status->showStatus(shown);
        // The line goes on with what the printer does with the jobs.
        if (m_watch && mode == MergeMode::Print && !line.isEmpty())
            m_watch->follow(m_.binding.jobPrinter(), std::exchange(m_sentTitles, {}), shown);
        if (!report(mode, *outcome))
            break;
        // The next pass runs only what this one reports as worth retrying.
        rows = recordsToRetry(*outcome);
        if (mode == MergeMode::Export && !askExportTarget(rows))
            break;
    }
    return tally;
}

Refusable<RunOutcome> PrintCommands::runRecords(MergeMode mode, const QList<RunRecord>& records)
{
    if (mode == MergeMode::Export)
        return exportRecords(records);
    const bool preview = mode == MergeMode::Preview;
    // The command line's gate; false ends the run, which the gate has already told.
    if (m_batchGate && !m_batchGate())
        return refused(RunRefusal::Kind::TemplateRefused);
    RunChecks checks({m_.binding, m_.producer.session(), m_.office, m_.dialogs, m_.progress});
    if (m_identicalAllowed)
        checks.allowIdenticalCertificates();
    // Hands the review's recent read of the template to the checks, when the review has one.
    if (Refusable<> ready = checks.beforeRun(mode, int(records.size()), m_.roster.columnCount() - 1, knownTemplateText()); !ready)
        return std::unexpected(ready.error());
    const PhotoSettings photos(m_.settings);
    // A preview follows the general photo setting; a print follows the printing one.
    const bool photo = preview ? photos.addPhoto() : photos.addPhotoWhenPrinting();
    JobPrinterScope printer(m_.binding, m_.dialogs);
    // Printing on some other printer than the template's would waste the
    // certificates; a preview prints nothing and goes on.
    if (!printer.activation().ok && !preview) {
        // Closes the busy indicator the checks left open, before the dialog.
        m_.progress.finish();  // the check's busy indicator, left for the run
        m_.dialogs.information(printer.activation().message);
        return refused(RunRefusal::Kind::PrinterNotSwitched);
    }
    const QString jobPrinter = m_.binding.jobPrinter();
    const platform::JobOptions jobOptions = TemplatePrintOptions(m_.settings).forTemplate(m_.binding.templatePath());
    RunOutcome outcome;
    if (preview) {
        PreviewDelivery shown(m_presenter, m_previewNote);
        outcome = produceInto(shown, records, photo);
    } else {
        PrinterDelivery printed(m_.printJobs, jobPrinter, jobOptions);
        outcome = produceInto(printed, records, photo);
        // Kept for the queue watch in runAndReport, and given to the checks' after-run look.
        m_sentTitles = printed.sentTitles();
        checks.afterRun(jobPrinter, m_sentTitles);
    }
    // Puts back the printer the scope switched, telling the operator when that fails.
    if (const PrinterSwitch back = printer.restore(); !back.ok)
        m_.dialogs.information(back.message);
    // The session is read on the office thread, since the first office's producer is used there.
    if (const QString notice = m_.office.run([&] { return m_.producer.session().takeNotice(); }); !notice.isEmpty())
        m_.dialogs.information(notice);
    return outcome;
}

std::optional<QString> PrintCommands::knownTemplateText() const
{
    return m_check ? m_check->knownText(m_.binding.templatePath()) : std::nullopt;
}

RunOutcome PrintCommands::produceInto(Delivery& delivery, const QList<RunRecord>& records, bool photo)
{
    const OutputPolicy output = delivery.policy();
    const QList<OfficeLane> lanes =
        m_lanes ? m_lanes->forRun(output, int(records.size())) : QList<OfficeLane>{{&m_.office, &m_.producer}};
    const QString templatePath = m_.binding.templatePath();
    // Several records cross at once only where the office can draw them
    // together, and where the run is long enough to pay for joining copies.
    const bool batches = output.drawsTogether && m_.producer.splitter() &&
                         records.size() >= qsizetype(m_batchesFrom) * std::max<qsizetype>(1, lanes.size());
    const int perCrossing = batches ? m_recordsPerBatch : 1;
    const auto makeJob = [&](const RunRecord& record) {
        return m_.jobs.forRecord(output, templatePath, record.name, record.values, photo);
    };
    // Records are produced on the lanes but delivered in record order; finish then sees the whole
    // outcome.
    RunOutcome outcome = RecordRunner(lanes, m_.progress, perCrossing)
                             .run(records, makeJob, [&](const RunRecord& record, const platform::Produced& produced) {
                                 return delivery.deliver(record, produced);
                             });
    delivery.finish(outcome);
    return outcome;
}

bool PrintCommands::askExportTarget(const QList<int>& rows)
{
    const QString remembered = m_.settings.read(settingKeys::exportFolder);
    const QString folder = m_.dialogs.browseFolder(QStringLiteral("选择保存PDF的文件夹"), remembered);
    // An empty folder means the dialog was cancelled.
    if (folder.isEmpty())
        return false;
    // A folder that cannot be remembered still takes this export.
    if (folder != remembered && !m_.settings.write(settingKeys::exportFolder, folder))
        m_.dialogs.information(m_.settings.writeFailedMessage());
    PdfExportTarget target{folder, {}};
    // A merged PDF is offered only with a joiner and more than one record.
    if (m_joiner && rows.size() > 1 && m_.dialogs.question(QStringLiteral("是否另外把这些证书按记录顺序合并成一个PDF文件？")))
        target.mergedPath = mergedPdfPath(folder, m_.binding.templatePath(), records(rows));
    m_exportTarget = target;
    return true;
}

Refusable<RunOutcome> PrintCommands::exportRecords(const QList<RunRecord>& records)
{
    if (!m_exportTarget)
        return refused(RunRefusal::Kind::OutputUnusable);
    // Used up here, so a second export without a new target is refused as OutputUnusable.
    PdfExportTarget target = *std::exchange(m_exportTarget, std::nullopt);
    target.inputs.append(m_.binding.templatePath());
    PdfExport pdfs(target, m_joiner);
    // A folder or merged file that cannot work is told before the template
    // is looked at.
    if (Result<> ready = pdfs.prepare(records); !ready) {
        m_.dialogs.information(ready.error().fullText());
        return refused(RunRefusal::Kind::OutputUnusable);
    }
    // The gate runs only after the folder and the merged file are known to work.
    if (m_batchGate && !m_batchGate())
        return refused(RunRefusal::Kind::TemplateRefused);
    RunChecks checks({m_.binding, m_.producer.session(), m_.office, m_.dialogs, m_.progress});
    if (m_identicalAllowed)
        checks.allowIdenticalCertificates();
    if (Refusable<> ready =
            checks.beforeRun(MergeMode::Export, int(records.size()), m_.roster.columnCount() - 1, knownTemplateText());
        !ready)
        return std::unexpected(ready.error());
    FolderDelivery filed(pdfs);
    // Exports take the printing photo setting, since copies are kept as for printing.
    RunOutcome outcome = produceInto(filed, records, PhotoSettings(m_.settings).addPhotoWhenPrinting());
    if (pdfs.joins()) {
        m_.progress.startBusy(QStringLiteral("正在合并PDF"));
        // Off the GUI thread, so the window keeps painting: the office
        // thread has nothing else to do once the records are through.
        if (Result<> joined = m_.office.run([&pdfs] { return pdfs.finish(); }); !joined)
            outcome.finishing = joined.error();
        m_.progress.finish();
    }
    m_exportLine = pdfs.whereText();
    return outcome;
}

bool PrintCommands::report(MergeMode mode, const RunOutcome& outcome)
{
    // A run where everything went through shows no dialog and ends the reprint loop.
    if (outcome.allDone())
        return false;
    const RunLog log(m_.settings.programFolder());
    const bool logged = logRunFailures(log, outcome);
    // The log's path is named only when the failures were actually written.
    const QString message = runReportMessage(outcome, logged ? log.path() : QString());
    const QList<int> again = recordsToRetry(outcome);
    if (mode == MergeMode::Print && !again.isEmpty())
        return m_.dialogs.offerAction(message, QStringLiteral("重新打印这 %1 条").arg(again.size()));
    m_.dialogs.information(message);
    return false;
}

}  // namespace vorvel
