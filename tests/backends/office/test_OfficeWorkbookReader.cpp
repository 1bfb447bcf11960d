#include "support/ResultChecks.h"
#include "Fixtures.h"
#include "OfficeProbe.h"
#include "OfficeTestRun.h"
#include "WorkbookFixtures.h"
#include "backends/office/connection/OfficeProcess.h"
#include "backends/office/documents/OfficeDocumentEngine.h"
#include "backends/office/workbooks/OfficeWorkbookReader.h"
#include "core/platform/CellAddress.h"
#include "core/roster/CellText.h"
#include "core/roster/ExcelRosterImporter.h"
#include "core/roster/PrintRange.h"
#include "core/roster/RosterGrid.h"
#include "core/roster/RosterModel.h"
#include "core/settings/AnsiText.h"
#include "core/settings/SettingsFile.h"
#include "core/worker/OfficeThread.h"
#include "fakes/FakeClipboard.h"
#include "fakes/FakeDialogs.h"
#include "fakes/FakeProgress.h"
#include "fakes/FakeTicker.h"
#include "support/RosterCells.h"
#include "support/TempProgramFolder.h"

#include <QElapsedTimer>
#include <QThread>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace vorvel;
using office::OfficeWorkbookReader;
using platform::SheetTexts;
using test::OfficeTestRun;
using test::reported;
using test::succeeded;
using test::texts;

namespace {

// The grid as an import shows a sheet: each header with its placeholder.
QList<QStringList> withPlaceholders(QList<QStringList> grid)
{
    for (qsizetype column = 1; !grid.isEmpty() && column < grid.front().size(); ++column)
        grid.front()[column] += QStringLiteral("|%1|").arg(column);
    return grid;
}

// Processes whose command line names the pipe: the office and its launcher.
QList<qint64> processesOnPipe(const QString& pipeName)
{
    QList<qint64> found;
    const QByteArray needle = "pipe,name=" + pipeName.toUtf8() + ';';
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (numeric && office::process::isRunning(pid) && cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(needle))
            found.append(pid);
    }
    return found;
}

qint64 parentOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    return text.mid(text.lastIndexOf(')') + 2).split(' ').value(1).toLongLong();
}

class WorkbookReaderTest : public ::testing::Test {
protected:
    std::unique_ptr<OfficeWorkbookReader> makeReader() { return std::make_unique<OfficeWorkbookReader>(run.settings()); }

    // The first sheet's cells as the roster reads them.
    SheetTexts readFirstSheet(OfficeWorkbookReader& reader, const QString& path)
    {
        const Result<> started = reader.start();
        EXPECT_TRUE(started) << started.error().reason.toStdString();
        const Result<> opened = reader.openWorkbook(path);
        EXPECT_TRUE(opened) << opened.error().reason.toStdString();
        const Result<> selected = reader.selectWorksheet(1);
        EXPECT_TRUE(selected) << selected.error().reason.toStdString();
        const Result<platform::SheetCells> rows = reader.readUsedArea();
        EXPECT_TRUE(rows) << rows.error().reason.toStdString();
        return cellTexts(rows.value_or(platform::SheetCells()));
    }

    // The same cell read on its own reads the same.
    void expectCellByCellTheSame(OfficeWorkbookReader& reader, const SheetTexts& rows)
    {
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < rows.at(r).size(); ++c) {
                const QString address = cellAddress(c + 1, r + 1);
                const Result<platform::SheetCell> cell = reader.readCell(r == 0 && c == 0 ? address.toLower() : address);
                ASSERT_TRUE(cell) << address.toStdString() << cell.error().reason.toStdString();
                EXPECT_EQ(cellText(*cell), rows.at(r).at(c)) << address.toStdString();
            }
        }
    }

    OfficeTestRun& run = OfficeTestRun::instance();
};

// The import command on a real reader, with the dialog answered by the test.
struct Import {
    explicit Import(office::OfficeSettings officeSettings)
        : reader(std::move(officeSettings))
    {
    }

    QList<QStringList> grid() const { return test::rosterCells(model); }

    void importFile(const QString& path)
    {
        dialogs.fileAnswers.push_back(path);
        importer.importRoster();
    }

    test::TempProgramFolder folder;
    SettingsFile settings{folder.path()};
    test::FakeClipboard clipboard;
    test::FakeDialogs dialogs;
    PrintRange range;
    RosterModel model;
    test::FakeTicker saveTicker;
    RosterGrid rosterGrid{model, settings, clipboard, dialogs, range, saveTicker};
    OfficeWorkbookReader reader;
    test::FakeProgress progress;
    OfficeThread office;
    ExcelRosterImporter importer{model, rosterGrid, reader, dialogs, progress, office};
};

}  // namespace

