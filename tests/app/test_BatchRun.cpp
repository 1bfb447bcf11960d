// A run without a window over fakes of the platform: the same commands as
// the window's, the operator's messages as lines, and the exit status.

#include "app/Application.h"
#include "app/BatchRun.h"
#include "app/CommandLine.h"
#include "fakes/FakeClipboard.h"
#include "fakes/FakeDialogs.h"
#include "fakes/FakeDocumentEngine.h"
#include "fakes/FakePdfJoiner.h"
#include "fakes/FakePrinters.h"
#include "fakes/FakeProgress.h"
#include "fakes/FakeShell.h"
#include "fakes/FakeWorkbookReader.h"
#include "core/platform/PrivateFolder.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

using namespace vorvel;
using namespace vorvel::test;

namespace {

// Each test gets a fresh temporary program folder, a new set of fakes and an Application built
// over them. The fakes are held by shared_ptr so the test can read back what the run left in them:
// dialogs->messages, printers->jobs and current, progress->steps, and engine->calls.
struct BatchRunTest : ::testing::Test {
    TempProgramFolder folder;
    std::shared_ptr<FakeDialogs> dialogs = std::make_shared<FakeDialogs>();
    std::shared_ptr<FakePrinters> printers = std::make_shared<FakePrinters>();
    std::shared_ptr<FakeProgress> progress = std::make_shared<FakeProgress>();
    std::shared_ptr<FakeWorkbookReader> workbooks = std::make_shared<FakeWorkbookReader>();
    std::shared_ptr<FakeDocumentEngine> engine = std::make_shared<FakeDocumentEngine>();
    // Built last in the constructor, after the template file, the roster file and the fake
    // workbook are in place.
    std::unique_ptr<Application> app;

    BatchRunTest()
    {
        // Two printers are installed and the first is current, so a run that names the second can
        // be checked to set the current printer back to the first afterwards.
        printers->installed = {QStringLiteral("办公室"), QStringLiteral("证书打印机")};
        printers->current = QStringLiteral("办公室");
        // The fake engine fills |n| with column n of the record, so this template turns record 2's
        // row {"R2", "乙"} into the job text "R2:乙".
        folder.writeBytes(QStringLiteral("奖状.doc"), "|1|:|2|");
        // A workbook of five records; the reader is a fake, the file must exist.
        folder.writeBytes(QStringLiteral("名册.xlsx"), "xlsx");
        // The header row comes first, so sheet.size() is 1 when the first name is appended. That
        // gives 甲 "R1" up to 戊 "R5", and each record's first column names its record number.
        platform::SheetTexts sheet{{QStringLiteral("班级"), QStringLiteral("姓名")}};
        for (const char16_t* name : {u"甲", u"乙", u"丙", u"丁", u"戊"})
            sheet.append({QStringLiteral("R%1").arg(sheet.size()), QString::fromUtf16(name)});
        // Keyed by the same path roster() returns, so the fake answers only for the file named on
        // the command line.
        workbooks->workbooks[roster()] = {FakeWorkbookReader::textCells(sheet)};
        // The same FakePrinters object fills two of the Backends slots, so printing jobs and
        // printer switches are both recorded on printers.
        app = std::make_unique<Application>(
            folder.path(), Backends{dialogs, std::make_shared<FakeClipboard>(), std::make_shared<FakeShell>(), printers, printers,
                                    progress, engine, workbooks, nullptr, std::make_shared<FakePdfJoiner>()});
    }
    QString roster() const { return folder.file(QStringLiteral("名册.xlsx")); }
    QString templatePath() const { return folder.file(QStringLiteral("奖状.doc")); }

    // Splits on single spaces and puts "vorvel" in front as the program name, so no path given
    // here may contain a space. The environment is empty, so VORVEL_PROGRAM_FOLDER never changes
    // the folder. A line that fails to parse is reported and returns -1, which matches no expected
    // status.
    int run(const QString& line)
    {
        const auto parsed = readCommandLine(QStringList{QStringLiteral("vorvel")} + line.split(u' ', Qt::SkipEmptyParts), {});
        EXPECT_TRUE(parsed) << parsed.error().toStdString();
        return parsed ? runBatch(*app, parsed->batch) : -1;
    }
    // All messages of the run are joined, so contains() finds a phrase in any of them and the
    // failure output shows them all.
    QString told() const { return dialogs->messages.join(u'\n'); }
};

}  // namespace

