/*
 * Tests for the print outputs. PrintJobQueue hands each submitted job to a sender callable and
 * removes the job's file after sending. finish() returns the refused jobs once, and jobs still
 * queued when the queue is destroyed are sent anyway. PrinterDelivery queues a job for each
 * delivered record, and its finish moves any record whose job was refused from done to failed.
 * PreviewDelivery shows a record's copy in a preview window and removes the picture it was given.
 */
#include "core/printing/outputs/PreviewDelivery.h"
#include "core/printing/outputs/PrinterDelivery.h"
#include "core/printing/outputs/PrintJobQueue.h"
#include "fakes/FakePreview.h"
#include "support/TempProgramFolder.h"

#include <QFile>
#include <gtest/gtest.h>
#include <mutex>
#include <stdexcept>

using namespace vorvel;
using vorvel::test::TempProgramFolder;

TEST(PrintJobQueue, SendsEveryJobInOrderRemovesItsFileAndReportsTheRefused)
{
    TempProgramFolder folder;
    // Guards the sent list in case the sender is called from a thread other than the test's.
    std::mutex sentMutex;
    QStringList sent;
    PrintJobQueue queue([&](const QString& printer, const QString& pdf, const QString& title, QString* error) {
        EXPECT_TRUE(QFile::exists(pdf)) << "the file is there while it is sent";
        std::lock_guard lock(sentMutex);
        sent.append(printer + u':' + title);
        // Only the second job is refused, so exactly one failure is expected.
        if (title == QStringLiteral("李四.doc")) {
            *error = QStringLiteral("打印机拒绝");
            return false;
        }
        return true;
    });
    const QStringList names = {QStringLiteral("张三.doc"), QStringLiteral("李四.doc"), QStringLiteral("王五.doc")};
    // The counter starts at one, so the refused second job carries record 2.
    for (int record = 1; const QString& name : names) {
        const QString pdf = folder.file(name + QStringLiteral(".pdf"));
        folder.writeBytes(name + QStringLiteral(".pdf"), "%PDF");
        queue.submit(QStringLiteral("证书打印机"), pdf, name, {}, record++);
    }
    // The test reads the sent list right after this call, so every job has been sent once finish
    // returns.
    const QList<PrintJobQueue::Refused> failures = queue.finish();
    EXPECT_EQ(sent, (QStringList{QStringLiteral("证书打印机:张三.doc"), QStringLiteral("证书打印机:李四.doc"),
                                 QStringLiteral("证书打印机:王五.doc")}));
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures.front().title, QStringLiteral("李四.doc"));
    EXPECT_EQ(failures.front().error, QStringLiteral("打印机拒绝"));
    EXPECT_EQ(failures.front().record, 2) << "a refused job names its record";
    // Refused jobs lose their files too, not only the accepted ones.
    for (const QString& name : names)
        EXPECT_FALSE(QFile::exists(folder.file(name + QStringLiteral(".pdf"))));
    EXPECT_TRUE(queue.finish().isEmpty()) << "failures are told once";
}

// No finish is called: destroying the queue at the closing brace must still send all five jobs.
TEST(PrintJobQueue, JobsQueuedAtTheEndAreStillSent)
{
    TempProgramFolder folder;
    int sent = 0;
    {
        PrintJobQueue queue([&](const QString&, const QString&, const QString&, QString*) {
            ++sent;
            return true;
        });
        // Submitted without options or a record number. The files are never written, and this
        // sender does not look at them.
        for (int i = 0; i < 5; ++i)
            queue.submit(QStringLiteral("p"), folder.file(QString::number(i)), QString::number(i));
    }
    EXPECT_EQ(sent, 5);
}

TEST(PrintJobQueue, ASenderThatThrowsFailsItsJobAndTheQueueGoesOn)
{
    TempProgramFolder folder;
    // An exception's message becomes the job's error text, and the next job is not counted as
    // failed.
    PrintJobQueue queue([](const QString&, const QString&, const QString& title, QString*) -> bool {
        if (title == QStringLiteral("坏"))
            throw std::runtime_error("cups client broke");
        return true;
    });
    queue.submit(QStringLiteral("p"), folder.file(QStringLiteral("1.pdf")), QStringLiteral("坏"));
    queue.submit(QStringLiteral("p"), folder.file(QStringLiteral("2.pdf")), QStringLiteral("好"));
    const QList<PrintJobQueue::Refused> failures = queue.finish();
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures.front().title, QStringLiteral("坏"));
    EXPECT_EQ(failures.front().error, QStringLiteral("cups client broke"));
}

