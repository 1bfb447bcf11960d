// Runs shared among several offices: every lane an office of its own (a fake
// engine on its own thread), the records handed to whichever lane is free,
// and the copies delivered in record order.

#include "core/printing/merge/RecordJobs.h"
#include "core/printing/merge/RecordProducer.h"
#include "core/printing/outputs/FolderDelivery.h"
#include "core/printing/outputs/PreviewDelivery.h"
#include "core/printing/outputs/PrinterDelivery.h"
#include "core/printing/run/OfficeLanes.h"
#include "core/printing/run/RecordRunner.h"
#include "core/settings/SettingsFile.h"
#include "core/word/WordSession.h"
#include "core/worker/OfficeThread.h"
#include "fakes/FakeDocumentEngine.h"
#include "fakes/FakeProgress.h"
#include "support/ShortOfficeLimits.h"
#include "support/SteppedTime.h"
#include "support/TempProgramFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

using namespace vorvel;
using namespace vorvel::test;

namespace {

struct LanesTest : ::testing::Test {
    TempProgramFolder folder;
    SettingsFile settings{folder.path()};
    FakeProgress progress;
    FakeDocumentEngine firstEngine;
    WordSession firstSession{firstEngine};
    RecordJobs jobs{settings};
    // Built on the session alone; the export counts below show every record here is exported on
    // its own.
    RecordProducer firstProducer{firstSession};
    // The watchdogs' time, which every lane's takes from the first; it
    // passes only where a test steps it.
    SteppedTime time;
    OfficeThread firstThread;
    // The engines the factory made, by lane; the lanes own them.
    QList<FakeDocumentEngine*> extraEngines;
    // Set before the first forRun that needs another lane; it gets each new engine with its lane
    // index.
    std::function<void(FakeDocumentEngine&, int lane)> prepareEngine;
    std::unique_ptr<OfficeLanes> lanes;

    LanesTest()
    {
        folder.writeBytes(QStringLiteral("t.doc"), "|1|");
        firstThread.watchdog().setTiming(time.timing());
    }
    QString templatePath() const { return folder.file(QStringLiteral("t.doc")); }

    // The factory runs only when forRun needs more lanes than exist: it gets the lane index, lets
    // prepareEngine adjust the new engine, and records it in extraEngines.
    void makeLanes(int maxLanes)
    {
        lanes = std::make_unique<OfficeLanes>(
            OfficeLane{&firstThread, &firstProducer},
            [this](int lane) {
                auto engine = std::make_unique<FakeDocumentEngine>();
                if (prepareEngine)
                    prepareEngine(*engine, lane);
                extraEngines.append(engine.get());
                return engine;
            },
            maxLanes);
    }

    // Rows 1 to count, each with a name and one value "R<row>".
    static QList<RunRecord> records(int count)
    {
        QList<RunRecord> list;
        for (int row = 1; row <= count; ++row)
            list.append({row, QStringLiteral("学生%1").arg(row), {QStringLiteral("R%1").arg(row)}});
        return list;
    }

    // Runs the records and gives the values of the delivered copies' PDFs, in
    // the order they were delivered.
    RunOutcome run(const QList<RunRecord>& list, QStringList* delivered, const OutputPolicy& mode = PrinterDelivery::kPolicy)
    {
        // Without a batch size each record crosses alone, as
        // EachRecordCrossesToItsOfficeOnceAsOneJob counts.
        RecordRunner runner(lanes->forRun(mode, int(list.size())), progress);
        return runner.run(list, jobsFor(mode), [&](const RunRecord& record, const platform::Produced& copy) -> Result<> {
            QFile pdf(copy.drawingPath);
            // A preview leaves no PDF to open, so its line reads "(preview)"; any PDF read is
            // removed so the run's files do not stay in the folder.
            const QString text = pdf.open(QIODevice::ReadOnly) ? QString::fromUtf8(pdf.readAll()) : QStringLiteral("(preview)");
            pdf.remove();
            delivered->append(QStringLiteral("%1=%2").arg(record.row).arg(text));
            return {};
        });
    }

    RecordRunner::MakeJob jobsFor(const OutputPolicy& mode)
    {
        // mode is captured by value, so the maker stays good after this call, but this is captured
        // too, so it must not outlive the fixture.
        return [this, mode](const RunRecord& record) {
            return jobs.forRecord(mode, templatePath(), record.name, record.values, false);
        };
    }