// "--rows 2,4-5" picks records 2, 4 and 5, giving the jobs R2:乙, R4:丁 and R5:戊. Progress counts 1
// to 3 by position in the run, not by record number.
TEST_F(BatchRunTest, PrintsTheChosenRecordsOnTheNamedPrinter)
{
    // A set.ini that names another template, in CRLF lines, is compared byte for byte at the end:
    // a command-line template must not be written into the window's settings.
    const QByteArray settingsBefore = "[模板]\r\n路径=/elsewhere/other.doc\r\n";
    folder.writeBytes(QStringLiteral("set.ini"), settingsBefore);
    EXPECT_EQ(
        run(QStringLiteral("print --roster %1 --template %2 --rows 2,4-5 --printer 证书打印机").arg(roster(), templatePath())), 0)
        << told().toStdString();
    EXPECT_EQ(printers->jobTexts(), (QStringList{QStringLiteral("R2:乙"), QStringLiteral("R4:丁"), QStringLiteral("R5:戊")}));
    EXPECT_EQ(printers->jobs.front().printer, QStringLiteral("证书打印机"));
    // The named printer is only switched to for the run; the one that was current before must be
    // current again afterwards.
    EXPECT_EQ(printers->current, QStringLiteral("办公室")) << "the default printer is back";
    EXPECT_TRUE(dialogs->messages.last().contains(QStringLiteral("共 3 条记录，全部完成")));
    EXPECT_EQ(progress->steps, (QStringList{QStringLiteral("1:乙"), QStringLiteral("2:丁"), QStringLiteral("3:戊")}));
    EXPECT_EQ(folder.readBytes(QStringLiteral("set.ini")), settingsBefore) << "the window's template stays";
}

TEST_F(BatchRunTest, ARecordWhoseCopyCannotBeWrittenIsNamedAndTheRunEndsWithOne)
{
    // A folder stands where 丙's copy would go.
    QDir().mkpath(folder.file(QStringLiteral("打印记录/丙.doc")));
    EXPECT_EQ(run(QStringLiteral("print --roster %1 --template %2 --printer 证书打印机").arg(roster(), templatePath())), 1);
    EXPECT_TRUE(told().contains(QStringLiteral("第3条 丙：无法写入模板副本"))) << told().toStdString();
    EXPECT_TRUE(told().contains(QStringLiteral("共 5 条记录，1 条没有完成")));
    // 5 records minus the failed 丙 leaves 4 jobs.
    EXPECT_EQ(printers->jobs.size(), 4);
    // The failure is also written to vorvel.log in the program folder, not only shown as a
    // message.
    QFile log(folder.file(QStringLiteral("vorvel.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral("第3条 丙")));
}

// The command line has no --template, so the template comes from set.ini (section 模板, key 路径). The
// merged PDF sits inside the --out folder next to the records' PDFs.
TEST_F(BatchRunTest, ExportsWithTheTemplateAndFoldersOfSetIni)
{
    SettingsFile(folder.path()).write(QStringLiteral("模板"), QStringLiteral("路径"), templatePath());
    const QString out = folder.file(QStringLiteral("pdf"));
    EXPECT_EQ(run(QStringLiteral("export --roster %1 --rows 1-2 --out %2 --merged %2/all.pdf").arg(roster(), out)), 0)
        << told().toStdString();
    EXPECT_EQ(QDir(out).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("all.pdf"), QStringLiteral("乙.pdf"), QStringLiteral("甲.pdf")}));
    // An export never switches printers, so printers->switches stays empty.
    EXPECT_TRUE(printers->switches.isEmpty()) << "an export needs no printer";
    // Exporting still writes each record's template copy under 打印记录.
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("打印记录/甲.doc"))));
}