TEST_F(WorkbookReaderTest, CellsReadAsTheSheetShowsThemFromTheFirstSheetInEveryFormat)
{
    const SheetTexts expected = {
        texts({u"姓名", u"生日", u"金额", u"备注", u"合计"}),
        texts({u"张三", u"2026年9月1日", u"1,234.50", u"第一行\n第二行", u"2"}),
        texts({u"李四", u"2026年12月31日", u"0.50", u"带\"引号\"的", u""}),
    };
    auto reader = makeReader();
    for (const QString& name : {QStringLiteral("formats.xls"), QStringLiteral("formats.xlsx"), QStringLiteral("formats.ods")}) {
        SCOPED_TRACE(name.toStdString());
        const SheetTexts rows = readFirstSheet(*reader, test::workbookFixture(name));
        EXPECT_EQ(rows, expected) << "the first sheet by position, though the second is the active one";
        expectCellByCellTheSame(*reader, expected);
        EXPECT_EQ(reader->readCell(QStringLiteral("AA1")), platform::SheetCell()) << "an empty cell";
        EXPECT_FALSE(reader->readCell(QStringLiteral("A1:B2")).has_value());
        const Result<platform::SheetCell> qualified = reader->readCell(QStringLiteral("名单.A1"));
        ASSERT_FALSE(qualified.has_value());
        EXPECT_FALSE(qualified.error().reason.isEmpty());
        ASSERT_TRUE(reader->selectWorksheet(2));
        EXPECT_EQ(cellTexts(reader->readUsedArea().value_or(platform::SheetCells())), SheetTexts({texts({u"不该读到"})}));
        const Result<> third = reader->selectWorksheet(3);
        ASSERT_FALSE(third);
        EXPECT_EQ(third.error().reason, QStringLiteral("工作簿中没有第 3 个工作表"));
        reader->closeWorkbook();
        EXPECT_FALSE(reader->readUsedArea().has_value()) << "closed";
    }
    reader->quit();
}

TEST_F(WorkbookReaderTest, NumbersDatesAndTextsReadAsAChineseExcelShowsThem)
{
    // Whatever the office's locale: the tests run it under C.UTF-8.
    const QList<QStringList> display = {
        texts({u"序号", u"学号", u"姓名", u"平均分", u"用时", u"系数", u"编号", u"身份证号", u"生日", u"报到", u"时间", u"奖金",
               u"比例", u"获奖", u"错误"}),
        texts({u"1", u"007", u"刘䶮", u"85.33333333", u"0.000462963", u"1.234567891", u"1.10101E+17", u"110101200901010011",
               u"2000年1月1日", u"2026-09-01", u"1:05 PM", u"1,000.30", u"50.00%", u"TRUE", u"#DIV/0!"}),
    };
    QStringList builtInHeader = {QStringLiteral("序号")};
    for (int k = 1; k <= 19; ++k)
        builtInHeader.append(QStringLiteral("列%1").arg(k));
    const QList<QStringList> builtIn = {
        builtInHeader,
        texts({u"1",        u"85.33333333", u"2000/1/1",     u"2000/1/1 13:05", u"1-Jan-00",     u"1:05 PM",     u"13:05",
               u"13:05:00", u"36:00:00",    u"2000年1月1日", u"13:05:00",       u"2000年1月1日", u"¥1,000.30",   u"张三",
               u"50.00%",   u"007",         u"12.5",         u"FALSE",          u"#N/A",         u"2000年1月1日"}),
    };
    const struct {
        const char* name;
        const QList<QStringList>& grid;
    } cases[] = {
        {"display.xls", display},
        {"display.xlsx", display},
        {"display.ods", display},
        {"builtin.xlsx", builtIn},
    };
    Import import(run.settings());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        import.importFile(test::workbookFixture(QString::fromLatin1(c.name)));
        EXPECT_TRUE(import.dialogs.messages.isEmpty()) << import.dialogs.messages.join(u'\n').toStdString();
        EXPECT_EQ(import.grid(), withPlaceholders(c.grid));
    }
    auto reader = makeReader();
    expectCellByCellTheSame(*reader, readFirstSheet(*reader, test::workbookFixture(QStringLiteral("builtin.xlsx"))));
    reader->quit();
}

