/*
 * Tests runStatusLine, the one line shown after a run; resumeRecord, the record where a stopped
 * range picks up; and recordsToRetry, the rows to print again. Every case is built from lists of
 * rows by outcomeOf, whose total is the sum of the done, failed and not reached lists and whose
 * every failure has the same reason. runStatusLine takes the merge mode, the outcome, the
 * printer's name and the time taken in milliseconds.
 */
#include "core/printing/report/RunSummary.h"

#include <gtest/gtest.h>

using namespace vorvel;

namespace {

// Each record is named 名 followed by its row, with the third field left empty.
QList<RunRecord> recordsOf(const QList<int>& rows)
{
    QList<RunRecord> records;
    for (int row : rows)
        records.append({row, QStringLiteral("名%1").arg(row), {}});
    return records;
}

RunOutcome outcomeOf(const QList<int>& done, const QList<int>& failed = {}, const QList<int>& notReached = {})
{
    RunOutcome outcome;
    // For example done {1, 2}, failed {3} and not reached {4, 5} give a total of 5.
    outcome.total = int(done.size() + failed.size() + notReached.size());
    outcome.done = recordsOf(done);
    for (const RunRecord& record : recordsOf(failed))
        outcome.failed.append({record, Failure{QStringLiteral("卡纸"), {}}});
    outcome.notReached = recordsOf(notReached);
    return outcome;
}

}  // namespace

TEST(RunSummary, ARunEndsWithOneLineThatSaysWhatWentWhere)
{
    QList<int> all;
    for (int row = 1; row <= 120; ++row)
        all.append(row);
    const QString printer = QStringLiteral("证书打印机");
    const struct {
        const char* name;
        MergeMode mode;
        RunOutcome outcome;
        qint64 ms;
        const char16_t* line;
    } cases[] = {
        {"120 printed", MergeMode::Print, outcomeOf(all), 20400, u"已发送 120 张到 证书打印机，用时 20 秒"},
        {"halves round up", MergeMode::Print, outcomeOf({1}), 1500, u"已发送 1 张到 证书打印机，用时 2 秒"},
        {"a quick one", MergeMode::Print, outcomeOf({1}), 300, u"已发送 1 张到 证书打印机，用时不到 1 秒"},
        {"some did not go through", MergeMode::Print, outcomeOf({1, 2}, {3}, {4, 5}), 4000,
         u"已发送 2 张到 证书打印机，3 条没有完成，用时 4 秒"},
        {"one preview", MergeMode::Preview, outcomeOf({7}), 900, u"已预览第 7 条"},
        {"previews in a row", MergeMode::Preview, outcomeOf({3, 4, 5}), 900, u"已预览第 3 至 5 条"},
        {"chosen previews", MergeMode::Preview, outcomeOf({2, 4}), 900, u"已预览 2 条"},
        {"a preview that failed", MergeMode::Preview, outcomeOf({}, {7}), 900, u"没有预览，1 条没有完成"},
        {"a run of no record", MergeMode::Print, outcomeOf({}), 10, u""},
    };
    // Worked numbers: 20400 ms shows as 20 秒, 1500 ms rounds half up to 2 秒, and 300 ms reads as
    // under one second; previews are named by one row, a run of rows, or a count; a run of no
    // record gives an empty line.
    for (const auto& c : cases)
        EXPECT_EQ(runStatusLine(c.mode, c.outcome, printer, c.ms), QString::fromUtf16(c.line)) << c.name;
}

TEST(RunSummary, AStoppedRangeResumesAtItsLastStretchNotPrinted)
{
    const QList<int> range = {1, 2, 3, 4, 5, 6, 7, 8};
    const struct {
        const char* name;
        QSet<int> done;
        int resume;
    } cases[] = {
        {"stopped before record 6", {1, 2, 3, 4, 5}, 6},
        {"record 2 failed, stopped before 6: 2 is not reprinted by the range", {1, 3, 4, 5}, 6},
        {"nothing printed", {}, 1},
        {"all printed", {1, 2, 3, 4, 5, 6, 7, 8}, 0},
        {"the last one printed by a reprint", {1, 2, 3, 5, 8}, 0},
    };
    // Worked case: with 2 failed and 1, 3, 4 and 5 done, the last stretch not printed is 6 to 8,
    // so the range resumes at 6 and 2 is left to a reprint; with 8 printed there is no stretch
    // after it, so the result is 0.
    for (const auto& c : cases)
        EXPECT_EQ(resumeRecord(range, c.done), c.resume) << c.name;
    // An empty range gives 0, the same as a range that is all printed.
    EXPECT_EQ(resumeRecord({}, {}), 0);
}

TEST(RunSummary, WhatIsPrintedAgainIsEveryRecordThatDidNotGoThroughInRosterOrder)
{
    RunOutcome outcome = outcomeOf({1, 2}, {37, 9}, {60, 61});
    // A refused job the run could not match to a record has no row.
    outcome.failed.append({RunRecord{0, QStringLiteral("x.doc"), {}}, Failure{}});
    // Failed rows 37 and 9 come out sorted together with the rows not reached, and the row 0 of
    // the unmatched job is dropped.
    EXPECT_EQ(recordsToRetry(outcome), (QList<int>{9, 37, 60, 61}));
    // An outcome with every record done leaves nothing to print again.
    EXPECT_TRUE(recordsToRetry(outcomeOf({1, 2})).isEmpty());
}