// Each line is refused with status 2 before the engine opens any document. The refused lines are:
// rows past the roster's five records, a row that is not a number, an unknown printer, no template
// at all (set.ini is empty here), a template or roster that is not there, and a merged PDF named
// like record 1's PDF.
TEST_F(BatchRunTest, ArgumentsThatCannotWorkEndWithTwoBeforeAnyRecord)
{
    const QString base = QStringLiteral("print --roster %1 --template %2").arg(roster(), templatePath());
    const struct {
        QString line;
        const char16_t* told;
    } cases[] = {
        {base + QStringLiteral(" --rows 4-9"), u"名册有 5 条记录"},
        {base + QStringLiteral(" --rows 1,x"), u"“x”"},
        {base + QStringLiteral(" --printer 无此打印机"), u"没有名为“无此打印机”的打印机"},
        {QStringLiteral("print --roster %1").arg(roster()), u"没有模板"},
        {QStringLiteral("print --roster %1 --template %2").arg(roster(), folder.file(QStringLiteral("无.doc"))),
         u"模板文件不存在"},
        {QStringLiteral("print --template %1 --roster %2").arg(templatePath(), folder.file(QStringLiteral("无.xlsx"))),
         u"名册文件不存在"},
        {QStringLiteral("export --roster %1 --template %2 --out %3 --merged %3/甲.pdf")
             .arg(roster(), templatePath(), folder.file(QStringLiteral("pdf"))),
         u"第1条记录的PDF同名"},
    };
    // Messages and engine calls are cleared for each case, so every check sees only the run of
    // that case.
    for (const auto& c : cases) {
        dialogs->messages.clear();
        engine->calls.clear();
        EXPECT_EQ(run(c.line), 2) << c.line.toStdString();
        EXPECT_TRUE(told().contains(QString::fromUtf16(c.told))) << c.line.toStdString() << "\n" << told().toStdString();
        EXPECT_FALSE(engine->operations().contains(QStringLiteral("openDocument"))) << "no record was merged";
    }
    // Not one case reached printing.
    EXPECT_TRUE(printers->jobs.isEmpty());

    // The fake reader now fails openWorkbook, and the reader's own text "damaged" must reach the
    // operator.
    workbooks->failures[QStringLiteral("openWorkbook")] = QStringLiteral("damaged");
    dialogs->messages.clear();
    EXPECT_EQ(run(base), 2);
    EXPECT_TRUE(told().contains(QStringLiteral("damaged")));
}

// A title row stands above the column names. The run finds the names on row 2 and reports that
// row.
TEST_F(BatchRunTest, AWorkbookWithATitleIsReadFromTheRowOfItsColumnNames)
{
    platform::SheetTexts sheet{{QStringLiteral("2025年秋季运动会获奖名单"), QString()},
                               {QStringLiteral("班级"), QStringLiteral("姓名")}};
    for (const char16_t* name : {u"甲", u"乙"})
        sheet.append({QStringLiteral("R%1").arg(sheet.size() - 1), QString::fromUtf16(name)});
    workbooks->workbooks[roster()] = {FakeWorkbookReader::textCells(sheet)};
    const QString base = QStringLiteral("print --roster %1 --template %2 --printer 证书打印机").arg(roster(), templatePath());

    EXPECT_EQ(run(base), 0) << told().toStdString();
    EXPECT_TRUE(told().contains(QStringLiteral("名册的列名在第 2 行：班级、姓名"))) << told().toStdString();
    EXPECT_EQ(printers->jobTexts(), (QStringList{QStringLiteral("R1:甲"), QStringLiteral("R2:乙")}));
    // The job is titled with the copy's file name, which is the record's name plus .doc.
    EXPECT_EQ(printers->jobs.front().title, QStringLiteral("甲.doc"));

    // The title as the header leaves one column: |2| has none, and nothing is printed.
    dialogs->messages.clear();
    // With --header-row 1 the title row is taken as the header. It has only one column name, so
    // |2| has nothing to map to.
    EXPECT_EQ(run(base + QStringLiteral(" --header-row 1")), 2);
    EXPECT_TRUE(told().contains(QStringLiteral("名册只有一列"))) << told().toStdString();
    EXPECT_TRUE(told().contains(QStringLiteral("模板中的 |2| 在名册中没有对应的列"))) << told().toStdString();
    // Still the 2 jobs from the first run; the refused run added none.
    EXPECT_EQ(printers->jobs.size(), 2);
}

