/*
 * Builds the window's closing status line for a run and works out which records to run again:
 * resumeRecord() for a range run that stopped early, and recordsToRetry() for failed and unreached
 * records.
 */
#include "RunSummary.h"

#include <algorithm>

namespace vorvel {

namespace {

QString elapsedText(qint64 ms)
{
    if (ms < 1000)
        return QStringLiteral("用时不到 1 秒");
    // Rounds to the nearest second: 1499 ms reads 1 秒 and 1500 ms reads 2 秒.
    return QStringLiteral("用时 %1 秒").arg((ms + 500) / 1000);
}

QString previewedText(const QList<RunRecord>& done)
{
    QList<int> rows;
    for (const RunRecord& record : done)
        rows.append(record.row);
    if (rows.isEmpty())
        return QStringLiteral("没有预览");
    if (rows.size() == 1)
        return QStringLiteral("已预览第 %1 条").arg(rows.front());
    // Only the first and last rows are checked against the count: done rows 3, 4, 5 span 2, which
    // is 3 − 1.
    if (rows.back() - rows.front() == rows.size() - 1)
        return QStringLiteral("已预览第 %1 至 %2 条").arg(rows.front()).arg(rows.back());
    return QStringLiteral("已预览 %1 条").arg(rows.size());
}

}  // namespace

QString runStatusLine(MergeMode mode, const RunOutcome& outcome, const QString& printer, qint64 elapsedMs)
{
    if (outcome.total == 0)
        return {};
    const qsizetype missed = outcome.failed.size() + outcome.notReached.size();
    const QString rest = missed > 0 ? QStringLiteral("，%1 条没有完成").arg(missed) : QString();
    if (mode == MergeMode::Preview)
        return previewedText(outcome.done) + rest;
    if (mode == MergeMode::Export)
        return QStringLiteral("已导出 %1 份PDF").arg(outcome.done.size()) + rest + u'，' + elapsedText(elapsedMs);
    return QStringLiteral("已发送 %1 张到 %2").arg(outcome.done.size()).arg(printer) + rest + u'，' + elapsedText(elapsedMs);
}

int resumeRecord(const QList<int>& range, const QSet<int>& done)
{
    int resume = 0;
    // Walks back from the range's end until it meets a done record. Range 1..10 with 1..6 done
    // stops at 6 and returns 7; an empty range, or a done last record, gives 0.
    for (auto row = range.crbegin(); row != range.crend() && !done.contains(*row); ++row)
        resume = *row;
    return resume;
}

QList<int> recordsToRetry(const RunOutcome& outcome)
{
    QList<int> rows;
    for (const RunOutcome::Failed& failed : outcome.failed)
        rows.append(failed.record.row);
    for (const RunRecord& record : outcome.notReached)
        rows.append(record.row);
    // A refused job whose record was not found has no row to print again.
    rows.removeIf([](int row) { return row < 1; });
    std::sort(rows.begin(), rows.end());
    // Sorted first, so duplicates are adjacent and unique() can drop them.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

}  // namespace vorvel
