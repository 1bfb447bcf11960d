/*
 * Drives an OfficeThread whose watchdog runs on a stepped test clock, against a fake document
 * engine that can be made to hang at a named operation. The fixture's stepWhile condition lets
 * time move only while the engine hangs, and is also given a way to release the hang. whileHanging
 * lets a test press stop, or end a hang early, partway through. timedMerge runs one record's
 * connect, open, replace, save, export and close on the office thread. It reports the result, the
 * clock time taken, the GUI-thread passes made meanwhile and any cut the watchdog recorded.
 */
#include "core/word/WordSession.h"
#include "core/worker/OfficeThread.h"
#include "fakes/FakeDocumentEngine.h"
#include "fakes/FakeProgress.h"
#include "fakes/HangingCall.h"
#include "support/ShortOfficeLimits.h"
#include "support/SteppedTime.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

using namespace vorvel;
using namespace vorvel::test;
using std::chrono::milliseconds;

namespace {

// These bounds come from shortOfficeLimits, which the constructor also hands to the watchdog, so
// the expectations match what the watchdog enforces.
const milliseconds kStart{shortOfficeLimits().startMs};
const milliseconds kCall{shortOfficeLimits().callMs};
const milliseconds kGrace{shortOfficeLimits().stopGraceMs};
const milliseconds kTick{shortOfficeLimits().tickMs};

// An office thread whose watchdog keeps the test's time, which passes only
// while an office call hangs.
struct WatchdogTest : ::testing::Test {
    TempProgramFolder folder;
    FakeDocumentEngine engine;
    WordSession session{engine};
    SteppedTime time;
    OfficeThread office;
    FakeProgress progress;
    QString copy;
    // Called at each pass while a call hangs, before time moves on; false
    // ends the hang's time there.
    std::function<bool(milliseconds hungFor)> whileHanging;