    static QStringList expected(int count)
    {
        QStringList texts;
        // The template is only "|1|", so a delivered PDF holds just the row's value: row 7 gives
        // "7=R7".
        for (int row = 1; row <= count; ++row)
            texts.append(QStringLiteral("%1=R%1").arg(row));
        return texts;
    }
    static int exportsOf(const FakeDocumentEngine& engine) { return int(engine.operations().count(QStringLiteral("exportPdf"))); }
};

}  // namespace

TEST_F(LanesTest, LargeRunsGetAnOfficePerTenRecordsUpToTheMostAllowedPreviewsOne)
{
    // With at most three lanes the cases fit one lane per ten records, never below one nor above
    // three: 19 gives 1, 20 gives 2, 35 gives 3, 500 gives 3, and a preview always 1.
    makeLanes(3);
    const struct {
        OutputPolicy mode;
        int records;
        int lanes;
    } cases[] = {{PrinterDelivery::kPolicy, 1, 1}, {PrinterDelivery::kPolicy, 19, 1},  {PrinterDelivery::kPolicy, 20, 2},
                 {FolderDelivery::kPolicy, 35, 3}, {PrinterDelivery::kPolicy, 500, 3}, {PreviewDelivery::kPolicy, 500, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(lanes->forRun(c.mode, c.records).size(), c.lanes) << c.records;
    EXPECT_EQ(lanes->laneCount(), 3);
    EXPECT_EQ(extraEngines.size(), 2) << "an extra lane is made once and kept";
    EXPECT_EQ(lanes->forRun(PrinterDelivery::kPolicy, 500).front().producer, &firstProducer) << "the first office leads";

    OfficeLanes single({&firstThread, &firstProducer}, nullptr, 8);
    EXPECT_EQ(single.forRun(PrinterDelivery::kPolicy, 500).size(), 1) << "without a factory there is one office";
}

TEST_F(LanesTest, CopiesFinishedOutOfOrderAreDeliveredInRecordOrder)
{
    // The first office is slow on every other record, so the second one
    // finishes records ahead of it.
    std::atomic<int> exports = 0;
    // The hook runs on the first office's thread, so the counter is atomic; every odd export
    // sleeps 30 ms of real time, long enough for the second office to get ahead.
    firstEngine.beforeCall = [&](const QString& operation) {
        if (operation == QStringLiteral("exportPdf") && ++exports % 2 == 1)
            QThread::msleep(30);
    };
    makeLanes(2);
    QStringList delivered;
    const RunOutcome outcome = run(records(40), &delivered);
    EXPECT_EQ(delivered, expected(40));
    EXPECT_EQ(outcome.done.size(), 40);
    EXPECT_TRUE(outcome.allDone());
    ASSERT_EQ(extraEngines.size(), 1);
    EXPECT_GT(exportsOf(*extraEngines.front()), 0) << "the second office took records";
    EXPECT_GT(exportsOf(firstEngine), 0);
    EXPECT_EQ(exportsOf(firstEngine) + exportsOf(*extraEngines.front()), 40) << "each record merged once";
    EXPECT_EQ(progress.steps.size(), 40);
    // The last progress step is row 40 with its name, in the "row:name" form FakeProgress keeps.
    EXPECT_EQ(progress.steps.back(), QStringLiteral("40:学生40"));
}

TEST_F(LanesTest, EachRecordCrossesToItsOfficeOnceAsOneJob)
{
    makeLanes(3);
    // Thirty records on three allowed lanes use all three; their crossing counts are summed before
    // and after so only this run is counted.
    const QList<OfficeLane> used = lanes->forRun(PrinterDelivery::kPolicy, 30);
    ASSERT_EQ(used.size(), 3);
    quint64 before = 0;
    for (const OfficeLane& lane : used)
        before += lane.thread->crossings();
    QStringList delivered;
    const RunOutcome outcome = run(records(30), &delivered);
    quint64 after = 0;
    for (const OfficeLane& lane : used)
        after += lane.thread->crossings();
    EXPECT_TRUE(outcome.allDone());
    EXPECT_EQ(after - before, 30u) << "one crossing per record, whatever the office does for it";
    // Each of those crossings did the whole certificate.
    int operations = 0;
    // The first engine and every extra engine are counted together; one save per record shows each
    // crossing carried a whole certificate.
    for (const FakeDocumentEngine* engine : QList<const FakeDocumentEngine*>{&firstEngine} +
                                                QList<const FakeDocumentEngine*>(extraEngines.begin(), extraEngines.end()))
        operations += int(engine->operations().count(QStringLiteral("saveActiveDocument")));
    EXPECT_EQ(operations, 30);
}

TEST_F(LanesTest, AnExitOfTheApplicationDuringARunLetsTheRunFinish)
{
    makeLanes(2);
    // Ends exec() of the run's wait at once and keeps it from starting again.
    QTimer::singleShot(0, [] { QCoreApplication::exit(); });
    QStringList delivered;
    const RunOutcome outcome = run(records(20), &delivered);
    EXPECT_EQ(delivered, expected(20));
    EXPECT_TRUE(outcome.allDone());

    // The exit stays in force until an application loop starts and ends.
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    // Running and ending a loop here clears the exit for the tests that follow.
    QCoreApplication::exec();
}

TEST_F(LanesTest, AnOfficeThatCannotStartLeavesItsRecordsToTheOthers)
{
    // Every extra engine fails its connect, so only the first office works and it exports all
    // twenty.
    prepareEngine = [](FakeDocumentEngine& engine, int) { engine.failCall(QStringLiteral("connect"), -1); };
    makeLanes(2);
    QStringList delivered;
    const RunOutcome outcome = run(records(20), &delivered);
    EXPECT_EQ(delivered, expected(20));
    EXPECT_TRUE(outcome.allDone());
    EXPECT_EQ(exportsOf(firstEngine), 20);
}

TEST_F(LanesTest, WhenNoOfficeCanStartTheRestIsNotReached)
{
    // Both the first office and every extra one fail to connect, so no record can be made.
    firstEngine.failCall(QStringLiteral("connect"), -1);
    prepareEngine = [](FakeDocumentEngine& engine, int) { engine.failCall(QStringLiteral("connect"), -1); };
    makeLanes(2);
    QStringList delivered;
    const RunOutcome outcome = run(records(20), &delivered);
    EXPECT_TRUE(delivered.isEmpty());
    ASSERT_FALSE(outcome.failed.isEmpty());
    EXPECT_TRUE(outcome.failed.front().failure.officeDown());
    // Every record is accounted for once, in record order.
    QList<int> rows;
    // Failed rows, then not-reached rows, unsorted, must give 1 to 20: the failed ones come first
    // and both lists keep record order.
    for (const RunOutcome::Failed& failed : outcome.failed)
        rows.append(failed.record.row);
    for (const RunRecord& record : outcome.notReached)
        rows.append(record.row);
    QList<int> all;
    for (int row = 1; row <= 20; ++row)
        all.append(row);
    EXPECT_EQ(rows, all);
    EXPECT_FALSE(outcome.stopped);
}

TEST_F(LanesTest, StoppingDeliversWhatWasHandedOutAndLeavesTheRest)
{
    makeLanes(2);
    // FakeProgress stops at its seventh step: six records are delivered, the 24 from row 7 on are
    // not reached, and progress is finished once.
    progress.stopAt = 7;
    QStringList delivered;
    const RunOutcome outcome = run(records(30), &delivered);
    EXPECT_EQ(delivered, expected(6));
    EXPECT_TRUE(outcome.stopped);
    ASSERT_EQ(outcome.notReached.size(), 24);
    EXPECT_EQ(outcome.notReached.front().row, 7);
    EXPECT_EQ(progress.finished, 1);
}

TEST_F(LanesTest, APreviewRunsOnTheFirstOfficeOnly)
{
    makeLanes(2);
    QStringList delivered;
    // A preview run asks for one lane, so the factory never runs even with two allowed.
    run(records(30), &delivered, PreviewDelivery::kPolicy);
    EXPECT_EQ(delivered.size(), 30);
    EXPECT_TRUE(extraEngines.isEmpty());
    EXPECT_EQ(firstEngine.openDocuments().size(), 1) << "each preview closed the one before";
}

TEST_F(LanesTest, EveryOfficeDrawsItsPdfsUnderNamesOfTheirOwn)
{
    makeLanes(2);
    QSet<QString> pdfs;
    // Forty records for folder delivery on two lanes; each delivery notes its drawing path and
    // removes the file, so a name used twice would leave fewer than 40 in the set.
    RecordRunner runner(lanes->forRun(FolderDelivery::kPolicy, 40), progress);
    runner.run(records(40), jobsFor(FolderDelivery::kPolicy), [&](const RunRecord&, const platform::Produced& copy) -> Result<> {
        pdfs.insert(copy.drawingPath);
        QFile::remove(copy.drawingPath);
        return {};
    });
    EXPECT_EQ(pdfs.size(), 40);
}

TEST_F(LanesTest, AnOfficeThatHangsOnItsLaneIsEndedAndTheOthersGoOn)
{
    // Short limits go on before makeLanes so the second lane takes them; ending the first office
    // aborts the first engine.
    firstThread.watchdog().setLimits(shortOfficeLimits());
    firstThread.watchdog().setEndOffice([this] { firstEngine.abort(); });
    // The second office hangs in its second record's save.
    prepareEngine = [](FakeDocumentEngine& engine, int) { engine.hangDuring(QStringLiteral("saveActiveDocument"), 1); };
    makeLanes(2);
    ASSERT_EQ(lanes->forRun(PrinterDelivery::kPolicy, 20).size(), 2) << "the second lane, made with the short limits";
    // The first office, which does not hang, gets all the time it wants: the
    // time that passes while the other hangs is not what it is tested on.
    platform::OfficeTimeLimits patient = shortOfficeLimits();
    patient.callMs = 60000;
    firstThread.watchdog().setLimits(patient);
    // True while any extra engine hangs; time steps until then, and the second function releases
    // every extra engine's hang.
    const auto extraHanging = [this] {
        return std::ranges::any_of(extraEngines, [](const FakeDocumentEngine* engine) { return engine->hanging(); });
    };
    time.stepWhile(extraHanging, [this] {
        for (FakeDocumentEngine* engine : extraEngines)
            engine->releaseHang();
    });
    QStringList delivered;
    const RunOutcome outcome = run(records(20), &delivered);
    ASSERT_EQ(extraEngines.size(), 1);
    EXPECT_EQ(extraEngines.front()->aborts(), 1) << "the hung office, and no other, was ended";
    EXPECT_EQ(firstEngine.aborts(), 0);
    ASSERT_EQ(outcome.failed.size(), 1);
    EXPECT_EQ(outcome.failed.front().failure.reason, QStringLiteral("办公软件没有响应"));
    EXPECT_TRUE(outcome.notReached.isEmpty());
    EXPECT_EQ(outcome.done.size(), 19) << "a fresh office took the lane's next record";
    EXPECT_GT(time.now(), std::chrono::milliseconds(shortOfficeLimits().callMs)) << "cut by its own limit";
}

TEST_F(LanesTest, StopWhileAnOfficeHangsEndsTheRunWithinTheGrace)
{
    // Ending the first office aborts its fake engine, the only way out of the hang while time is
    // stepped.
    firstThread.watchdog().setEndOffice([this] { firstEngine.abort(); });
    platform::OfficeTimeLimits patient = shortOfficeLimits();
    patient.callMs = 60000;
    firstThread.watchdog().setLimits(patient);
    // Zero-based, so the first office hangs in its third save.
    firstEngine.hangDuring(QStringLiteral("saveActiveDocument"), 2);
    makeLanes(2);
    // 停止 as the first office begins to hang; then its time passes.
    std::optional<std::chrono::milliseconds> pressed;
    // Stepping goes on as long as the office hangs, and stop is pressed once, at the first step
    // that sees the hang.
    time.stepWhile(
        [&] {
            if (!firstEngine.hanging())
                return false;
            if (!pressed) {
                progress.stopped = true;
                pressed = time.now();
            }
            return true;
        },
        [this] { firstEngine.releaseHang(); });
    QStringList delivered;
    const RunOutcome outcome = run(records(20), &delivered);
    ASSERT_TRUE(pressed);
    EXPECT_LE(time.now() - *pressed, std::chrono::milliseconds(patient.stopGraceMs + 2 * patient.tickMs))
        << "停止 answers within the grace and a look";
    EXPECT_EQ(firstEngine.aborts(), 1);
    EXPECT_TRUE(outcome.stopped);
    EXPECT_TRUE(outcome.failed.isEmpty()) << "a record stopped in the middle is not a failure";
    EXPECT_FALSE(outcome.notReached.isEmpty());
    // With no failures, done and not-reached records together make all twenty.
    EXPECT_EQ(outcome.done.size() + outcome.notReached.size(), 20);
    for (int i = 1; i < outcome.notReached.size(); ++i)
        EXPECT_LT(outcome.notReached.at(i - 1).row, outcome.notReached.at(i).row) << "in record order";
}
