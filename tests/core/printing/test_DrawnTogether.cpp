// Fresh copies of one template drawn together: one export for the jobs of a
// crossing, cut into each record's PDF by the pages each copy has alone, and
// drawn copy by copy whenever that cannot be done faithfully.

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
#include "fakes/FakePdfSplitter.h"
#include "fakes/FakeProgress.h"
#include "support/ShortOfficeLimits.h"
#include "support/SteppedTime.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

using namespace vorvel;
using namespace vorvel::test;

namespace {

// A two-page template: the record's value on the first page.
constexpr char kTemplate[] = "|1|\f第二页";

// Reads the whole file as UTF-8, because the fake engine's PDFs are plain text; a file that cannot
// be opened gives "(none)", which matches no record's text, so a missing PDF shows up as a failed
// comparison.
QString pdfText(const QString& path)
{
    QFile pdf(path);
    return pdf.open(QIODevice::ReadOnly) ? QString::fromUtf8(pdf.readAll()) : QStringLiteral("(none)");
}

// The text one copy of kTemplate has once filled for a row: "|1|" replaced by the row's value and
// the second page untouched, so row 3 gives "R3\f第二页". Every drawing, joined or alone, is compared
// with it.
QString aloneText(int row) { return QStringLiteral("R%1\f第二页").arg(row); }

// Members are built in declaration order, and each one after the folder uses an earlier one:
// settings in the folder, jobs from the settings, the session on the fake engine, and the producer
// on that session with the splitter.
struct DrawRig {
    TempProgramFolder folder;
    SettingsFile settings{folder.path()};
    RecordJobs jobs{settings};
    FakeDocumentEngine engine;
    WordSession session{engine};
    FakePdfSplitter splitter;
    RecordProducer producer{session, &splitter};

    DrawRig() { folder.writeBytes(QStringLiteral("t.doc"), kTemplate); }
    QString templatePath() const { return folder.file(QStringLiteral("t.doc")); }

    // One printer job for a row, named "学生<row>" with "R<row>" as its only value. The result of
    // forRecord is dereferenced as it comes, so callers pass only rows whose job can be made.
    platform::RecordJob job(int row, const OutputPolicy& mode = PrinterDelivery::kPolicy)
    {
        return *jobs.forRecord(mode, templatePath(), QStringLiteral("学生%1").arg(row), {QStringLiteral("R%1").arg(row)}, false);
    }
    // Rows run from 1 upward, so list index i holds row i + 1, which is why the tests compare
    // produced.at(i) with aloneText(i + 1).
    QList<platform::RecordJob> jobsFor(int count)
    {
        QList<platform::RecordJob> list;
        for (int row = 1; row <= count; ++row)
            list.append(job(row));
        return list;
    }
    // Counts the fake engine's record of an operation over the rig's whole life, so a second
    // produceAll adds to the first one's count.
    int count(const QString& operation) const { return int(engine.operations().count(operation)); }
};

// Inheriting DrawRig gives each TEST_F a fresh folder, engine, splitter and producer.
struct DrawnTogetherTest : ::testing::Test, DrawRig {};

}  // namespace

TEST_F(DrawnTogetherTest, OneExportForTheCrossingEachRecordsPdfPageForPageItsCopyAlone)
{
    const QList<platform::RecordJob> list = jobsFor(5);
    // The drawings' private folder, which other tests' runs share.
    const QDir drawings(QFileInfo(list.front().drawingPath).path());
    // The folder is shared with other tests, so the batch files already there are noted and
    // compared afterwards rather than expecting none.
    const QStringList batchesBefore = drawings.entryList({QStringLiteral("batch-*")}, QDir::Files);
    // The function returning true is the go-on check; here it never asks the run to stop.
    const QList<Result<platform::Produced>> produced = producer.produceAll(list, [] { return true; });
    ASSERT_EQ(produced.size(), 5);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(produced.at(i)) << produced.at(i).error().reason.toStdString();
        EXPECT_EQ(produced.at(i)->drawingPath, list.at(i).drawingPath);
        EXPECT_EQ(pdfText(produced.at(i)->drawingPath), aloneText(i + 1));
        EXPECT_EQ(pdfText(produced.at(i)->copyPath), aloneText(i + 1)) << "each copy filed as ever";
    }
    // All five copies go to the office as one drawing, none is exported alone, and the template is
    // checked for obstacles once.
    EXPECT_EQ(count(QStringLiteral("drawTogether")), 1);
    EXPECT_EQ(count(QStringLiteral("exportPdf")), 0);
    EXPECT_EQ(count(QStringLiteral("batchObstacle")), 1);
    EXPECT_TRUE(engine.openDocuments().isEmpty()) << "nothing left open in the office";
    EXPECT_EQ(drawings.entryList({QStringLiteral("batch-*")}, QDir::Files), batchesBefore) << "the batch's own PDF is gone";

    // A second call with the same template: the obstacle count staying at one shows the producer
    // keeps the first check's answer between calls.
    producer.produceAll(jobsFor(3), [] { return true; });
    EXPECT_EQ(count(QStringLiteral("batchObstacle")), 1) << "the template is looked at once, not per batch";
}