// The template now uses |3| while the roster has 2 columns. The run is refused with status 2, the
// message is given in Chinese and in English, and the option that allows it is named.
TEST_F(BatchRunTest, PlaceholdersWithoutAColumnRefuseTheRunUnlessAllowed)
{
    folder.writeBytes(QStringLiteral("奖状.doc"), "|1|:|2|:|3|");
    const QString base = QStringLiteral("print --roster %1 --template %2 --printer 证书打印机").arg(roster(), templatePath());
    EXPECT_EQ(run(base), 2);
    EXPECT_TRUE(told().contains(QStringLiteral("模板中的 |3| 在名册中没有对应的列"))) << told().toStdString();
    EXPECT_TRUE(told().contains(QStringLiteral("no column for (it has 2): |3|"))) << told().toStdString();
    EXPECT_TRUE(told().contains(QStringLiteral("--allow-missing-columns")));
    EXPECT_TRUE(printers->jobs.isEmpty());

    dialogs->messages.clear();
    // With the option the run goes on. The unmatched |3| is left as literal text in the job, and
    // the warning is still given.
    EXPECT_EQ(run(base + QStringLiteral(" --rows 1 --allow-missing-columns")), 0) << told().toStdString();
    EXPECT_EQ(printers->jobTexts(), QStringList{QStringLiteral("R1:甲:|3|")});
    EXPECT_TRUE(told().contains(QStringLiteral("模板中的 |3| 在名册中没有对应的列"))) << "still said";
}

// A template with no |n| at all is refused for print and for export alike. The export's --out
// folder 新/pdf is not created before the refusal.
TEST_F(BatchRunTest, ATemplateWithoutPlaceholdersIsRefusedUnlessAllowed)
{
    folder.writeBytes(QStringLiteral("奖状.doc"), "优秀学生");
    const QString out = folder.file(QStringLiteral("新/pdf"));
    const QStringList lines = {
        QStringLiteral("print --roster %1 --template %2 --printer 证书打印机").arg(roster(), templatePath()),
        QStringLiteral("export --roster %1 --template %2 --out %3").arg(roster(), templatePath(), out)};
    for (const QString& line : lines) {
        dialogs->messages.clear();
        EXPECT_EQ(run(line), 2) << line.toStdString();
        EXPECT_TRUE(told().contains(QStringLiteral("模板中没有任何占位符"))) << told().toStdString();
        EXPECT_TRUE(told().contains(QStringLiteral("--allow-no-placeholders")));
        EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("新")))) << "no folder is left behind";
    }
    EXPECT_TRUE(printers->jobs.isEmpty());

    // With --allow-no-placeholders each record prints the template text unchanged. A batch run
    // never asks a question, so dialogs->questions stays empty.
    EXPECT_EQ(run(lines.front() + QStringLiteral(" --rows 1-2 --allow-no-placeholders")), 0) << told().toStdString();
    EXPECT_EQ(printers->jobTexts(), (QStringList{QStringLiteral("优秀学生"), QStringLiteral("优秀学生")}));
    EXPECT_TRUE(dialogs->questions.isEmpty());
    EXPECT_EQ(run(lines.back() + QStringLiteral(" --allow-no-placeholders")), 0) << told().toStdString();
    // The export of all five records writes five PDFs into the folder that the earlier refusals
    // did not make.
    EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), 5);
}

