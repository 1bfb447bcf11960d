#include "core/word/WordSession.h"
#include "core/worker/OfficeThread.h"
#include "fakes/FakeDocumentEngine.h"
#include "fakes/FakeProgress.h"
#include "support/ShortOfficeLimits.h"
#include "support/TempProgramFolder.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>
#include <thread>

using namespace vorvel;
using namespace vorvel::test;

namespace {

const int kStartMs = shortOfficeLimits().startMs;
const int kCallMs = shortOfficeLimits().callMs;
const int kGraceMs = shortOfficeLimits().stopGraceMs;
// What a tick and a loaded machine may add to a limit.
constexpr int kSlackMs = 400;

struct WatchdogTest : ::testing::Test {
    TempProgramFolder folder;
    FakeDocumentEngine engine;
    WordSession session{engine};
    OfficeThread office;
    FakeProgress progress;
    QString copy;

    WatchdogTest()
    {
        office.watchdog().setLimits(shortOfficeLimits());
        office.watchdog().setEndOffice([this] { engine.abort(); });
        folder.writeBytes(QStringLiteral("copy.doc"), QByteArrayLiteral("|1|"));
        copy = folder.file(QStringLiteral("copy.doc"));
    }

    // One record's calls, as the merge makes them.
    Result<> merge()
    {
        if (Result<> connected = session.connect(); !connected)
            return connected;
        const Result<platform::DocumentRef> document = session.openDocument(copy);
        if (!document)
            return failed(document.error());
        const Result<bool> replaced = session.replaceText(*document, QStringLiteral("|1|"), QStringLiteral("甲"));
        Result<> done = replaced ? Result<>{} : failed(replaced.error());
        if (done)
            done = session.saveActiveDocument();
        if (done)
            done = session.exportPdf(folder.file(QStringLiteral("out.pdf")));
        (void)session.closeDocument(*document);
        return done;
    }

    struct Timed {
        Result<> result;
        std::optional<Failure> cut;
        qint64 elapsedMs = 0;
        int guiTicks = 0;  // what the GUI thread did meanwhile
    };
    Timed timedMerge(const platform::Progress* stop = nullptr)
    {
        Timed timed;
        QTimer gui;
        QObject::connect(&gui, &QTimer::timeout, [&] { ++timed.guiTicks; });
        gui.start(10);
        QElapsedTimer clock;
        clock.start();
        timed.result = office.run([this] { return merge(); }, stop);
        timed.elapsedMs = clock.elapsed();
        timed.cut = office.cutShort();
        return timed;
    }
};

}  // namespace

TEST_F(WatchdogTest, ACallPastItsLimitEndsTheOfficeAndTheNextRecordGetsAFreshOne)
{
    struct Case {
        const char* name;
        const char* operation;
        bool officeGone;  // the office died before: the connect starts one
        int limitMs;
        Failure::Kind kind;
    };
    const Case cases[] = {
        {"a start has the longer limit and ends the run", "connect", true, kStartMs, Failure::Kind::OfficeDown},
        {"a connect to a running office", "connect", false, kCallMs, Failure::Kind::OfficeHung},
        {"open", "openDocument", false, kCallMs, Failure::Kind::OfficeHung},
        {"replace", "replaceText", false, kCallMs, Failure::Kind::OfficeHung},
        {"save", "saveActiveDocument", false, kCallMs, Failure::Kind::OfficeHung},
        {"PDF", "exportPdf", false, kCallMs, Failure::Kind::OfficeHung},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(timedMerge().result) << "a healthy office first";
        if (c.officeGone)
            engine.killOffice();
        const int starts = engine.officeStarts;
        const int aborts = engine.aborts();

        engine.hangDuring(QString::fromLatin1(c.operation));
        const Timed hung = timedMerge();
        EXPECT_FALSE(hung.result);
        ASSERT_TRUE(hung.cut);
        EXPECT_EQ(hung.cut->kind, c.kind);
        EXPECT_EQ(hung.cut->reason, QStringLiteral("办公软件没有响应"));
        EXPECT_EQ(engine.aborts(), aborts + 1);
        EXPECT_GE(hung.elapsedMs, c.limitMs);
        EXPECT_LT(hung.elapsedMs, c.limitMs + kSlackMs);
        EXPECT_GT(hung.guiTicks, 5) << "the GUI thread kept handling its events";

        const Timed next = timedMerge();
        EXPECT_TRUE(next.result) << next.result.error().fullText().toStdString();
        EXPECT_FALSE(next.cut);
        EXPECT_EQ(engine.officeStarts, starts + 1) << "a fresh office took the next record";
    }
}

TEST_F(WatchdogTest, StopEndsAHungOfficeWithinTheGrace)
{
    platform::OfficeTimeLimits limits = office.watchdog().limits();
    limits.callMs = 60000;
    office.watchdog().setLimits(limits);
    ASSERT_TRUE(timedMerge().result);
    engine.hangDuring(QStringLiteral("exportPdf"));
    QTimer::singleShot(100, [this] { progress.stopped = true; });
    const Timed stopped = timedMerge(&progress);
    ASSERT_TRUE(stopped.cut);
    EXPECT_EQ(stopped.cut->kind, Failure::Kind::Stopped);
    EXPECT_EQ(engine.aborts(), 1);
    EXPECT_LT(stopped.elapsedMs, 100 + kGraceMs + kSlackMs) << "停止 answers well within a second";
}

TEST_F(WatchdogTest, StopLetsACallThatFinishesInTimeEndNormally)
{
    ASSERT_TRUE(timedMerge().result);
    engine.hangDuring(QStringLiteral("saveActiveDocument"));
    progress.stopped = true;
    QTimer::singleShot(kGraceMs / 4, [this] { engine.releaseHang(); });
    const Timed finished = timedMerge(&progress);
    EXPECT_TRUE(finished.result);
    EXPECT_FALSE(finished.cut);
    EXPECT_EQ(engine.aborts(), 0) << "the office is not ended for a record that finishes";
}

TEST_F(WatchdogTest, WorkOutsideOfficeCallsIsNotTimed)
{
    // A job may take longer than a call's limit between its calls.
    const Timed timed = [this] {
        Timed t;
        t.result = office.run([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(kCallMs + 200));
            return Result<>{};
        });
        t.cut = office.cutShort();
        return t;
    }();
    EXPECT_TRUE(timed.result);
    EXPECT_FALSE(timed.cut);
    EXPECT_EQ(engine.aborts(), 0);
}