// The last batches of a run are shorter: made up with their last record to
// the size of the others, one joined document of the office serves them all.
TEST_F(DrawnTogetherTest, AShortBatchIsDrawnAsTheRunsOthersAndOnlyItsOwnRecordsGetPdfs)
{
    const QList<platform::RecordJob> list = jobsFor(3);
    const QDir drawings(QFileInfo(list.front().drawingPath).path());
    const QStringList before = drawings.entryList(QDir::Files);
    // The third argument, 5, is the batch size. Three records fall short of it, and the checks
    // below show the batch is filled up to five by repeating the last record.
    const QList<Result<platform::Produced>> produced = producer.produceAll(
        list, [] { return true; }, 5);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(produced.at(i)) << produced.at(i).error().reason.toStdString();
        EXPECT_EQ(pdfText(produced.at(i)->drawingPath), aloneText(i + 1));
    }
    ASSERT_EQ(engine.drawnTogether.size(), 1);
    // Rows 1, 2 and 3, then row 3 twice more as padding.
    EXPECT_EQ(engine.drawnTogether.front(), (QStringList{aloneText(1), aloneText(2), aloneText(3), aloneText(3), aloneText(3)}));
    EXPECT_EQ(count(QStringLiteral("exportPdf")), 0);
    ASSERT_EQ(splitter.splits.size(), 1);
    // One target per copy in the joined drawing: the three records' drawing paths, then an empty
    // path for each padded copy, so nothing is filed for them.
    EXPECT_EQ(splitter.splits.front(),
              (QStringList{list.at(0).drawingPath, list.at(1).drawingPath, list.at(2).drawingPath, QString(), QString()}));
    // The whole listing of the folder, not only its batch files, must match the one taken before
    // the run.
    EXPECT_EQ(drawings.entryList(QDir::Files), before) << "the made-up copies leave nothing behind";
}

