/*
 * Runs the range boxes' print and preview commands. The range is clamped to the roster's record
 * rows and the template's printer is switched in for the run. Each record is then merged into a
 * copy on the office thread, and its PDF is either queued or shown as a preview. Progress advances
 * per record and can stop the run, and losing the office ends it too. Afterwards the printer is
 * put back, a single-record range steps on, a preview stores the range start, and failures and
 * unreached records are gathered into one message.
 */
#include "PrintCommands.h"

#include "DocumentName.h"
#include "PrintJobQueue.h"
#include "PrintRange.h"
#include "core/options/PhotoSettings.h"
#include "core/platform/Dialogs.h"
#include "core/platform/PreviewPresenter.h"
#include "core/platform/Progress.h"
#include "core/roster/RosterModel.h"
#include "core/settings/SettingsFile.h"
#include "core/settings/TextToInt.h"
#include "core/word/JobPrinterScope.h"
#include "core/word/TemplateBinding.h"
#include "core/worker/OfficeThread.h"

#include <QFileInfo>

#include <algorithm>

namespace vorvel {

namespace {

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
    // Row 0 holds no record, so the last record is at rowCount() - 1.
    m_.range.setLastText(QString::number(m_.roster.rowCount() - 1));
    printRange();
}

void PrintCommands::printRange()
{
    run(MergeMode::Print);
}

void PrintCommands::previewRange()
{
    run(MergeMode::Preview);
}

void PrintCommands::run(MergeMode mode)
{
    const bool preview = mode == MergeMode::Preview;
    const int rows = m_.roster.rowCount();
    const int start = textToInt(m_.range.firstText());
    // A start past the roster does nothing, not even the template check.
    if (start >= rows)
        return;
    if (!m_.binding.hasTemplate()) {
        m_.dialogs.information(kNoTemplate);
        return;
    }
    const int end = textToInt(m_.range.lastText());
    const bool photo = preview && PhotoSettings(m_.settings).addPhoto();
    // Rows outside the records are never read as records.
    const int from = std::max(start, 1);
    const int to = std::min(end, rows - 1);
    // Example: 11 rows with boxes 0 and 20 give from 1, to 10 and count 10; boxes 8 and 5 give
    // count 0.
    const int count = std::max(0, to - from + 1);

    QStringList failures;
    int notReached = 0;
    bool stopped = false;
    {
        JobPrinterScope printer(m_.binding, m_.dialogs);
        // Printing on some other printer than the template's would waste the
        // certificates; a preview prints nothing and goes on.
        if (!printer.activation().ok && !preview) {
            m_.dialogs.information(printer.activation().message);
            return;
        }
        const QString jobPrinter = m_.binding.jobPrinter();
        if (count > 0)
            m_.progress.start(count);
        for (int j = 1; j <= count; ++j) {
            const int row = from + j - 1;
            const QString name = documentName(m_.roster.cell(row, 2), j);
            if (!m_.progress.advance(j, name)) {
                stopped = true;
                // The record at j has not been merged, so it counts among those left: stopping at
                // j = 4 of 10 leaves 7.
                notReached = count - j + 1;
                break;
            }
            const QStringList values = m_.roster.recordValues(row);
            const Result<MergedCopy> merged = m_.office.run([&] {
                // The previous preview's copy is let go first, inside the same office call as the
                // merge.
                if (preview)
                    m_.merger.closePreview();
                return m_.merger.mergeRecord(mode, name, values, photo);
            });
            if (!merged) {
                failures.append(QStringLiteral("第%1条 %2：%3").arg(row).arg(name, merged.error().fullText()));
                if (merged.error().officeDown()) {
                    // Here the record at j already counts as a failure, so only the records after
                    // it are left.
                    notReached = count - j;
                    break;
                }
                continue;
            }
            if (preview) {
                if (m_presenter)
                    m_presenter->showPreview(merged->copyPath, merged->pageImage);
            } else {
                m_.printJobs.submit(jobPrinter, merged->pdfPath, QFileInfo(merged->copyPath).fileName());
            }
        }
        // A job the print system refused is a record that did not go through.
        if (!preview)
            failures.append(m_.printJobs.finish());
        if (count > 0)
            m_.progress.finish();
        if (const PrinterSwitch back = printer.restore(); !back.ok)
            m_.dialogs.information(back.message);
    }

    if (m_.range.lastText() == m_.range.firstText())
        m_.range.setSingle(QString::number(textToInt(m_.range.firstText()) + 1));
    // This is stored after that step, so the saved start reflects it.
    if (preview && !m_.settings.write(settingKeys::lastRecord, m_.range.firstText()))
        m_.dialogs.information(m_.settings.writeFailedMessage());

    if (!failures.isEmpty() || notReached > 0) {
        QString message = failedRecordsMessage(failures, count);
        if (notReached > 0) {
            const QString why = stopped ? QStringLiteral("已按要求停止") : QStringLiteral("办公软件无法使用，打印已中止");
            // Unreached records are always the tail of the range: with to at 10 and 7 left, these
            // are rows 4 to 10.
            const QString rest = QStringLiteral("%1：最后 %2 条没有处理（第%3条至第%4条）。")
                                     .arg(why)
                                     .arg(notReached)
                                     .arg(to - notReached + 1)
                                     .arg(to);
            message = message.isEmpty() ? rest : message + QStringLiteral("\n\n") + rest;
        }
        m_.dialogs.information(message);
    }
}

// Builds a count line, at most maxLines failure lines, and a line counting the rest. For example,
// 25 failures with maxLines at 20 give 20 lines plus "另有 5 条"; no failures give an empty text.
QString failedRecordsMessage(const QStringList& failures, int total, int maxLines)
{
    if (failures.isEmpty())
        return {};
    QStringList lines;
    lines.append(QStringLiteral("共 %1 条中有 %2 条没有完成：").arg(total).arg(failures.size()));
    for (int i = 0; i < failures.size() && i < maxLines; ++i)
        lines.append(failures.at(i));
    if (failures.size() > maxLines)
        lines.append(QStringLiteral("……另有 %1 条").arg(failures.size() - maxLines));
    return lines.join(u'\n');
}

}  // namespace vorvel