TEST_F(WorkbookReaderTest, ImportKeepsTheStopRulesOnRealWorkbooks)
{
    const struct {
        const char* name;
        QList<QStringList> grid;
    } cases[] = {
        {"roster.xls",
         {texts({u"序号", u"序号|1|", u"班级|2|", u"姓名|3|", u"学年|4|", u"学期|5|", u"活动名|6|", u"组别|7|", u"项目|8|",
                 u"名次|9|", u"日期|10|", u"比例|11|", u"备注|12|"}),
          texts({u"1", u"7", u"一班", u"张三", u"2025-2026", u"一", u"运动会", u"男子组", u"一百米", u"1", u"2026-09-01",
                 u"50.00%", u""}),
          texts({u"2", u"9", u"二班", u"李四", u"", u"二", u"", u"", u"跳远", u"2", u"09/03/26", u"0.125", u"有\"引号\""}),
          texts({u"3", u"3", u"三班", u"王五", u"", u"", u"", u"", u"", u"", u"", u"", u""})}},
        {"right.xls", {texts({u"序号", u"班级|1|", u"姓名|2|"}), texts({u"1", u"一班", u"张三"})}},
        {"empty-a1.xls", {texts({u"序号"})}},
    };
    Import import(run.settings());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        import.importFile(test::workbookFixture(QString::fromLatin1(c.name)));
        EXPECT_TRUE(import.dialogs.messages.isEmpty()) << import.dialogs.messages.join(u'\n').toStdString();
        EXPECT_EQ(import.grid(), c.grid);
    }

    // Headers up to the last column an .xls sheet has: all of them are columns.
    import.importFile(test::workbookFixture(QStringLiteral("wide.xls")));
    ASSERT_EQ(import.model.columnCount(), 257);
    EXPECT_EQ(import.model.cell(0, 256), QStringLiteral("H256|256|"));
    EXPECT_EQ(import.model.cell(1, 256), QStringLiteral("256"));
    EXPECT_EQ(import.model.recordCount(), 1);
}

TEST_F(WorkbookReaderTest, CsvRosterIsTakenAsTheFileWritesIt)
{
    Import import(run.settings());
    const QString utf8 = run.folder() + QStringLiteral("/名册.csv");
    {
        QFile file(utf8);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\xEF\xBB\xBF" +
                   QStringLiteral("学号,姓名,日期,身份证号\r\n007,张三,2026-09-01,110101200901010011\r\n").toUtf8());
    }
    import.importFile(utf8);
    EXPECT_EQ(import.grid(), QList<QStringList>({texts({u"序号", u"学号|1|", u"姓名|2|", u"日期|3|", u"身份证号|4|"}),
                                                 texts({u"1", u"007", u"张三", u"2026-09-01", u"110101200901010011"})}));

    const QString gbk = run.folder() + QStringLiteral("/gbk.csv");
    {
        QFile file(gbk);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ansi::encode(QStringLiteral("班级,姓名\r\n一班,\"张,三\"\r\n")));
    }
    import.importFile(gbk);
    EXPECT_EQ(import.grid(), QList<QStringList>({texts({u"序号", u"班级|1|", u"姓名|2|"}), texts({u"1", u"一班", u"张,三"})}));
    EXPECT_TRUE(import.dialogs.messages.isEmpty()) << import.dialogs.messages.join(u'\n').toStdString();
}

