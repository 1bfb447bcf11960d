/*
 * Runs real print and preview jobs through a PrintRig on the shared office and a PDF print queue,
 * then reads the output back with pdftotext to check each record. Each test has its own temporary
 * program folder and a rig set to the certificate template on that queue, and SetUp skips the test
 * when the queue is missing. Records carry a Latin mark with the process id, so a test can pick
 * out its own PDFs among other jobs. One test kills the office through a progress hook and
 * requires that every record is either printed or reported, never both or neither.
 */
#include "PdfOutput.h"
#include "PrintRig.h"
#include "backends/office/Fixtures.h"
#include "backends/office/OfficeTestRun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

using namespace vorvel;
using namespace vorvel::test;

namespace {

const QString kPrinter = QStringLiteral("证书打印机");

// Registered while static objects are built, so gtest sets the environment up before any test
// runs.
[[maybe_unused]] const auto* const registered = ::testing::AddGlobalTestEnvironment(isolatedCupsUser());

// Returns the trimmed output of "lpstat -d", waiting up to 10 s. The tests compare it before and
// after a run to see that the default printer is restored.
QString lpstatDefault()
{
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-d")});
    lpstat.waitForFinished(10000);
    return QString::fromUtf8(lpstat.readAllStandardOutput()).trimmed();
}

struct PrintRunTest : ::testing::Test {
    QTemporaryDir programFolder;
    std::unique_ptr<PrintRig> rig;
    QString templatePath;
    QString tag = QString::number(::getpid());

    void SetUp() override
    {
        if (!hasQueue(kPrinter))
            GTEST_SKIP() << "no queue 证书打印机: run scripts/start-cups.sh first";
        templatePath = certificateTemplate();
        rig = std::make_unique<PrintRig>(programFolder.path(), OfficeTestRun::instance().settings());
        rig->useTemplate(templatePath, kPrinter);
    }