// Each wrong input gets its own message: a folder given as template or roster, an empty template,
// and an empty roster. None of the messages mentions 表格, since a batch run has no grid to point
// at.
TEST_F(BatchRunTest, TheCommandLineSaysWhatItFoundInPlainWords)
{
    QDir().mkpath(folder.file(QStringLiteral("文件夹.doc")));
    QDir().mkpath(folder.file(QStringLiteral("文件夹.xlsx")));
    folder.writeBytes(QStringLiteral("空.doc"), "");
    folder.writeBytes(QStringLiteral("空.xlsx"), "");
    const struct {
        QString line;
        const char16_t* told;
    } refused[] = {
        {QStringLiteral("print --roster %1 --template %2").arg(roster(), folder.file(QStringLiteral("文件夹.doc"))),
         u"模板是一个文件夹，不是文件"},
        {QStringLiteral("print --roster %1 --template %2").arg(folder.file(QStringLiteral("文件夹.xlsx")), templatePath()),
         u"名册是一个文件夹，不是文件"},
        {QStringLiteral("print --roster %1 --template %2").arg(roster(), folder.file(QStringLiteral("空.doc"))),
         u"模板文件是空的（0 字节）"},
        {QStringLiteral("print --roster %1 --template %2").arg(folder.file(QStringLiteral("空.xlsx")), templatePath()),
         u"Cannot read the roster"},
    };
    // Each refused line must end with status 2 and give its own message, checked on a cleared
    // message list.
    for (const auto& c : refused) {
        dialogs->messages.clear();
        EXPECT_EQ(run(c.line), 2) << c.line.toStdString();
        EXPECT_TRUE(told().contains(QString::fromUtf16(c.told))) << told().toStdString();
        EXPECT_FALSE(told().contains(QStringLiteral("表格"))) << "there is no grid: " << told().toStdString();
    }

    // A template the office refuses at the run's start leaves no --out folder.
    const QString out = folder.file(QStringLiteral("pdf"));
    // The engine is made to fail openDocument. That refusal comes at the start of the run, and the
    // --out folder must not be left behind.
    engine->failCall(QStringLiteral("openDocument"), 2);
    dialogs->messages.clear();
    EXPECT_EQ(run(QStringLiteral("export --roster %1 --template %2 --out %3").arg(roster(), templatePath(), out)), 2);
    EXPECT_TRUE(told().contains(QStringLiteral("模板不能用来打印"))) << told().toStdString();
    EXPECT_FALSE(QFileInfo::exists(out));

    // A print run says where it printed.
    dialogs->messages.clear();
    // A single-record print whose last message names the printer in both languages.
    EXPECT_EQ(run(QStringLiteral("print --roster %1 --template %2 --rows 1 --printer 证书打印机").arg(roster(), templatePath())),
              0);
    EXPECT_TRUE(dialogs->messages.last().contains(QStringLiteral("打印机：证书打印机\nPrinter: 证书打印机")))
        << told().toStdString();
}

