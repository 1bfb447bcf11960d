/*
 * Tests the texts built from a run's RunOutcome. failedRecordsMessage lists the failures up to a
 * limit and counts the rest, runReportMessage gives the operator short reasons and names the log,
 * logRunFailures writes each reason with its full detail into the RunLog file, and runOutcomeLines
 * gives one line for each record that did not go through, then the step that failed after the
 * records, then a count. Each test fills an outcome by hand: total, done, failed with a Failure of
 * reason and detail, notReached, stopped and finishing.
 */
#include "core/printing/report/RunReport.h"
#include "core/settings/RunLog.h"
#include "support/TempProgramFolder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace vorvel;
using vorvel::test::TempProgramFolder;

// Worked case: 16 failures with at most 15 listed give a header, 15 failure lines and a last line
// 另有 1 条, 17 lines in all; 40 failures leave 另有 25 条.
TEST(FailedRecordsMessage, ListsTheFirstFailuresAndCountsExactlyTheRest)
{
    const struct {
        int failed;
        int maxLines;
        const char16_t* tail;  // nullptr: the last line is the last failure
    } cases[] = {
        {1, 15, nullptr},          {15, 15, nullptr},      {16, 15, u"……另有 1 条"},
        {40, 15, u"……另有 25 条"}, {4, 3, u"……另有 1 条"}, {3, 3, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.failed << " failed, " << c.maxLines << " listed at most");
        QStringList failures;
        for (int i = 1; i <= c.failed; ++i)
            failures.append(QStringLiteral("第%1条 甲%1：打不开").arg(i));
        const QStringList lines = failedRecordsMessage(failures, 50, c.maxLines).split(u'\n');
        const int listed = std::min(c.failed, c.maxLines);
        // One header line, the failures listed, and one more line only when some failures are left
        // unlisted.
        ASSERT_EQ(lines.size(), 1 + listed + (c.tail ? 1 : 0));
        EXPECT_EQ(lines.front(), QStringLiteral("共 50 条中有 %1 条没有完成：").arg(c.failed));
        EXPECT_EQ(lines.mid(1, listed), failures.mid(0, listed));
        // With nothing left over, the last line is the last failure listed, not a count.
        EXPECT_EQ(lines.back(), c.tail ? QString::fromUtf16(c.tail) : failures.at(listed - 1));
    }
    // No failures give an empty string, with the default line limit.
    EXPECT_EQ(failedRecordsMessage({}, 8), QString());
}

namespace {

// Builds a record from its row and name, the third field left empty.
RunRecord record(int row, const char16_t* name) { return {row, QString::fromUtf16(name), {}}; }

}  // namespace