TEST(PrintJobQueue, EachJobGoesWithItsCopiesAndSides)
{
    TempProgramFolder folder;
    std::mutex sentMutex;
    QList<platform::JobOptions> sent;
    // The queue also takes a sender that receives the job's options.
    PrintJobQueue queue([&](const QString&, const QString&, const QString&, const platform::JobOptions& options, QString*) {
        std::lock_guard lock(sentMutex);
        sent.append(options);
        return true;
    });
    const platform::JobOptions twoSided{2, platform::JobOptions::Sides::TwoSidedShortEdge};
    folder.writeBytes(QStringLiteral("a.pdf"), "%PDF");
    folder.writeBytes(QStringLiteral("b.pdf"), "%PDF");
    queue.submit(QStringLiteral("p"), folder.file(QStringLiteral("a.pdf")), QStringLiteral("a"), twoSided);
    // Submitted without options, so the sender receives a default JobOptions.
    queue.submit(QStringLiteral("p"), folder.file(QStringLiteral("b.pdf")), QStringLiteral("b"));
    EXPECT_TRUE(queue.finish().isEmpty());
    EXPECT_EQ(sent, (QList<platform::JobOptions>{twoSided, platform::JobOptions{}}));
}

TEST(PrinterDelivery, ARefusedJobFailsTheRecordItWasSentFor)
{
    TempProgramFolder folder;
    // Two copies of one name (two runs' records in one outcome): the title
    // alone could not tell which record the print system refused.
    PrintJobQueue queue([](const QString&, const QString& pdf, const QString&, QString* error) {
        if (pdf.endsWith(QStringLiteral("b.pdf"))) {
            *error = QStringLiteral("打印机拒绝");
            return false;
        }
        return true;
    });
    // Built over the queue above, with printer "p" and default options.
    PrinterDelivery printer(queue, QStringLiteral("p"), {});
    const RunRecord first{3, QStringLiteral("张三"), {}};
    const RunRecord second{8, QStringLiteral("张三"), {}};
    folder.writeBytes(QStringLiteral("a.pdf"), "%PDF");
    folder.writeBytes(QStringLiteral("b.pdf"), "%PDF");
    // deliver takes the record together with its copy's path and the PDF's path; the refusal is
    // matched through the PDF path, b.pdf.
    ASSERT_TRUE(printer.deliver(first, {folder.file(QStringLiteral("张三.doc")), folder.file(QStringLiteral("a.pdf"))}));
    ASSERT_TRUE(printer.deliver(second, {folder.file(QStringLiteral("张三.doc")), folder.file(QStringLiteral("b.pdf"))}));
    RunOutcome outcome;
    outcome.total = 2;
    outcome.done = {first, second};
    // The record whose job was refused, row 8, moves from done to failed. The reason is
    // PrinterDelivery's own text, not the sender's error string.
    printer.finish(outcome);
    ASSERT_EQ(outcome.done.size(), 1);
    EXPECT_EQ(outcome.done.front().row, 3);
    ASSERT_EQ(outcome.failed.size(), 1);
    EXPECT_EQ(outcome.failed.front().record.row, 8);
    EXPECT_EQ(outcome.failed.front().failure.reason, QStringLiteral("打印机拒绝了任务"));
    EXPECT_EQ(printer.sentTitles(), QStringList{QStringLiteral("张三.doc")}) << "only the job the print system took";
}

// The window is given the copy's path and the note. It reads the picture's bytes before the
// picture is removed, and the copy stays on disk.
TEST(PreviewDelivery, ThePictureIsShownThenRemovedAndTheCopyStays)
{
    TempProgramFolder folder;
    folder.writeBytes(QStringLiteral("p.png"), "PNG");
    folder.writeBytes(QStringLiteral("张三.doc"), "copy");
    test::FakePreview window;
    PreviewDelivery preview(&window, QStringLiteral("字体说明"));
    ASSERT_TRUE(preview.deliver({1, QStringLiteral("张三"), {}},
                                {folder.file(QStringLiteral("张三.doc")), folder.file(QStringLiteral("p.png"))}));
    EXPECT_EQ(window.shown, QStringList{folder.file(QStringLiteral("张三.doc"))});
    EXPECT_EQ(window.pictures, QList<QByteArray>{"PNG"}) << "the window read the picture";
    EXPECT_EQ(window.notes, QStringList{QStringLiteral("字体说明")});
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("p.png")))) << "nothing left in the temporary folder";
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("张三.doc"))));
}
