// Beyond paper, end to end on the real office and printers: an export with
// its merged PDF, a print shared between two offices, and the run without a
// window (in this process, with the program's own back ends for it).

#include "PdfOutput.h"
#include "PrintRig.h"
#include "app/Application.h"
#include "app/BatchRun.h"
#include "app/CommandLine.h"
#include "backends/console/ConsoleDesktop.h"
#include "backends/console/ConsoleDialogs.h"
#include "backends/console/ConsoleProgress.h"
#include "backends/office/Fixtures.h"
#include "backends/office/OfficeTestRun.h"
#include "backends/office/workbooks/OfficeWorkbookReader.h"
#include "backends/pdf/QpdfJoiner.h"
#include "backends/pdf/QpdfSplitter.h"
#include "core/printing/run/OfficeLanes.h"
#include "support/PdfPages.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

using namespace vorvel;
using namespace vorvel::test;

namespace {

// Queue that the two printing tests need; needPrinter skips the test when the print system has no
// queue by this name.
const QString kPrinter = QStringLiteral("证书打印机");

QString certificateFodt()
{
    // A flat ODF text document whose second paragraph holds bar-delimited placeholders, one of
    // them in fullwidth bars and digits; SetUp writes it to a .fodt file and turns it into the
    // .doc template.
    return QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "office:version=\"1.2\" office:mimetype=\"application/vnd.oasis.opendocument.text\">"
        "<office:body><office:text>"
        "<text:p>奖状</text:p><text:p>|1| 的 |2| 同学荣获 ｜３｜。</text:p>"
        "</office:text></office:body></office:document>");
}

// cups-pdf names its files after the job: "...-job_<id>.pdf". Job ids count
// up in the order the jobs reached the print system.
QStringList inJobOrder(QStringList pdfs)
{
    // A path with no "job_<digits>" part captures nothing, and toInt gives 0, so such files sort
    // first. Ids compare as numbers: "job_9" (9) comes before "job_12" (12), though as text "12" <
    // "9".
    const auto job = [](const QString& path) {
        return QRegularExpression(QStringLiteral("job_(\\d+)")).match(path).captured(1).toInt();
    };
    std::sort(pdfs.begin(), pdfs.end(), [&](const QString& a, const QString& b) { return job(a) < job(b); });
    return pdfs;
}

// Each test gets a fresh temporary program folder. The process id in tag goes into every mark and
// name, so this run's PDFs and copies can be told apart from others on the shared queue.
struct LargeRunTest : ::testing::Test {
    OfficeTestRun& office = OfficeTestRun::instance();
    QTemporaryDir programFolder;
    QString templatePath;
    QString tag = QString::number(::getpid());
    // TearDown deletes these files unless VORVEL_KEEP_PDFS is set and non-empty.
    QStringList printed;  // cups-pdf files to remove

    void SetUp() override
    {
        // The lambda makes the template at the path it is given: it writes the .fodt beside that
        // path and then converts it to .doc there.
        templatePath = office.fixture(QStringLiteral("large-run-certificate.doc"), [](const QString& path) {
            const QString fodt = path + QStringLiteral(".fodt");
            writeText(fodt, certificateFodt());
            OfficeTestRun::convertToDoc(fodt, path);
        });
    }
    void TearDown() override
    {
        if (qEnvironmentVariableIsEmpty("VORVEL_KEEP_PDFS"))
            for (const QString& pdf : printed)
                QFile::remove(pdf);
    }
    void needPrinter()
    {
        // Called first in the tests that print to kPrinter; the export test needs no queue.
        if (!hasQueue(kPrinter))
            GTEST_SKIP() << "no queue 证书打印机: run scripts/start-cups.sh first";
    }

    // Column 1 carries a Latin mark of the record's own, which pdftotext reads
    // from any PDF, the printer's included.
    QString mark(int record) const { return QStringLiteral("R%1x%2").arg(record).arg(tag); }
    // The name also names each record's PDF and its .doc copy, so it carries the tag too.
    QString name(int record) const { return QStringLiteral("学生%1-%2").arg(record).arg(tag); }
    QString rosterText(int count) const
    {
        QString text;
        // Rows are tab-separated and CRLF-ended. For example, count 2 with tag 123 gives
        // "R1x123\t学生1-123\t一等奖\r\n" followed by the same for record 2.
        for (int i = 1; i <= count; ++i)
            text += QStringLiteral("%1\t%2\t一等奖\r\n").arg(mark(i), name(i));
        return text;
    }
    // The marks of the records the PDFs hold, in the PDFs' order.
    QStringList marksIn(const QStringList& pdfs) const
    {
        QStringList marks;
        for (const QString& pdf : pdfs)
            marks.append(QRegularExpression(QStringLiteral("R\\d+x") + tag).match(pdfText(pdf)).captured(0));
        return marks;
    }
    // Builds the expected marks in the order the records are given, for comparison with marksIn.
    QStringList marks(const QList<int>& records) const
    {
        QStringList list;
        for (int record : records)
            list.append(mark(record));
        return list;
    }
};

}  // namespace

