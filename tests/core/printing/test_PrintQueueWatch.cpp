// The printer's side after a print run: the run's line goes on with the jobs
// still waiting, counted down, and the jobs the printer failed, by name.
#include "core/printing/outputs/PrintQueueWatch.h"
#include "fakes/FakePrinters.h"
#include "fakes/FakeStatusLine.h"
#include "fakes/FakeTicker.h"

#include <gtest/gtest.h>

using namespace vorvel;
using namespace vorvel::test;
using Phase = platform::PrintJobState::Phase;

namespace {

// The one installed printer; send() files every job under it and follow() watches it, so the fake
// queue and the watch agree on which jobs count.
const QString kPrinter = QStringLiteral("证书打印机");
// The run's own status text; each expected line is this text with the watch's suffix appended, so
// only the suffix changes between checks.
const QString kRunLine = QStringLiteral("已发送 3 张到 证书打印机，用时 2 秒");

struct QueueWatchTest : ::testing::Test {
    FakePrinters printers;
    FakeTicker ticker;
    FakeStatusLine line;
    PrintQueueWatch watch{printers, ticker};
    QStringList titles{QStringLiteral("甲.doc"), QStringLiteral("乙.doc"), QStringLiteral("丙.doc")};

    QueueWatchTest()
    {
        printers.installed = {kPrinter};
        watch.setStatusLine(&line);
    }
    void send(const QStringList& sent)
    {
        for (const QString& title : sent)
            printers.jobs.append({kPrinter, {}, title, {}, {}});
    }
    QString shown() const { return line.lines.isEmpty() ? QString() : line.lines.last(); }
};

}  // namespace

TEST_F(QueueWatchTest, JobsStillWaitingAreCountedDownUntilThePrinterHasThemAll)
{
    send(titles);
    for (const QString& title : titles)
        printers.phases.insert(title, Phase::Waiting);
    // follow() shows the count at once, before any tick, and starts polling at intervalMs.
    watch.follow(kPrinter, titles, kRunLine);
    EXPECT_EQ(shown(), kRunLine + QStringLiteral("；打印机还有 3 张在排队"));
    ASSERT_TRUE(ticker.running());
    EXPECT_EQ(ticker.interval, PrintQueueWatch::intervalMs);

    // Taking one of the three out of Waiting and ticking moves the count from 3 to 2.
    printers.phases.remove(QStringLiteral("甲.doc"));
    ticker.tick();
    EXPECT_EQ(shown(), kRunLine + QStringLiteral("；打印机还有 2 张在排队"));
    // With no phases left all three count as received, so the suffix switches to the received-all
    // form and polling stops.
    printers.phases.clear();
    ticker.tick();
    EXPECT_EQ(shown(), kRunLine + QStringLiteral("；打印机已收到全部 3 张"));
    EXPECT_FALSE(ticker.running()) << "nothing waits: the queue is not looked at any more";
}

TEST_F(QueueWatchTest, JobsThePrinterFailedAreNamed)
{
    struct Case {
        const char* what;
        QHash<QString, Phase> phases;
        QString expected;
        bool watching;
    };
    // Received is sent minus waiting minus failed: 3 − 0 − 1 = 2 in the first case and 3 − 0 − 3 =
    // 0 in the last; polling goes on only in the case where a job is still Waiting.
    const QList<Case> cases = {
        {"one failed, the rest printed",
         {{QStringLiteral("乙.doc"), Phase::Failed}},
         QStringLiteral("；打印机已收到 2 张，没有打印成功 1 张：乙.doc"),
         false},
        {"one failed, one waiting",
         {{QStringLiteral("甲.doc"), Phase::Waiting}, {QStringLiteral("丙.doc"), Phase::Failed}},
         QStringLiteral("；打印机还有 1 张在排队，没有打印成功 1 张：丙.doc"),
         true},
        {"all failed",
         {{QStringLiteral("甲.doc"), Phase::Failed},
          {QStringLiteral("乙.doc"), Phase::Failed},
          {QStringLiteral("丙.doc"), Phase::Failed}},
         QStringLiteral("；打印机已收到 0 张，没有打印成功 3 张：甲.doc、乙.doc、丙.doc"),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared so each case starts with exactly the three titles and nothing left from the case
        // before.
        printers.jobs.clear();
        send(titles);
        printers.phases = c.phases;
        watch.follow(kPrinter, titles, kRunLine);
        EXPECT_EQ(shown(), kRunLine + c.expected);
        EXPECT_EQ(ticker.running(), c.watching);
    }
}

TEST_F(QueueWatchTest, ALongListOfFailedJobsIsCut)
{
    QStringList many;
    // Seven failed titles: the suffix names the first five, then gives the total of 7 in place of
    // the rest.
    for (int i = 1; i <= 7; ++i)
        many.append(QStringLiteral("%1.doc").arg(i));
    send(many);
    for (const QString& title : many)
        printers.phases.insert(title, Phase::Failed);
    watch.follow(kPrinter, many, kRunLine);
    EXPECT_EQ(shown(),
              kRunLine + QStringLiteral("；打印机已收到 0 张，没有打印成功 7 张：1.doc、2.doc、3.doc、4.doc、5.doc 等 7 张"));
}

TEST_F(QueueWatchTest, ANewerLineEndsTheWatch)
{
    send(titles);
    printers.phases.insert(QStringLiteral("甲.doc"), Phase::Waiting);
    watch.follow(kPrinter, titles, kRunLine);
    ASSERT_TRUE(ticker.running());
    // A newer status line replaces the watch's text and stops polling; a later tick() is expected
    // to return false and leave the new line shown.
    watch.showStatus(QStringLiteral("已预览第 1 条"));
    EXPECT_FALSE(ticker.running());
    EXPECT_FALSE(ticker.tick());
    EXPECT_EQ(shown(), QStringLiteral("已预览第 1 条"));
}