TEST(RunReport, ShortReasonsForTheOperatorAndTheDetailForTheLog)
{
    TempProgramFolder folder;
    const RunLog log(folder.path());
    RunOutcome outcome;
    outcome.total = 4;
    outcome.done = {record(1, u"甲")};
    // The detail holds a file URL and a source location, neither of which may reach the operator.
    const QString detail = QStringLiteral("无法打开 file:///tmp/%E6%89%93.doc: ./framework/source/loadenv/loadenv.cxx:189");
    outcome.failed = {{record(2, u"乙"), Failure{QStringLiteral("无法打开模板副本"), detail}}};
    outcome.notReached = {record(3, u"丙"), record(4, u"丁")};
    outcome.stopped = true;

    // The failures are logged first, since the message below names the log's path.
    ASSERT_TRUE(logRunFailures(log, outcome));
    const QString message = runReportMessage(outcome, log.path());
    EXPECT_EQ(message, QStringLiteral("共 4 条中有 1 条没有完成：\n第2条 乙：无法打开模板副本\n\n"
                                      "已按要求停止：2 条没有处理（第3条至第4条）。\n\n详细原因已记入 %1")
                           .arg(log.path()));
    EXPECT_FALSE(message.contains(QStringLiteral("file:"))) << "no URL for the operator";
    EXPECT_FALSE(message.contains(QStringLiteral(".cxx"))) << "no source file for the operator";
    QFile file(log.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(file.readAll());
    // The log keeps the short reason with its detail after it in full-width parentheses.
    EXPECT_TRUE(logged.contains(QStringLiteral("第2条 乙：无法打开模板副本（") + detail + QStringLiteral("）")));
}

TEST(RunReport, NothingToSayWhenAllWentThroughAndNoLogLineWithoutFailures)
{
    RunOutcome outcome;
    outcome.total = 2;
    outcome.done = {record(1, u"甲"), record(2, u"乙")};
    // All records done and nothing stopped or failed: no message at all.
    EXPECT_TRUE(runReportMessage(outcome, QStringLiteral("/x/vorvel.log")).isEmpty());

    outcome.done.removeLast();
    // A record not reached without stopped set is put down to the office, and one record still
    // reads as a range from 第2条 to 第2条.
    outcome.notReached = {record(2, u"乙")};
    EXPECT_EQ(runReportMessage(outcome, QStringLiteral("/x/vorvel.log")),
              QStringLiteral("办公软件无法使用，已中止：1 条没有处理（第2条至第2条）。"));
}

TEST(RunReport, AStepAfterTheRecordsThatFailedIsToldAndLogged)
{
    TempProgramFolder folder;
    RunOutcome outcome;
    outcome.total = 2;
    outcome.done = {{1, QStringLiteral("甲"), {}}, {2, QStringLiteral("乙"), {}}};
    outcome.finishing = Failure{QStringLiteral("无法生成合并的PDF /x/全部.pdf"), QStringLiteral("disk full")};
    // allDone is false although every record is done, because a finishing step failed.
    EXPECT_FALSE(outcome.allDone());
    const RunLog log(folder.path());
    ASSERT_TRUE(logRunFailures(log, outcome));
    const QString message = runReportMessage(outcome, log.path());
    // The failed step comes first, then that every record was done, then the log's path.
    EXPECT_TRUE(message.startsWith(QStringLiteral("无法生成合并的PDF /x/全部.pdf"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("共 2 条记录，每条都已完成，只有这一步没有完成。"))) << message.toStdString();
    EXPECT_TRUE(message.contains(log.path()));
    QFile file(log.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QStringLiteral("disk full")));
}

TEST(RunReport, RecordsNotReachedThatAreNotInARowAreNamedOneByOne)
{
    RunOutcome outcome;
    outcome.total = 3;
    outcome.done = {record(2, u"乙")};
    outcome.notReached = {record(4, u"丁"), record(7, u"庚")};
    outcome.stopped = true;
    // Rows 4 and 7 are not consecutive, so they are named one by one rather than as a range.
    EXPECT_EQ(runReportMessage(outcome, {}), QStringLiteral("已按要求停止：2 条没有处理（第4、7条）。"));
}

TEST(RunOutcomeLines, EachRecordThatDidNotGoThroughWithItsWholeReasonThenTheCount)
{
    RunOutcome outcome;
    outcome.total = 5;
    outcome.done = {record(1, u"甲")};
    // A name that looks like a placeholder stays as it is.
    outcome.failed = {{record(2, u"%1乙"), Failure{QStringLiteral("无法打开模板副本"), QStringLiteral("loadenv.cxx:189")}},
                      {record(3, u"丙"), Failure{QStringLiteral("无法写入模板副本"), {}}}};
    outcome.notReached = {record(4, u"丁"), record(5, u"戊")};
    outcome.finishing = Failure{QStringLiteral("无法生成合并的PDF /x/全部.pdf"), QStringLiteral("disk full")};

    // The count line reads 4 条: 2 failed and 2 not reached; the finishing step has a line of its
    // own and is not counted among the records.
    outcome.stopped = true;
    EXPECT_EQ(runOutcomeLines(outcome), (QStringList{
                                            QStringLiteral("第2条 %1乙：无法打开模板副本（loadenv.cxx:189）"),
                                            QStringLiteral("第3条 丙：无法写入模板副本"),
                                            QStringLiteral("第4条 丁：已按要求停止，没有处理"),
                                            QStringLiteral("第5条 戊：已按要求停止，没有处理"),
                                            QStringLiteral("无法生成合并的PDF /x/全部.pdf（disk full）"),
                                            QStringLiteral("共 5 条记录，4 条没有完成。"),
                                        }));
    outcome.stopped = false;
    // The same record not reached, with stopped false, is put down to the office being unusable.
    EXPECT_EQ(runOutcomeLines(outcome).at(2), QStringLiteral("第4条 丁：办公软件无法使用，没有处理"));

    RunOutcome finishingOnly;
    finishingOnly.total = 2;
    // No records listed at all, only a failed finishing step: the count line says every record was
    // done.
    finishingOnly.finishing = outcome.finishing;
    EXPECT_EQ(runOutcomeLines(finishingOnly).last(), QStringLiteral("共 2 条记录，每条都已完成，只有上面这一步没有完成。"));

    RunOutcome allDone;
    allDone.total = 3;
    // Nothing failed or left: a single line saying all 3 were done.
    EXPECT_EQ(runOutcomeLines(allDone), QStringList{QStringLiteral("共 3 条记录，全部完成。")});
}