TEST_F(LargeRunTest, ExportOfFiveRecordsGivesFivePdfsAndAMergedOneInRecordOrder)
{
    PrintRig rig(programFolder.path(), office.settings());
    platform::QpdfJoiner joiner;
    // With a joiner set, the export also writes one merged PDF besides the per-record ones.
    rig.commands.setPdfJoiner(&joiner);
    rig.useTemplate(templatePath, QString());
    rig.setRoster(rosterText(5));
    const QString out = programFolder.filePath(QStringLiteral("证书PDF"));
    // The fake dialogs answer the folder prompt with out and the one yes/no question with true.
    rig.dialogs.folderAnswers = {out};
    rig.dialogs.answers = {true};
    rig.range.setFirstText(QStringLiteral("1"));
    rig.range.setLastText(QStringLiteral("5"));
    rig.commands.exportRange();
    EXPECT_TRUE(rig.dialogs.messages.isEmpty()) << rig.dialogs.messages.join(u'\n').toStdString();

    QStringList pdfs;
    for (int i = 1; i <= 5; ++i) {
        // Each record's PDF is named after the record's name, so the list is built in record order
        // and marksIn can check that each file holds its own record.
        pdfs.append(out + u'/' + name(i) + QStringLiteral(".pdf"));
        EXPECT_EQ(pdfPageCount(pdfs.last()), 1) << pdfs.last().toStdString();
        // Exporting also leaves a .doc copy of the filled template per record under 打印记录 in the
        // program folder.
        EXPECT_TRUE(QFile::exists(programFolder.filePath(QStringLiteral("打印记录/") + name(i) + QStringLiteral(".doc"))));
    }
    EXPECT_EQ(marksIn(pdfs), marks({1, 2, 3, 4, 5}));
    // The merged file is named after the template's base name.
    const QString merged = out + QStringLiteral("/large-run-certificate-合并.pdf");
    ASSERT_EQ(pdfPageCount(merged), 5);
    for (int page = 1; page <= 5; ++page)
        EXPECT_TRUE(pdfPageText(merged, page).contains(mark(page))) << page;
    // Exactly six files: the five record PDFs and the merged one, with nothing else left in the
    // folder.
    EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), 6);
}

TEST_F(LargeRunTest, TwoOfficesPrintTwentyRecordsWhoseJobsArriveInRecordOrder)
{
    needPrinter();
    PrintRig rig(programFolder.path(), office.settings());
    QList<office::OfficeDocumentEngine*> extra;
    // Lane 0 is the rig's own office and producer. The factory builds one more engine per extra
    // lane, up to 2 lanes in all, and records a raw pointer in extra. The unique_ptr hands the
    // engine to lanes, so the pointers stay valid only while lanes lives.
    OfficeLanes lanes(
        {&rig.office, &rig.producer},
        [&](int lane) {
            auto engine = std::make_unique<office::OfficeDocumentEngine>(office.laneSettings(lane));
            extra.append(engine.get());
            return engine;
        },
        2);
    rig.commands.setLanes(&lanes);
    rig.useTemplate(templatePath, kPrinter);
    rig.setRoster(rosterText(20));
    rig.range.setFirstText(QStringLiteral("1"));
    rig.range.setLastText(QStringLiteral("20"));
    // Start is taken a second back so that jobs landing in the same second as the call are still
    // found by pdfsSince.
    const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
    rig.commands.printRange();
    EXPECT_TRUE(rig.dialogs.messages.isEmpty()) << rig.dialogs.messages.join(u'\n').toStdString();
    // The PDFs are sorted by job id, so the comparison below checks the order in which the jobs
    // reached the print system, not file-name order.
    printed = inJobOrder(pdfsSince(kPrinter, start, 20, 300000));

    QList<int> all;
    for (int i = 1; i <= 20; ++i)
        all.append(i);
    // Only this run's jobs: another program may print on the queue too.
    QStringList ours = marksIn(printed);
    // Drops PDFs with no mark of this run, such as jobs another program sent to the same queue.
    ours.removeAll(QString());
    EXPECT_EQ(ours, marks(all));
    // The factory was called exactly once, so exactly one extra office took part.
    ASSERT_EQ(extra.size(), 1);
    const auto first = rig.engine.diagnostics();
    const auto second = extra.front()->diagnostics();
    // A lane that loaded or reused at least one document took part in the run.
    EXPECT_GT(first.documentsLoaded + first.documentsReused, 0);
    EXPECT_GT(second.documentsLoaded + second.documentsReused, 0) << "the second office printed too";
}