TEST_F(DrawnTogetherTest, WhatCannotBeDrawnTogetherIsDrawnCopyByCopyWithTheSameResult)
{
    // Each case breaks one step of the joined path: the template reporting an obstacle, the
    // template check failing, the joined drawing failing, or the cutting failing.
    const struct {
        const char* what;
        std::function<void(DrawRig&)> arrange;
    } cases[] = {
        {"the template says no", [](DrawRig& t) { t.engine.batchObstacleText = QStringLiteral("页眉里有占位符"); }},
        {"the template cannot be looked at", [](DrawRig& t) { t.engine.failCall(QStringLiteral("batchObstacle")); }},
        {"the drawing fails", [](DrawRig& t) { t.engine.failCall(QStringLiteral("drawTogether")); }},
        {"the cutting fails", [](DrawRig& t) { t.splitter.failWith = QStringLiteral("页数不对"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh rig per case, since the fixture's own would carry one case's arranged failure
        // into the next.
        DrawRig t;
        c.arrange(t);
        const QList<Result<platform::Produced>> produced = t.producer.produceAll(t.jobsFor(4), [] { return true; });
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(produced.at(i)) << produced.at(i).error().reason.toStdString();
            EXPECT_EQ(pdfText(produced.at(i)->drawingPath), aloneText(i + 1));
        }
        // Four exports, one per copy, whichever step failed: a joined path given up part way still
        // ends with each copy exported exactly once on its own.
        EXPECT_EQ(t.count(QStringLiteral("exportPdf")), 4);
        // Even when a step of the joined path failed, no document is left open in the office.
        EXPECT_TRUE(t.engine.openDocuments().isEmpty());
    }
}

TEST_F(DrawnTogetherTest, AValueHoldingAFindTextIsFilledAloneAsAStepAfterWouldFillItAgain)
{
    QList<platform::RecordJob> list = jobsFor(3);
    // Row 1's value for "|1|" is "见|2|", and the next replacement then turns that "|2|" into "二",
    // giving "见二". A value holding a later find text takes its record out of the batch, to be
    // exported alone.
    list[0].replacements = {{QStringLiteral("|1|"), QStringLiteral("见|2|")}, {QStringLiteral("|2|"), QStringLiteral("二")}};
    const QList<Result<platform::Produced>> produced = producer.produceAll(list, [] { return true; });
    ASSERT_TRUE(produced.at(0));
    EXPECT_EQ(pdfText(produced.at(0)->drawingPath), QStringLiteral("见二\f第二页"));
    EXPECT_EQ(count(QStringLiteral("exportPdf")), 1);
    ASSERT_EQ(engine.drawnTogether.size(), 1);
    // Only rows 2 and 3 are joined.
    EXPECT_EQ(engine.drawnTogether.front(), (QStringList{aloneText(2), aloneText(3)}));
}

TEST_F(DrawnTogetherTest, APhotoARecordThatFailsAndAPreviewKeepToThemselves)
{
    QList<platform::RecordJob> list = jobsFor(4);
    // Row 2 gets a photo whose picture file this test never writes; the record still succeeds
    // below, exported alone.
    list[1].photo = platform::PictureShape{1, 0, 0, 10, 10, folder.file(QStringLiteral("无照片.png"))};
    engine.failCall(QStringLiteral("replaceText"));  // the first record's fill
    // With the first fill failing, row 1 is out; row 2 goes alone for its photo, leaving only rows
    // 3 and 4 for the joined drawing.
    const QList<Result<platform::Produced>> produced = producer.produceAll(list, [] { return true; });
    ASSERT_FALSE(produced.at(0));
    EXPECT_FALSE(QFile::exists(list.at(0).drawingPath)) << "a failed record leaves no drawing behind";
    for (int i = 1; i < 4; ++i) {
        ASSERT_TRUE(produced.at(i)) << produced.at(i).error().reason.toStdString();
        EXPECT_EQ(pdfText(produced.at(i)->drawingPath), aloneText(i + 1));
    }
    EXPECT_EQ(count(QStringLiteral("exportPdf")), 1) << "the copy with a photo, alone";
    ASSERT_EQ(engine.drawnTogether.size(), 1);
    EXPECT_EQ(engine.drawnTogether.front(), (QStringList{aloneText(3), aloneText(4)}));

    const QList<Result<platform::Produced>> shown =
        producer.produceAll({job(5, PreviewDelivery::kPolicy), job(6, PreviewDelivery::kPolicy)}, [] { return true; });
    EXPECT_TRUE(shown.at(0) && shown.at(1));
    EXPECT_EQ(engine.drawnTogether.size(), 1) << "previews are pictures of one copy each";
    EXPECT_EQ(engine.openDocuments().size(), 1) << "the last preview's copy stays open";
}

TEST_F(DrawnTogetherTest, WhenTheRunEndsTheJobsNotFinishedFailAsStopped)
{
    // asked counts calls to the go-on check, which answers true for the first four calls and false
    // from the fifth on.
    int asked = 0;
    const QList<platform::RecordJob> list = jobsFor(5);
    // The operator stops while the third copy is filled.
    const QList<Result<platform::Produced>> produced = producer.produceAll(list, [&] { return ++asked <= 4; });
    // All five end as Stopped, the copies already saved included, and none keeps its drawing, so a
    // stop leaves no partial set of PDFs.
    for (int i = 0; i < 5; ++i) {
        ASSERT_FALSE(produced.at(i));
        EXPECT_EQ(produced.at(i).error().kind, Failure::Kind::Stopped);
        EXPECT_FALSE(QFile::exists(list.at(i).drawingPath));
    }
    // The three copies begun before the stop are the only ones saved, and no joined drawing
    // follows them.
    EXPECT_EQ(count(QStringLiteral("saveActiveDocument")), 3) << "no copy begun after the stop";
    EXPECT_EQ(count(QStringLiteral("drawTogether")), 0);
}

namespace {

// Runs over two offices with crossings of several records, as a print run has.
struct BatchedRunRig {
    TempProgramFolder folder;
    SettingsFile settings{folder.path()};
    FakeProgress progress;
    FakePdfSplitter splitter;
    FakeDocumentEngine firstEngine;
    WordSession firstSession{firstEngine};
    RecordJobs jobs{settings};
    RecordProducer firstProducer{firstSession, &splitter};
    SteppedTime time;
    OfficeThread firstThread;
    // The newest engine the factory made; the lanes own it, so it is read only while lanes is
    // alive.
    FakeDocumentEngine* extraEngine = nullptr;
    // Applied to each extra engine as it is made, so a test sets it before makeLanes creates the
    // second lane.
    std::function<void(FakeDocumentEngine&)> prepareExtra;
    std::unique_ptr<OfficeLanes> lanes;
    // Forty records with at most two lanes allowed give two lanes, as makeLanes asserts.
    static constexpr int kRecords = 40;

    BatchedRunRig()
    {
        folder.writeBytes(QStringLiteral("t.doc"), kTemplate);
        // The watchdog reads the stepped time, so its limits run out only as far as a test steps
        // it.
        firstThread.watchdog().setTiming(time.timing());
        // When the watchdog ends the first office, the first fake engine is aborted, which its
        // aborts() count then shows.
        firstThread.watchdog().setEndOffice([this] { firstEngine.abort(); });
    }

    void makeLanes()
    {
        // Lane 0 is the first thread and producer; further lanes come from the factory, with at
        // most 2 lanes in all.
        lanes = std::make_unique<OfficeLanes>(
            OfficeLane{&firstThread, &firstProducer},
            [this](int) {
                auto engine = std::make_unique<FakeDocumentEngine>();
                if (prepareExtra)
                    prepareExtra(*engine);
                extraEngine = engine.get();
                return engine;
            },
            2);
        // Asking for a 40-record run here is what makes the second lane, so prepareExtra and the
        // first watchdog's limits must be in place before makeLanes.
        ASSERT_EQ(lanes->forRun(PrinterDelivery::kPolicy, kRecords).size(), 2);
    }

    // Runs the records and gives "row=text of its PDF" as delivered.
    RunOutcome run(QStringList* delivered)
    {
        QList<RunRecord> list;
        for (int row = 1; row <= kRecords; ++row)
            list.append({row, QStringLiteral("学生%1").arg(row), {QStringLiteral("R%1").arg(row)}});
        // kRecordsPerBatch lets several records cross to an office together, where a runner built
        // without it sends one record per crossing.
        RecordRunner runner(lanes->forRun(PrinterDelivery::kPolicy, kRecords), progress, RecordRunner::kRecordsPerBatch);
        const QString templatePath = folder.file(QStringLiteral("t.doc"));
        return runner.run(
            list,
            [&](const RunRecord& record) {
                // Each record's job is made when the runner asks for it, all from the same
                // template.
                return jobs.forRecord(PrinterDelivery::kPolicy, templatePath, record.name, record.values, false);
            },
            [&](const RunRecord& record, const platform::Produced& copy) -> Result<> {
                // Delivery reads the PDF's text and deletes the file, so the "row=text" lines show
                // both order and content.
                delivered->append(QStringLiteral("%1=%2").arg(record.row).arg(pdfText(copy.drawingPath)));
                QFile::remove(copy.drawingPath);
                return {};
            });
    }

    // Every record once, delivered or named as not delivered.
    static void expectEachRecordAccountedFor(const RunOutcome& outcome, const QStringList& delivered)
    {
        // Delivered rows must equal the done rows in the same order; then failed and not-reached
        // rows are added and sorted, and the whole must be rows 1 to 40 each once, so a record
        // lost or counted twice breaks the equality.
        QList<int> rows;
        for (const RunRecord& record : outcome.done)
            rows.append(record.row);
        QList<int> deliveredRows;
        for (const QString& line : delivered)
            deliveredRows.append(line.section(u'=', 0, 0).toInt());
        EXPECT_EQ(deliveredRows, rows) << "what was delivered is what is reported done";
        for (const RunOutcome::Failed& failed : outcome.failed)
            rows.append(failed.record.row);
        for (const RunRecord& record : outcome.notReached)
            rows.append(record.row);
        std::ranges::sort(rows);
        QList<int> all;
        for (int row = 1; row <= kRecords; ++row)
            all.append(row);
        EXPECT_EQ(rows, all);
    }
};

struct BatchedRunTest : ::testing::Test, BatchedRunRig {};

}  // namespace

TEST_F(BatchedRunTest, CrossingsOfSeveralRecordsAreDeliveredInRecordOrderEachAsDrawnAlone)
{
    makeLanes();
    // crossings is a running count on the thread, so this run's share is taken as a difference.
    const quint64 before = firstThread.crossings();
    QStringList delivered;
    const RunOutcome outcome = run(&delivered);
    EXPECT_TRUE(outcome.allDone());
    QStringList expected;
    for (int row = 1; row <= kRecords; ++row)
        expected.append(QStringLiteral("%1=%2").arg(row).arg(aloneText(row)));
    EXPECT_EQ(delivered, expected);
    ASSERT_NE(extraEngine, nullptr);
    EXPECT_FALSE(extraEngine->drawnTogether.isEmpty()) << "both offices drew batches";
    EXPECT_FALSE(firstEngine.drawnTogether.isEmpty());
    EXPECT_EQ(firstEngine.operations().count(QStringLiteral("exportPdf")) +
                  extraEngine->operations().count(QStringLiteral("exportPdf")),
              0);
    EXPECT_LE(firstThread.crossings() - before, quint64(kRecords / 2)) << "records cross several at a time";
    EXPECT_EQ(progress.steps.size(), kRecords);
}

TEST_F(BatchedRunTest, AnOfficeThatHangsInTheMiddleOfABatchFailsOnlyTheRecordItHungOn)
{
    // Short limits are set before makeLanes so the second lane, made inside it, takes them;
    // afterwards the first office's call limit is raised to a minute so the stepping meant for the
    // hung office does not cut it too.
    firstThread.watchdog().setLimits(shortOfficeLimits());
    // The second office hangs in its second copy's save.
    prepareExtra = [](FakeDocumentEngine& engine) { engine.hangDuring(QStringLiteral("saveActiveDocument"), 1); };
    makeLanes();
    platform::OfficeTimeLimits patient = shortOfficeLimits();
    patient.callMs = 60000;
    firstThread.watchdog().setLimits(patient);
    // While the extra engine hangs, time is stepped until its watchdog gives up; the second
    // function releases the hang.
    time.stepWhile([this] { return extraEngine && extraEngine->hanging(); }, [this] { extraEngine->releaseHang(); });
    QStringList delivered;
    const RunOutcome outcome = run(&delivered);
    EXPECT_EQ(extraEngine->aborts(), 1);
    ASSERT_EQ(outcome.failed.size(), 1);
    EXPECT_EQ(outcome.failed.front().failure.reason, QStringLiteral("办公软件没有响应"));
    EXPECT_TRUE(outcome.notReached.isEmpty()) << "the batch's other records went to a fresh office";
    EXPECT_EQ(outcome.done.size(), kRecords - 1);
    EXPECT_FALSE(outcome.stopped);
    expectEachRecordAccountedFor(outcome, delivered);
}

TEST_F(BatchedRunTest, StopInTheMiddleOfABatchEndsWithinTheGraceAndNamesWhatWasNotDelivered)
{
    const struct {
        const char* what;
        bool officeAnswers;  // the call in hand returns within the grace
    } cases[] = {{"the office answers", true}, {"the office hangs", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh rig per case, so one case's hang, stop and aborts do not carry into the other.
        BatchedRunRig t;
        platform::OfficeTimeLimits patient = shortOfficeLimits();
        patient.callMs = 60000;
        // Patient limits are set before makeLanes, so both lanes get the one-minute call limit and
        // only the stop grace can end the hang.
        t.firstThread.watchdog().setLimits(patient);
        // The count is zero-based, as the second-copy hang set with 1 shows, so 2 hangs the first
        // office in its third save.
        t.firstEngine.hangDuring(QStringLiteral("saveActiveDocument"), 2);
        t.makeLanes();
        std::optional<std::chrono::milliseconds> pressed;
        // At the first sight of the hang, stop is pressed and the time noted; after that an
        // answering office is released and stepping ends, while a hanging one keeps time stepping
        // until the run gives up on it.
        t.time.stepWhile(
            [&] {
                if (!t.firstEngine.hanging())
                    return false;
                if (!pressed) {
                    t.progress.stopped = true;
                    pressed = t.time.now();
                    return true;
                }
                if (c.officeAnswers)
                    t.firstEngine.releaseHang();
                return !c.officeAnswers;
            },
            [&] { t.firstEngine.releaseHang(); });
        QStringList delivered;
        const RunOutcome outcome = t.run(&delivered);
        ASSERT_TRUE(pressed);
        // From the press to the end of the run, no more than the stop grace plus two watchdog
        // ticks may pass.
        EXPECT_LE(t.time.now() - *pressed, std::chrono::milliseconds(patient.stopGraceMs + 2 * patient.tickMs));
        // The office is aborted only in the case where it did not answer.
        EXPECT_EQ(t.firstEngine.aborts(), c.officeAnswers ? 0 : 1);
        EXPECT_TRUE(outcome.stopped);
        EXPECT_TRUE(outcome.failed.isEmpty()) << "records stopped in the middle are not failures";
        EXPECT_GE(outcome.notReached.size(), 3) << "the first office's batch at least";
        for (int i = 1; i < outcome.notReached.size(); ++i)
            EXPECT_LT(outcome.notReached.at(i - 1).row, outcome.notReached.at(i).row) << "in record order";
        expectEachRecordAccountedFor(outcome, delivered);
    }
}
