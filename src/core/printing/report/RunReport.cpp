/*
 * Turns a RunOutcome into text in three ways: a dialog message, command-line lines and log
 * entries. Failed records get only their short reason in the message but the full text in the
 * lines and the log. The message points to the log only for what the log holds.
 */
#include "RunReport.h"

#include "core/settings/RunLog.h"

namespace vorvel {

namespace {

// "第3条至第8条" for records in a row, else "第2、5、9条" (the first few).
QString rowsText(const QList<RunRecord>& records)
{
    // Records 3, 4, 5 give 第3条至第5条, while 2, 5, 9 fall through to the list. front() is read, so
    // the list must not be empty; runReportMessage() calls this only when notReached has entries.
    bool inARow = true;
    for (qsizetype i = 1; i < records.size(); ++i)
        inARow = inARow && records.at(i).row == records.at(i - 1).row + 1;
    if (inARow)
        return QStringLiteral("第%1条至第%2条").arg(records.front().row).arg(records.back().row);
    constexpr qsizetype kListed = 15;
    QStringList rows;
    for (qsizetype i = 0; i < records.size() && i < kListed; ++i)
        rows.append(QString::number(records.at(i).row));
    // Only the first 15 rows are named, with 等 after them when there are more.
    return QStringLiteral("第%1条%2").arg(rows.join(u'、'), records.size() > kListed ? QStringLiteral("等") : QString());
}

QString recordLabel(const RunRecord& record) { return QStringLiteral("第%1条 %2").arg(record.row).arg(record.name); }

// A failed record with the whole of its reason, as the log and the command
// line have it.
QString failedLine(const RunOutcome::Failed& failed)
{
    return recordLabel(failed.record) + QStringLiteral("：") + failed.failure.fullText();
}

}  // namespace

QString runReportMessage(const RunOutcome& outcome, const QString& logPath)
{
    if (outcome.allDone())
        return {};
    QStringList failures;
    for (const RunOutcome::Failed& failed : outcome.failed)
        failures.append(recordLabel(failed.record) + QStringLiteral("：") + failed.failure.reason);
    QString message = failedRecordsMessage(failures, outcome.total);
    const auto paragraph = [&message](const QString& text) {
        message = message.isEmpty() ? text : message + QStringLiteral("\n\n") + text;
    };
    if (!outcome.notReached.isEmpty()) {
        const QString why = outcome.stopped ? QStringLiteral("已按要求停止") : QStringLiteral("办公软件无法使用，已中止");
        paragraph(QStringLiteral("%1：%2 条没有处理（%3）。")
                      .arg(why)
                      .arg(outcome.notReached.size())
                      .arg(rowsText(outcome.notReached)));
    }
    // With nothing failed or left out, the finishing step's reason is followed by the count, which
    // says every one of the total records was done.
    if (outcome.finishing && message.isEmpty())
        paragraph(outcome.finishing->reason +
                  QStringLiteral("\n共 %1 条记录，每条都已完成，只有这一步没有完成。").arg(outcome.total));
    else if (outcome.finishing)
        paragraph(outcome.finishing->reason);
    // Records not reached get no log note, because logRunFailures() writes only the failed records
    // and the finishing step.
    if ((!outcome.failed.isEmpty() || outcome.finishing) && !logPath.isEmpty())
        message += QStringLiteral("\n\n详细原因已记入 %1").arg(logPath);
    return message;
}

QStringList runOutcomeLines(const RunOutcome& outcome)
{
    QStringList lines;
    for (const RunOutcome::Failed& failed : outcome.failed)
        lines.append(failedLine(failed));
    const QString why = outcome.stopped ? QStringLiteral("已按要求停止，没有处理") : QStringLiteral("办公软件无法使用，没有处理");
    for (const RunRecord& record : outcome.notReached)
        lines.append(recordLabel(record) + QStringLiteral("：") + why);
    if (outcome.finishing)
        lines.append(outcome.finishing->fullText());
    // Example: 120 records with 2 failed and 1 not reached give 共 120 条记录，3 条没有完成。
    const int missing = int(outcome.failed.size() + outcome.notReached.size());
    if (missing == 0 && outcome.finishing)
        lines.append(QStringLiteral("共 %1 条记录，每条都已完成，只有上面这一步没有完成。").arg(outcome.total));
    else if (missing == 0)
        lines.append(QStringLiteral("共 %1 条记录，全部完成。").arg(outcome.total));
    else
        lines.append(QStringLiteral("共 %1 条记录，%2 条没有完成。").arg(outcome.total).arg(missing));
    return lines;
}

bool logRunFailures(const RunLog& log, const RunOutcome& outcome)
{
    bool written = true;
    // The write comes before &&, so each line is still tried after an earlier write fails; the
    // result is false if any one write failed.
    for (const RunOutcome::Failed& failed : outcome.failed)
        written = log.write(failedLine(failed)) && written;
    if (outcome.finishing)
        written = log.write(outcome.finishing->fullText()) && written;
    return written;
}

QString failedRecordsMessage(const QStringList& failures, int total, int maxLines)
{
    if (failures.isEmpty())
        return {};
    QStringList lines;
    lines.append(QStringLiteral("共 %1 条中有 %2 条没有完成：").arg(total).arg(failures.size()));
    for (int i = 0; i < failures.size() && i < maxLines; ++i)
        lines.append(failures.at(i));
    // With 20 failures and the default of 15, the header, 15 lines and ……另有 5 条 are joined by
    // newlines.
    if (failures.size() > maxLines)
        lines.append(QStringLiteral("……另有 %1 条").arg(failures.size() - maxLines));
    return lines.join(u'\n');
}

}  // namespace vorvel