// Links and ".." must not let the merged PDF land on an input file or on a record's PDF. Every
// case ends with 2, opens no document, leaves both inputs byte for byte as they were, and writes
// nothing into real.
TEST_F(BatchRunTest, AMergedPdfThatWouldBeAnInputOrARecordsPdfUnderAnyNameIsRefusedAndNothingIsWritten)
{
    const QString real = folder.file(QStringLiteral("real"));
    QDir().mkpath(real);
    // "link" is a symbolic link to the folder real, so "--out link" and "real/甲.pdf" name the same
    // place.
    QFile::link(real, folder.file(QStringLiteral("link")));
    // A .pdf-named link whose target is the template.
    QFile::link(templatePath(), folder.file(QStringLiteral("模板链接.pdf")));
    // A link to real/甲.pdf, which does not exist yet; it must still be seen as record 1's PDF.
    QFile::link(folder.file(QStringLiteral("real/甲.pdf")), folder.file(QStringLiteral("甲的链接.pdf")));
    const QString start = QStringLiteral("export --roster %1 --template %2 ").arg(roster(), templatePath());
    const struct {
        const char* name;
        QString arguments;
        const char16_t* told;
    } cases[] = {
        {"the template itself", QStringLiteral("--out %1 --merged %2").arg(real, templatePath()), u"就是本次要读取的文件"},
        {"the template through a link",
         QStringLiteral("--out %1 --merged %2").arg(real, folder.file(QStringLiteral("模板链接.pdf"))), u"就是本次要读取的文件"},
        {"the roster through ..", QStringLiteral("--out %1 --merged %1/../名册.xlsx").arg(real), u"就是本次要读取的文件"},
        {"a record's PDF through a linked --out",
         QStringLiteral("--out %1 --merged %2/甲.pdf").arg(folder.file(QStringLiteral("link")), real), u"第1条记录的PDF同名"},
        {"a record's PDF through a link to it",
         QStringLiteral("--out %1 --merged %2").arg(real, folder.file(QStringLiteral("甲的链接.pdf"))), u"第1条记录的PDF同名"},
    };
    // Read once so each case can check that the template was not overwritten.
    const QByteArray templateBytes = folder.readBytes(QStringLiteral("奖状.doc"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs->messages.clear();
        engine->calls.clear();
        EXPECT_EQ(run(start + c.arguments), 2) << told().toStdString();
        EXPECT_TRUE(told().contains(QString::fromUtf16(c.told))) << told().toStdString();
        EXPECT_FALSE(engine->operations().contains(QStringLiteral("openDocument"))) << "no record was merged";
        EXPECT_EQ(folder.readBytes(QStringLiteral("奖状.doc")), templateBytes);
        EXPECT_EQ(folder.readBytes(QStringLiteral("名册.xlsx")), "xlsx");
        EXPECT_TRUE(QDir(real).isEmpty());
    }
}

// Files and folders the program creates must have no group or other permissions, while a PDF the
// user already had keeps its mode when it is overwritten.
TEST_F(BatchRunTest, WhatTheProgramMakesIsItsAccountsAloneAndAFileTheUserMadeKeepsItsMode)
{
    const QString out = folder.file(QStringLiteral("pdf"));
    QDir().mkpath(out);
    folder.writeBytes(QStringLiteral("pdf/乙.pdf"), "the user's");
    // The user's file gets read access for group and other, so the check at the end can see
    // whether those bits were kept.
    QFile::setPermissions(folder.file(QStringLiteral("pdf/乙.pdf")), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                                                         QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther);
    // Sets the private umask and returns the one before, which ::umask(before) puts back once both
    // runs are done.
    const mode_t before = platform::usePrivateFileModes();
    // Making record 3 fail forces vorvel.log to be written, so the log's mode can be checked too.
    QDir().mkpath(folder.file(QStringLiteral("打印记录/丙.doc")));  // one record fails: the log is written
    const int status = run(
        QStringLiteral("export --roster %1 --template %2 --out %3/new --merged %3/all.pdf").arg(roster(), templatePath(), out));
    folder.writeBytes(QStringLiteral("pdf/乙.pdf"), "the user's");
    // The second run writes record 2's PDF straight into the user's folder, onto the user's 乙.pdf.
    const int statusIntoTheUsersFolder =
        run(QStringLiteral("export --roster %1 --template %2 --rows 2 --out %3").arg(roster(), templatePath(), out));
    ::umask(before);
    // Status 1 comes from 丙's failure in the first run.
    EXPECT_EQ(status, 1) << told().toStdString();
    EXPECT_EQ(statusIntoTheUsersFolder, 0) << told().toStdString();
    // 0x0077 covers all of Qt's group and other permission flags, so 0 means owner-only access.
    const auto others = [](const QString& path) { return QFileInfo(path).permissions() & 0x0077; };
    for (const char* made : {"打印记录", "打印记录/甲.doc", "pdf/new", "pdf/new/甲.pdf", "pdf/all.pdf", "vorvel.log"}) {
        const QString path = folder.file(QString::fromUtf8(made));
        ASSERT_TRUE(QFileInfo::exists(path)) << made;
        EXPECT_EQ(others(path), 0) << made;
    }
    // Only ReadGroup and ReadOther, as they were set at the start; nothing was removed and nothing
    // added.
    EXPECT_EQ(others(folder.file(QStringLiteral("pdf/乙.pdf"))), QFile::ReadGroup | QFile::ReadOther) << "the user's mode stays";
    // The user's mode was kept, yet the content was still replaced.
    EXPECT_NE(folder.readBytes(QStringLiteral("pdf/乙.pdf")), "the user's") << "and the certificate is in it";
}