    // Three records whose names only this run uses.
    QStringList names() const
    {
        // Four names, so pasteRecords(count) needs count ≤ 4; names().at(i) indexes this list.
        return {QStringLiteral("张三") + tag, QStringLiteral("李四") + tag, QStringLiteral("王五") + tag,
                QStringLiteral("赵六") + tag};
    }
    // The PDF printer draws Chinese from a font pdftotext cannot read back,
    // so each record also carries a Latin mark of its own in column 1.
    QString mark(int record) const { return QStringLiteral("R%1x%2").arg(record).arg(tag); }
    void pasteRecords(int count)
    {
        QString text;
        for (int i = 0; i < count; ++i)
            text += QStringLiteral("%1\t%2\t一等奖\r\n").arg(mark(i + 1), names().at(i));
        rig->setRoster(text);
    }
    // The texts keep the order of pdfs, one text per file.
    QStringList pdfTexts(const QStringList& pdfs) const
    {
        QStringList texts;
        for (const QString& pdf : pdfs)
            texts.append(pdfText(pdf));
        return texts;
    }
};

TEST_F(PrintRunTest, PrintingThreeRecordsGivesThreeCertificatesAndThreeCopies)
{
    const QString defaultBefore = lpstatDefault();
    pasteRecords(3);
    rig->range.setFirstText(QStringLiteral("1"));
    rig->range.setLastText(QStringLiteral("3"));
    const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
    rig->commands.printRange();
    EXPECT_TRUE(rig->dialogs.messages.isEmpty()) << rig->dialogs.messages.join(u'\n').toStdString();

    const QStringList pdfs = pdfsSince(kPrinter, start, 3);
    const QStringList texts = pdfTexts(pdfs);
    ASSERT_EQ(pdfs.size(), 3) << texts.join(u'\n').toStdString();
    for (int i = 0; i < 3; ++i) {
        // One certificate per record, each holding its own record's value.
        EXPECT_EQ(texts.filter(mark(i + 1)).size(), 1) << texts.join(u'\n').toStdString();
        EXPECT_TRUE(QFile::exists(programFolder.filePath(QStringLiteral("打印记录/") + names().at(i) + QStringLiteral(".doc"))));
    }
    // No '|' survives in any printed text.
    EXPECT_TRUE(texts.filter(QStringLiteral("|")).isEmpty());
    EXPECT_EQ(lpstatDefault(), defaultBefore) << "the default printer is back";
    for (const QString& pdf : pdfs)
        if (qEnvironmentVariableIsEmpty("VORVEL_KEEP_PDFS"))
            QFile::remove(pdf);
}

TEST_F(PrintRunTest, PreviewPlacesThePhotoInTheSavedCopy)
{
    pasteRecords(1);
    QDir().mkpath(programFolder.filePath(QStringLiteral("照片")));
    // The photo is named after record 1's name and put in the 照片 folder under the program folder,
    // before the photo settings below are switched on.
    makeJpeg(programFolder.filePath(QStringLiteral("照片/") + names().at(0) + QStringLiteral(".jpg")), QStringLiteral("red"));
    rig->settings.write(QStringLiteral("照片设置"), QStringLiteral("添加照片"), QStringLiteral("真"));
    rig->settings.write(QStringLiteral("照片设置"), QStringLiteral("命名规则"), QStringLiteral("2"));
    rig->settings.write(QStringLiteral("照片设置"), QStringLiteral("使用的图形代码"), QStringLiteral("9"));
    rig->range.setSingle(QStringLiteral("1"));
    rig->commands.previewRange();
    ASSERT_EQ(rig->preview.shown.size(), 1) << rig->dialogs.messages.join(u'\n').toStdString();
    EXPECT_FALSE(rig->preview.images.front().isEmpty()) << "the first page was drawn for the preview";

    // The saved copy shown by the preview is turned into a PDF, so its images and text can be
    // counted and read.
    const QString pdf =
        OfficeTestRun::convert(rig->preview.shown.front(), QStringLiteral("pdf"), programFolder.filePath(QStringLiteral("pdf")));
    EXPECT_GE(pdfImageCount(pdf), 1) << "the photo is in the saved copy";
    EXPECT_TRUE(pdfText(pdf).contains(mark(1)));
    // Releases the documents the producer kept open after the preview; the call goes through
    // rig->office.run.
    rig->office.run([&] { rig->producer.closeKept(); });
}

// Kills the office as the record `at` of the run is about to start.
class KillingProgress : public FakeProgress {
public:
    KillingProgress(office::OfficeDocumentEngine& engine, int at)
        : m_engine(engine)
        , m_at(at)
    {
    }
    bool advance(int index, const QString& name) override
    {
        if (index == m_at) {
            // A pid of 0 or less means the diagnostics report no office process, and nothing is
            // killed.
            const qint64 pid = m_engine.diagnostics().office.pid;
            if (pid > 0) {
                ::kill(static_cast<pid_t>(pid), SIGKILL);
                // Polls with signal 0 up to 100 times, 50 ms apart (5 s at most), so the next
                // record meets an office that has already gone.
                for (int i = 0; i < 100 && ::kill(static_cast<pid_t>(pid), 0) == 0; ++i)
                    QThread::msleep(50);
            }
        }
        return FakeProgress::advance(index, name);
    }

private:
    office::OfficeDocumentEngine& m_engine;
    int m_at;
};

TEST_F(PrintRunTest, OfficeKilledMidRunLosesNoRecordUntold)
{
    pasteRecords(4);
    // The engine's office is killed when progress reaches index 3.
    KillingProgress killer(rig->engine, 3);
    // These commands are built from the rig's parts, except that progress goes to killer.
    PrintCommands commands({rig->roster, rig->range, rig->binding, rig->recordJobs, rig->producer, rig->settings, rig->dialogs,
                            killer, rig->office, rig->printJobs});
    rig->range.setFirstText(QStringLiteral("1"));
    rig->range.setLastText(QStringLiteral("4"));
    const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
    commands.printRange();

    const QString told = rig->dialogs.messages.join(u'\n');
    // Each record named in a message counts as not printed, so pdfsSince waits for only the PDFs
    // that should appear.
    int expected = 4;
    for (const QString& name : names())
        expected -= told.contains(name) ? 1 : 0;
    const QString texts = pdfTexts(pdfsSince(kPrinter, start, expected)).join(u'\n');
    for (int record = 1; record <= 4; ++record) {
        const bool printed = texts.contains(mark(record));
        const bool reported = told.contains(names().at(record - 1));
        // Every record is either printed or reported, never both and never neither.
        EXPECT_TRUE(printed != reported) << record << " printed " << printed << " reported " << reported;
    }
    // The office died before record 3: a fresh one prints the rest.
    EXPECT_TRUE(texts.contains(mark(3)) && texts.contains(mark(4))) << told.toStdString();
    // Count 0 with 1000 collects whatever this test left on the queue since start, for deletion.
    for (const QString& pdf : pdfsSince(kPrinter, start, 0, 1000))
        if (qEnvironmentVariableIsEmpty("VORVEL_KEEP_PDFS"))
            QFile::remove(pdf);
}

}  // namespace