    WatchdogTest()
    {
        // Timing, limits and the end hook are set before any job runs. Ending the office aborts
        // the fake engine, which is why the tests count ends through engine.aborts().
        office.watchdog().setTiming(time.timing());
        office.watchdog().setLimits(shortOfficeLimits());
        office.watchdog().setEndOffice([this] { engine.abort(); });
        // The copy holds the placeholder |1| that merge replaces.
        folder.writeBytes(QStringLiteral("copy.doc"), QByteArrayLiteral("|1|"));
        copy = folder.file(QStringLiteral("copy.doc"));
        // hungSince lives inside the mutable lambda. It is set at the first pass of a hang and
        // reset once the engine stops hanging, so hungFor counts from the start of each hang
        // separately.
        std::optional<milliseconds> hungSince;
        time.stepWhile(
            [this, hungSince]() mutable {
                if (!engine.hanging()) {
                    hungSince.reset();
                    return false;
                }
                if (!hungSince)
                    hungSince = time.now();
                // Returning true lets time step on. With no whileHanging set, a hang lasts until
                // the watchdog ends it.
                return !whileHanging || whileHanging(time.now() - *hungSince);
            },
            [this] { engine.releaseHang(); });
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
        // Each later step runs only if every step before it succeeded, and the first failure stays
        // the result. The document is closed whatever happened, and the close's own result is
        // discarded so it cannot hide an earlier failure.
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
        milliseconds took{};  // on the test's clock
        int steps = 0;        // passes of the GUI thread's events meanwhile
    };
    Timed timedMerge(const platform::Progress* stop = nullptr)
    {
        Timed timed;
        const milliseconds began = time.now();
        const int steps = time.steps();
        // When a stop progress is given, it goes to run so that the watchdog can see a stop being
        // pressed.
        timed.result = office.run([this] { return merge(); }, stop);
        timed.took = time.now() - began;
        timed.steps = time.steps() - steps;
        // cutShort is read after run returns, giving the failure the watchdog recorded for this
        // job, if it recorded one.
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
        milliseconds limit;
        Failure::Kind kind;
    };
    // Only the first case kills the office beforehand. Its connect must start an office, so it
    // falls under the start limit and ends as OfficeDown. The other five cases hang on a running
    // office under the call limit and end as OfficeHung.
    const Case cases[] = {
        {"a start has the longer limit and ends the run", "connect", true, kStart, Failure::Kind::OfficeDown},
        {"a connect to a running office", "connect", false, kCall, Failure::Kind::OfficeHung},
        {"open", "openDocument", false, kCall, Failure::Kind::OfficeHung},
        {"replace", "replaceText", false, kCall, Failure::Kind::OfficeHung},
        {"save", "saveActiveDocument", false, kCall, Failure::Kind::OfficeHung},
        {"PDF", "exportPdf", false, kCall, Failure::Kind::OfficeHung},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a merge that succeeds, so the office is running unless the case
        // kills it.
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
        // The clock moves one tick at a time, so the cut lands strictly past the limit and no
        // later than one tick after it.
        EXPECT_GT(hung.took, c.limit) << "not before the limit";
        EXPECT_LE(hung.took, c.limit + kTick) << "at the first look past it";
        // One GUI pass is expected per tick: for example, a hang that took 10 ticks must show 10
        // steps.
        EXPECT_EQ(hung.steps, hung.took / kTick) << "the GUI thread kept handling its events";

        const Timed next = timedMerge();
        EXPECT_TRUE(next.result) << next.result.error().fullText().toStdString();
        EXPECT_FALSE(next.cut);
        // The hung office was aborted, so the next merge's connect has to start a new one.
        EXPECT_EQ(engine.officeStarts, starts + 1) << "a fresh office took the next record";
    }
}

TEST_F(WatchdogTest, StopEndsAHungOfficeWithinTheGrace)
{
    // The call limit is raised to 60000 ms so that only the stop, not the limit, can end this
    // hang.
    platform::OfficeTimeLimits limits = office.watchdog().limits();
    limits.callMs = 60000;
    office.watchdog().setLimits(limits);
    ASSERT_TRUE(timedMerge().result);
    engine.hangDuring(QStringLiteral("exportPdf"));
    const milliseconds pressedAfter{100};
    // Stop is pressed once the hang has lasted 100 ms on the test clock. Returning true keeps time
    // stepping, so the grace can run out.
    whileHanging = [&](milliseconds hungFor) {
        if (hungFor >= pressedAfter)
            progress.stopped = true;
        return true;
    };
    const Timed stopped = timedMerge(&progress);
    ASSERT_TRUE(stopped.cut);
    EXPECT_EQ(stopped.cut->kind, Failure::Kind::Stopped);
    EXPECT_EQ(engine.aborts(), 1);
    EXPECT_GE(stopped.took, pressedAfter + kGrace) << "the call in flight had its grace";
    // This allows up to one tick to notice the stop and one more past the grace: at most 100 ms +
    // kGrace + 2 ticks.
    EXPECT_LE(stopped.took, pressedAfter + kGrace + 2 * kTick) << "停止 is seen at the next look, then the grace";
}

TEST_F(WatchdogTest, StopLetsACallThatFinishesInTimeEndNormally)
{
    ASSERT_TRUE(timedMerge().result);
    engine.hangDuring(QStringLiteral("saveActiveDocument"));
    // Stop is pressed before the merge starts. The save hangs for a quarter of the grace and is
    // then released, so the call ends inside the grace and nothing is aborted.
    progress.stopped = true;
    whileHanging = [&](milliseconds hungFor) {
        if (hungFor < kGrace / 4)
            return true;
        engine.releaseHang();
        return false;
    };
    const Timed finished = timedMerge(&progress);
    EXPECT_TRUE(finished.result);
    EXPECT_FALSE(finished.cut);
    EXPECT_GE(finished.took, kGrace / 4);
    EXPECT_EQ(engine.aborts(), 0) << "the office is not ended for a record that finishes";
}

TEST_F(WatchdogTest, WorkOutsideOfficeCallsIsNotTimed)
{
    // A job may take longer than a call's limit between its calls: here it
    // waits outside any call until the clock is well past the limit.
    HangingCall work;
    // The job waits at work.pass until the stepping releases it, once the clock is 200 ms past the
    // call limit.
    work.arm(QStringLiteral("work"));
    const milliseconds began = time.now();
    time.stepWhile(
        [&] {
            if (!work.hanging())
                return false;
            if (time.now() - began <= kCall + milliseconds(200))
                return true;
            work.release();
            return false;
        },
        [&] { work.release(); });
    const Result<> result = office.run([&] {
        work.pass(QStringLiteral("work"));
        return Result<>{};
    });
    EXPECT_TRUE(result);
    // No cut and no abort follow, even though the clock passed the call limit while the job waited
    // outside the engine.
    EXPECT_FALSE(office.cutShort());
    EXPECT_GT(time.now() - began, kCall) << "the clock did pass the limit";
    EXPECT_EQ(engine.aborts(), 0);
}