namespace {

// The program as `vorvel print|export` builds it, on this test's offices,
// with its messages and progress going to a file instead of standard error.
struct BatchProgram {
    // Dialog and progress output goes to this temporary file, and said reads it back.
    std::FILE* err = std::tmpfile();
    std::unique_ptr<Application> app;

    BatchProgram(const QString& programFolder, OfficeTestRun& office)
    {
        const office::OfficeSettings settings = office.settings();
        // The lane factory captures office by reference, so OfficeTestRun must outlive app; its
        // instance() reference is shared by the whole test run.
        Backends backends{
            std::make_shared<platform::ConsoleDialogs>(err),
            std::make_shared<platform::NoClipboard>(),
            std::make_shared<platform::NoShell>(),
            std::make_shared<platform::CupsPrinters>(),
            std::make_shared<platform::CupsPrinters>(),
            std::make_shared<platform::ConsoleProgress>(err, false),
            std::make_shared<office::OfficeDocumentEngine>(settings),
            std::make_shared<office::OfficeWorkbookReader>(settings),
            nullptr,
            std::make_shared<platform::QpdfJoiner>(),
            [&office](int lane) { return std::make_unique<office::OfficeDocumentEngine>(office.laneSettings(lane)); }};
        backends.pdfSplitter = std::make_shared<platform::QpdfSplitter>();
        app = std::make_unique<Application>(programFolder, std::move(backends));
    }
    ~BatchProgram()
    {
        // The application goes first, because its console backends still hold err; the file is
        // closed only afterwards.
        app.reset();
        std::fclose(err);
    }
    int run(const QStringList& arguments)
    {
        // The program name is put in front to stand where argv[0] would be.
        const auto parsed = readCommandLine(QStringList{QStringLiteral("vorvel")} + arguments, {});
        EXPECT_TRUE(parsed) << parsed.error().toStdString();
        // A command line that fails to parse has already failed the test through EXPECT_TRUE, and
        // run returns -1.
        return parsed ? runBatch(*app, parsed->batch) : -1;
    }
    QString said() { return streamText(err); }
};

}  // namespace

TEST_F(LargeRunTest, TheCommandLinePrintsThreeChosenRecordsAndSaysWhichCopyCouldNotBeWritten)
{
    needPrinter();
    const QString roster = programFolder.filePath(QStringLiteral("名册.csv"));
    // CSV with a header line and six records; "--rows 2,4-5" below picks records 2, 4 and 5.
    QString csv = QStringLiteral("班级,姓名,奖项\n");
    for (int i = 1; i <= 6; ++i)
        csv += QStringLiteral("%1,%2,一等奖\n").arg(mark(i), name(i));
    writeText(roster, csv);
    const QStringList arguments = {QStringLiteral("print"),
                                   QStringLiteral("--roster"),
                                   roster,
                                   QStringLiteral("--template"),
                                   templatePath,
                                   QStringLiteral("--rows"),
                                   QStringLiteral("2,4-5"),
                                   QStringLiteral("--printer"),
                                   kPrinter};
    {
        // The block scope ends this program, and its office backends, before the second run builds
        // a new one.
        BatchProgram program(programFolder.path(), office);
        const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
        EXPECT_EQ(program.run(arguments), 0) << program.said().toStdString();
        printed = inJobOrder(pdfsSince(kPrinter, start, 3));
        QStringList ours = marksIn(printed);
        ours.removeAll(QString());
        EXPECT_EQ(ours, marks({2, 4, 5}));
        const QString said = program.said();
        // Progress numbers the chosen records: record 2 is the first of three.
        EXPECT_TRUE(said.contains(QStringLiteral("[1/3] ") + name(2))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("共 3 条记录，全部完成。")));
    }
    {
        // A folder stands where record 4's copy would be written.
        QFile::remove(programFolder.filePath(QStringLiteral("打印记录/") + name(4) + QStringLiteral(".doc")));
        // Writing the copy for record 4 fails because a directory now has that file's name.
        QDir().mkpath(programFolder.filePath(QStringLiteral("打印记录/") + name(4) + QStringLiteral(".doc")));
        BatchProgram program(programFolder.path(), office);
        const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
        // Exit code 1 when at least one chosen record was not finished.
        EXPECT_EQ(program.run(arguments), 1);
        const QString said = program.said();
        EXPECT_TRUE(said.contains(QStringLiteral("第4条 %1：无法写入模板副本").arg(name(4)))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("共 3 条记录，1 条没有完成。")));
        // The files found since start can include the first block's PDFs, so those already in
        // printed are taken out, and the rest are added to printed for TearDown.
        QStringList second = inJobOrder(pdfsSince(kPrinter, start, int(printed.size()) + 2));
        second.removeIf([&](const QString& pdf) { return printed.contains(pdf); });
        printed += second;
        QStringList ours = marksIn(second);
        ours.removeAll(QString());
        EXPECT_EQ(ours, marks({2, 5}));
    }
}