TEST_F(WorkbookReaderTest, FileThatIsNoWorkbookKeepsTheRosterAndTellsWhy)
{
    Import import(run.settings());
    import.importFile(test::workbookFixture(QStringLiteral("right.xls")));
    const QList<QStringList> before = import.grid();
    ASSERT_EQ(before.size(), 2);

    const QString corrupt = run.folder() + QStringLiteral("/坏的.xls");
    const QByteArray xls = [] {
        QFile file(test::workbookFixture(QStringLiteral("roster.xls")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"a cut-off workbook", xls.left(3000)},
        {"lines of text", QByteArray("not a workbook\nat all\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            QFile file(corrupt);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.bytes);
        }
        import.dialogs.messages.clear();
        import.importFile(corrupt);
        EXPECT_EQ(import.dialogs.messages,
                  QStringList{ExcelRosterImporter::failureMessage(corrupt, QStringLiteral("文件不是工作簿，或者已经损坏"))});
        EXPECT_EQ(import.grid(), before);
    }

    import.dialogs.messages.clear();
    const QString missing = run.folder() + QStringLiteral("/没有这个.xls");
    import.importFile(missing);
    EXPECT_EQ(import.dialogs.messages, QStringList{ExcelRosterImporter::failureMessage(missing, QStringLiteral("文件不存在"))});
    EXPECT_EQ(import.grid(), before);

    ASSERT_TRUE(import.reader.start());
    EXPECT_EQ(test::OfficeProbe::officeDocumentCount(import.reader), 0) << "nothing stays open in the office";
    import.reader.quit();
}

TEST_F(WorkbookReaderTest, OfficeThatCannotStartKeepsTheRosterAndTellsWhy)
{
    // UNO itself still boots from the real installation, as it would have
    // for any earlier connection of the program.
    if (qEnvironmentVariableIsEmpty("URE_BOOTSTRAP"))
        qputenv("URE_BOOTSTRAP", "vnd.sun.star.pathname:" + run.settings().programFolder.toUtf8() + "/fundamentalrc");
    office::OfficeSettings broken = run.settings();
    broken.pipeName += QStringLiteral("-none");
    broken.programFolder = run.folder() + QStringLiteral("/没有安装");
    Import import(broken);
    import.model.setCell(0, 1, QStringLiteral("班级"));
    const QList<QStringList> before = import.grid();
    const QString path = test::workbookFixture(QStringLiteral("right.xls"));
    import.importFile(path);
    ASSERT_EQ(import.dialogs.messages.size(), 1);
    EXPECT_TRUE(import.dialogs.messages.front().startsWith(QStringLiteral("无法导入名册 ") + path + u'\n'));
    EXPECT_TRUE(import.dialogs.messages.front().contains(QStringLiteral("无法启动 %1/soffice").arg(broken.programFolder)))
        << import.dialogs.messages.front().toStdString();
    EXPECT_EQ(import.grid(), before);
}

TEST_F(WorkbookReaderTest, ImportUsesTheOfficeThatPrintsAndLeavesNothingElseRunning)
{
    Import import(run.settings());
    ASSERT_TRUE(import.reader.start());
    import.reader.abort();
    const int starts = import.reader.diagnostics().starts;
    const QString pipe = run.settings().pipeName;
    // The launcher that started the office may take a moment to follow it.
    QElapsedTimer waited;
    waited.start();
    while (!processesOnPipe(pipe).isEmpty() && waited.elapsed() < 10000)
        QThread::msleep(50);
    ASSERT_TRUE(processesOnPipe(pipe).isEmpty());

    import.importFile(test::workbookFixture(QStringLiteral("right.xls")));
    ASSERT_TRUE(import.dialogs.messages.isEmpty()) << import.dialogs.messages.join(u'\n').toStdString();
    EXPECT_EQ(import.reader.diagnostics().starts, starts + 1) << "the import started the office";
    const qint64 office = office::process::findOffice(pipe);
    ASSERT_GT(office, 0) << "and left it running for printing";
    for (const qint64 pid : processesOnPipe(pipe))
        EXPECT_TRUE(pid == office || pid == parentOf(office)) << "a process besides the office: " << pid;

    office::OfficeDocumentEngine engine(run.settings());
    ASSERT_TRUE(succeeded(engine.connect()));
    EXPECT_EQ(engine.diagnostics().office.starts, 0);
    EXPECT_EQ(engine.diagnostics().office.pid, office);

    // An import while the engine holds a document leaves that document alone.
    const QString held = run.fixture(QStringLiteral("blank.doc"), [](const QString& path) {
        const QString source = path + QStringLiteral(".fodt");
        test::writeText(source, test::blankPageFodt());
        OfficeTestRun::convertToDoc(source, path);
    });
    const platform::DocumentRef document = reported(engine.openDocument(held));
    ASSERT_FALSE(document.isEmpty());
    import.importFile(test::workbookFixture(QStringLiteral("roster.xls")));
    EXPECT_EQ(import.model.recordCount(), 3);
    EXPECT_EQ(import.reader.diagnostics().starts, starts + 1) << "no second office";
    EXPECT_EQ(office::process::findOffice(pipe), office);
    EXPECT_FALSE(test::OfficeProbe::documentText(engine, document).isEmpty());
    ASSERT_TRUE(import.reader.start());
    EXPECT_EQ(test::OfficeProbe::officeDocumentCount(import.reader), 1) << "the engine's document, not the workbook";
    EXPECT_TRUE(engine.closeDocument(document));
    // A closed copy may stay loaded for the next copy of the same file.
    EXPECT_EQ(test::OfficeProbe::officeDocumentCount(import.reader), engine.diagnostics().parkedDocuments);
    import.reader.quit();
}

TEST_F(WorkbookReaderTest, AWorkbookWithAMergedTitleIsImportedFromItsColumnNames)
{
    Import import(run.settings());
    for (const char* name : {"titled.xls", "titled.xlsx"}) {
        SCOPED_TRACE(name);
        import.dialogs.questions.clear();
        import.dialogs.answers = {true};
        import.importFile(test::workbookFixture(QString::fromLatin1(name)));
        EXPECT_EQ(import.dialogs.questions,
                  QStringList{ExcelRosterImporter::headerRowQuestion(4, texts({u"班级", u"姓名", u"项目", u"名次"}))});
        EXPECT_TRUE(import.dialogs.messages.isEmpty()) << import.dialogs.messages.join(u'\n').toStdString();
        EXPECT_EQ(import.grid(), withPlaceholders({texts({u"序号", u"班级", u"姓名", u"项目", u"名次"}),
                                                   texts({u"1", u"三年级(2)班", u"张三", u"跳远", u"一"}),
                                                   texts({u"2", u"三年级(1)班", u"李四", u"跳高", u"二"})}));
    }
}
