/*
 * Tests importing a roster from a workbook through fakes: a queued file-dialog answer picks the
 * book, a fake reader serves its cells, and the importer writes them into the model through the
 * grid. The tests then read the whole model back as rows of text. ImportFixture takes the model,
 * grid, importer, reader, dialogs and settings from RosterRig, and adds helpers that queue a sheet
 * and a dialog answer before each import. ImportGuardTest adds a watchdog on short limits and a
 * stepped office clock, so hangs and stops play out without real waiting. Cases cover the rules
 * that end the header and the records, failures, undo, the snapshot for the next start, the
 * header-row question and the command-line path.
 */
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
#include "fakes/FakeWorkbookReader.h"
#include "support/RosterCells.h"
#include "support/RosterRig.h"
#include "support/ShortOfficeLimits.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace vorvel;
using namespace vorvel::test;
using platform::SheetTexts;

namespace {

// The path the dialog answers with and the key of the fake reader's workbook map; failure messages
// are expected to name it.
const QString kBook = QStringLiteral("/srv/名册/三年级.xls");

struct ImportFixture : ::testing::Test, RosterRig {
    // Reads the whole model, header row first, as one list of texts per row, so any import can be
    // checked with a single comparison.
    QList<QStringList> gridCells() const { return rosterCells(model); }

    void importSheet(const SheetTexts& sheet)
    {
        // Replaces the one worksheet served for kBook, so repeated calls in one test each import
        // only their own sheet.
        reader.workbooks[kBook] = {FakeWorkbookReader::textCells(sheet)};
        // Queues the answer that importRoster's file request returns; without it the request
        // counts as cancelled.
        dialogs.fileAnswers.push_back(kBook);
        importer.importRoster();
    }

    // A pasted roster the import may replace, kept as the snapshot for the next start.
    void pasteOldRoster()
    {
        grid.writeDefaultHeader();
        // Two records of two TAB-separated cells with CRLF line ends, pasted under the default
        // header.
        clipboard.content = QStringLiteral("一班\t张三\r\n二班\t李四\r\n");
        grid.pasteFromClipboard();
    }
};

}  // namespace

TEST_F(ImportFixture, CancelledDialogChangesNothingAndOffersTheWorkbookTypes)
{
    pasteOldRoster();
    const QList<QStringList> before = gridCells();
    importer.importRoster();

    ASSERT_EQ(dialogs.fileRequests.size(), 1);
    const FakeDialogs::FileRequest& request = dialogs.fileRequests.front();
    EXPECT_EQ(request.title, QStringLiteral("请选择名册文件"));
    QStringList filters;
    // Flattens each filter to "description|patterns" so the whole list, its order included, is
    // checked at once; the first entry joins all four types.
    for (const platform::FileFilter& filter : request.filters)
        filters.append(filter.description + u'|' + filter.patterns.join(u';'));
    EXPECT_EQ(filters, QStringList({QStringLiteral("名册文件|*.xls;*.xlsx;*.ods;*.csv"),
                                    QStringLiteral("Excel 97-2003 工作簿|*.xls"), QStringLiteral("Excel 工作簿|*.xlsx"),
                                    QStringLiteral("OpenDocument 电子表格|*.ods"), QStringLiteral("CSV 文本|*.csv")}));
    // Cancelling comes before the office is started, so the reader sees no call at all.
    EXPECT_TRUE(reader.calls.isEmpty());
    EXPECT_EQ(gridCells(), before);
}

TEST_F(ImportFixture, SheetsBecomeRostersByTheStopRules)
{
    // Each expected grid starts with the 序号 column the importer adds, and every header gets "|n|"
    // with its record column number. An all-empty row ends the records, and cells right of the
    // last header do not count, so in the fifth case row 3 is a gap and 二班 is dropped.
    const struct {
        const char* name;
        SheetTexts sheet;
        QList<QStringList> grid;
    } cases[] = {
        {"empty A1 gives only the header 序号", {texts({u"", u"姓名"}), texts({u"一班", u"张三"})}, {texts({u"序号"})}},
        {"an empty sheet likewise", {}, {texts({u"序号"})}},
        {"the header ends at its first empty cell",
         {texts({u"班级", u"姓名", u"", u"备注"}), texts({u"一班", u"张三", u"", u"不算"})},
         {texts({u"序号", u"班级|1|", u"姓名|2|"}), texts({u"1", u"一班", u"张三"})}},
        {"a gap row ends the roster",
         {texts({u"班级", u"姓名", u"名次"}), texts({u"一班", u"张三", u"一"}), texts({u"二班", u"李四", u"二"}),
          texts({u"三班", u"王五", u"三"}), texts({u"", u"", u""}), texts({u"", u"", u""}), texts({u"七班", u"赵六", u"七"})},
         {texts({u"序号", u"班级|1|", u"姓名|2|", u"名次|3|"}), texts({u"1", u"一班", u"张三", u"一"}),
          texts({u"2", u"二班", u"李四", u"二"}), texts({u"3", u"三班", u"王五", u"三"})}},
        {"a cell right of the last header neither counts nor is copied",
         {texts({u"班级", u"姓名", u""}), texts({u"一班", u"张三", u"右边"}), texts({u"", u"", u"右边"}),
          texts({u"二班", u"李四", u""})},
         {texts({u"序号", u"班级|1|", u"姓名|2|"}), texts({u"1", u"一班", u"张三"})}},
        {"empty cells inside a record stay empty",
         {texts({u"班级", u"姓名", u"名次"}), texts({u"", u"张三", u""}), texts({u"二班", u"", u""})},
         {texts({u"序号", u"班级|1|", u"姓名|2|", u"名次|3|"}), texts({u"1", u"", u"张三", u""}),
          texts({u"2", u"二班", u"", u""})}},
        {"a 序号 column of the sheet is record column 1",
         {texts({u"序号", u"姓名"}), texts({u"7", u"张三"}), texts({u"9", u"李四"})},
         {texts({u"序号", u"序号|1|", u"姓名|2|"}), texts({u"1", u"7", u"张三"}), texts({u"2", u"9", u"李四"})}},
        {"only the header row", {texts({u"班级", u"姓名"})}, {texts({u"序号", u"班级|1|", u"姓名|2|"})}},
        {"rows shorter than the header",
         {texts({u"班级", u"姓名", u"名次"}), texts({u"一班"})},
         {texts({u"序号", u"班级|1|", u"姓名|2|", u"名次|3|"}), texts({u"1", u"一班", u"", u""})}},
        {"a blank is a text, not an empty cell",
         {texts({u"班级"}), texts({u" "}), texts({u"二班"})},
         {texts({u"序号", u"班级|1|"}), texts({u"1", u" "}), texts({u"2", u"二班"})}},
        {"a header that carries its own placeholder keeps it once",
         {texts({u"班级|1|", u"姓名｜２｜"}), texts({u"一班", u"张三"})},
         {texts({u"序号", u"班级|1|", u"姓名|2|"}), texts({u"1", u"一班", u"张三"})}},
        {"line breaks and TABs in cells become blanks, as a snapshot keeps them",
         {texts({u"班级", u"姓名"}), texts({u"一班\n二组", u"张\t三"})},
         {texts({u"序号", u"班级|1|", u"姓名|2|"}), texts({u"1", u"一班 二组", u"张 三"})}},
    };
    // The cases share one grid and run in order; each import replaces the roster whole, so no case
    // sees what an earlier one left.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        importSheet(c.sheet);
        EXPECT_EQ(gridCells(), c.grid);
    }
}

TEST_F(ImportFixture, HeadersFillingTheSheetWidthAllBecomeColumns)
{
    // More than the grid had, and up to the sheet's last column: nothing is cut.
    QStringList header;
    QStringList record;
    // 256 headers 列1 to 列256 over one record holding 1 to 256.
    for (int k = 1; k <= 256; ++k) {
        header.append(QStringLiteral("列%1").arg(k));
        record.append(QString::number(k));
    }
    importSheet({header, record});
    // 256 sheet columns plus the added 序号 column gives 257; the last header is column 256 with
    // placeholder |256|.
    ASSERT_EQ(model.columnCount(), 257);
    EXPECT_EQ(model.cell(0, 256), QStringLiteral("列256|256|"));
    EXPECT_EQ(model.cell(1, 256), QStringLiteral("256"));
    EXPECT_EQ(model.recordCount(), 1);
}

TEST_F(ImportFixture, ImportReplacesTheRosterFitsColumnsAndKeepsItForTheNextStart)
{
    pasteOldRoster();
    // The long name lands in model column 2 (序号 is 0, 班级 is 1), which the width check below is
    // about.
    const QString longName = QStringLiteral("欧阳明月清风徐来水波不兴");  // 24 bytes in GBK
    importSheet({texts({u"班级", u"姓名", u"学年", u"学期", u"活动名", u"组别", u"荣誉"}),
                 {QStringLiteral("一班"), longName, QStringLiteral("2025-2026"), QStringLiteral("一"), QStringLiteral("运动会"),
                  QStringLiteral("男子组"), QStringLiteral("一等奖")}});

    // The full call order of one import; the workbook is closed and the office quit before the
    // import returns.
    EXPECT_EQ(reader.calls,
              QStringList({QStringLiteral("start"), QStringLiteral("openWorkbook ") + kBook, QStringLiteral("selectWorksheet 1"),
                           QStringLiteral("readUsedArea"), QStringLiteral("closeWorkbook"), QStringLiteral("quit")}));
    // Seven sheet columns plus 序号.
    ASSERT_EQ(model.columnCount(), 8) << "the sheet's columns";
    EXPECT_EQ(model.cell(0, 7), QStringLiteral("荣誉|7|")) << "every header shows its placeholder";
    EXPECT_EQ(model.recordCount(), 1);
    EXPECT_EQ(model.cell(1, 2), longName);
    EXPECT_EQ(model.columnWidth(2), 218);
    EXPECT_EQ(model.columnWidth(0), 50);
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // A snapshot as a paste writes it, which the Windows program reads too.
    const QString imported = settings.read(QStringLiteral("记录"), QStringLiteral("最后数据文件"));
    ASSERT_FALSE(imported.isEmpty());
    // The snapshot holds the records only, TAB-separated with CRLF line ends and ANSI-encoded: no
    // header and no 序号 column.
    EXPECT_EQ(folder.readBytes(QDir(folder.path()).relativeFilePath(imported)),
              ansi::encode(QStringLiteral("一班\t%1\t2025-2026\t一\t运动会\t男子组\t一等奖\r\n").arg(longName)));

    // A second model, range and ticker with a new grid over the same settings stand in for the
    // next start of the program.
    RosterModel restarted;
    PrintRange restartedRange;
    FakeTicker restartedTicker;
    RosterGrid again(restarted, settings, clipboard, dialogs, restartedRange, restartedTicker);
    again.writeDefaultHeader();
    again.reloadLast();
    EXPECT_EQ(rosterCells(restarted), gridCells()) << "the next start shows the imported roster, headers and all";
}

TEST_F(ImportFixture, AnImportIsUndoneAndRedoneAsOneStep)
{
    pasteOldRoster();
    const QList<QStringList> before = gridCells();
    importSheet({texts({u"班级", u"姓名"}), texts({u"三班", u"王五"})});
    const QList<QStringList> after = gridCells();
    // Guards the undo check: if the import changed nothing, undo returning to before would prove
    // nothing.
    ASSERT_NE(after, before);
    // One undo must bring back the pasted roster, and one redo the imported one.
    grid.editor().undo();
    EXPECT_EQ(gridCells(), before);
    grid.editor().redo();
    EXPECT_EQ(gridCells(), after);
}

TEST_F(ImportFixture, FailuresKeepTheRosterAndTellTheFileAndTheReason)
{
    const struct {
        const char* operation;
        // closeWorkbook is only expected when the failing call came after openWorkbook succeeded.
        bool opened;  // the workbook was open when the failure came
    } cases[] = {
        {"start", false},
        {"openWorkbook", false},
        {"selectWorksheet", true},
        {"readUsedArea", true},
    };
    pasteOldRoster();
    const QList<QStringList> before = gridCells();
    // Checked after each failure to show that a failed import does not refit the columns.
    const int widthBefore = model.columnWidth(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        dialogs.messages.clear();
        reader.calls.clear();
        // Maps the failing operation to the reason text that the message's second line must carry.
        reader.failures = {{QString::fromLatin1(c.operation), QStringLiteral("出了一个错")}};
        importSheet({texts({u"班级"}), texts({u"一班"})});

        ASSERT_EQ(dialogs.messages.size(), 1);
        // The message names the file, gives the reason, and says the roster is unchanged.
        EXPECT_EQ(dialogs.messages.front(), QStringLiteral("无法导入名册 %1\n出了一个错\n表格中的名册没有改变。").arg(kBook));
        EXPECT_EQ(gridCells(), before);
        EXPECT_EQ(model.columnWidth(1), widthBefore);
        EXPECT_EQ(reader.calls.contains(QStringLiteral("closeWorkbook")), c.opened);
        // Whatever the failing step, quit is the last call and the fake reports no open workbook
        // and no running office.
        EXPECT_EQ(reader.calls.back(), QStringLiteral("quit")) << "the spreadsheet program is always let go";
        EXPECT_FALSE(reader.hasOpenWorkbook());
        EXPECT_FALSE(reader.isRunning());
    }
}

TEST_F(ImportFixture, CellsReadAsAChineseExcelShowsThem)
{
    using platform::NumberFormat;
    using platform::SheetCell;
    // Row 1 starts with the two text cells 007 and 张三; the two number cells appended below become
    // columns 3 and 4.
    platform::SheetCells sheet =
        FakeWorkbookReader::textCells({texts({u"学号", u"姓名", u"平均分", u"生日"}), texts({u"007", u"张三"})});
    SheetCell average;
    average.kind = SheetCell::Kind::Number;
    // A General-format number is shown rounded: 85.3333333333333 becomes 85.33333333 in the grid.
    average.number = 85.3333333333333;
    average.shown = QStringLiteral("85.3333333333333");
    average.format.predefined = NumberFormat::Predefined::General;
    // A copy keeps kind Number; only the value, the shown text and the format change below.
    SheetCell birthday = average;
    birthday.number = 36526;
    // The cell's own shown text is 1/1/2000, yet the grid expects 2000/1/1, so the import does not
    // just copy the shown text.
    birthday.shown = QStringLiteral("1/1/2000");
    birthday.format = {QStringLiteral("M/D/YYYY"), {}, NumberFormat::Predefined::None, true};
    sheet[1] << average << birthday;
    reader.workbooks[kBook] = {sheet};
    dialogs.fileAnswers.push_back(kBook);
    importer.importRoster();
    // The text 007 keeps its leading zeros.
    EXPECT_EQ(gridCells(), QList<QStringList>({texts({u"序号", u"学号|1|", u"姓名|2|", u"平均分|3|", u"生日|4|"}),
                                               texts({u"1", u"007", u"张三", u"85.33333333", u"2000/1/1"})}));
}

namespace {

// The import with a watchdog on short limits, whose time passes while a
// call of the office hangs, over a pasted roster, from a workbook file that
// exists.
struct ImportGuardTest : ImportFixture {
    // A real file in the temporary folder, so the checks on the file before the office is reached
    // pass.
    QString book;
    // The roster after the paste, which every failing import must leave as it is.
    QList<QStringList> before;
    // Called once as a call begins to hang, before any time passes.
    std::function<void()> onHang = [] {};

    ImportGuardTest()
    {
        office.watchdog().setLimits(shortOfficeLimits());
        // The watchdog calls this when it ends a hung office; the fake counts it in aborts().
        office.watchdog().setEndOffice([this] { reader.abort(); });
        // The first callback keeps the office clock stepping while the reader hangs; seen makes
        // onHang fire once per hang and is reset when the hang ends. The second callback releases
        // the hang.
        officeTime.stepWhile(
            [this, seen = false]() mutable {
                if (!reader.hanging()) {
                    seen = false;
                    return false;
                }
                if (!std::exchange(seen, true))
                    onHang();
                return true;
            },
            [this] { reader.releaseHang(); });
        pasteOldRoster();
        before = gridCells();
        // Clears what the paste told, so each test counts only the messages of its import.
        dialogs.messages.clear();
        // Non-empty bytes, so the file passes the size check; the reader serves one header 姓名 over
        // one record 王五.
        folder.writeBytes(QStringLiteral("名册.xls"), QByteArrayLiteral("workbook bytes"));
        book = folder.file(QStringLiteral("名册.xls"));
        reader.workbooks[book] = {FakeWorkbookReader::textCells({{QStringLiteral("姓名")}, {QStringLiteral("王五")}})};
    }
    void importBook()
    {
        dialogs.fileAnswers.push_back(book);
        importer.importRoster();
    }
};

}  // namespace

TEST_F(ImportGuardTest, AFileThatIsEmptyOrNoFileNeverReachesTheOffice)
{
    struct Case {
        const char* name;
        std::function<void()> spoil;
        QString reason;
    };
    // The cases run in order on the same path: the pipe case removes the file the empty case left.
    const Case cases[] = {
        {"empty", [&] { folder.writeBytes(QStringLiteral("名册.xls"), {}); }, QStringLiteral("文件是空的（0 字节）")},
        {"a pipe",
         [&] {
             // Removing the file and then creating a FIFO at the same path gives a path that
             // exists but is not a regular file.
             QFile::remove(book);
             ::mkfifo(QFile::encodeName(book).constData(), 0600);
         },
         QStringLiteral("不是普通文件")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil();
        reader.calls.clear();
        dialogs.messages.clear();
        importBook();
        // On failure this prints the calls that did reach the reader.
        EXPECT_TRUE(reader.calls.isEmpty()) << reader.calls.join(u',').toStdString();
        ASSERT_EQ(dialogs.messages.size(), 1);
        const QString told = dialogs.messages.front();
        // Compares only the first line of failureMessage with an empty reason, so the test follows
        // that wording wherever it is defined.
        EXPECT_TRUE(told.startsWith(ExcelRosterImporter::failureMessage(book, {}).section(u'\n', 0, 0))) << told.toStdString();
        EXPECT_TRUE(told.contains(c.reason)) << told.toStdString();
        EXPECT_EQ(gridCells(), before) << "the roster is kept";
    }
}

TEST_F(ImportGuardTest, AHungOfficeIsEndedAndTheRosterKept)
{
    // The watchdog has to end this hang on its own, since nothing presses stop.
    reader.hangDuring(QStringLiteral("openWorkbook"));
    importBook();
    EXPECT_EQ(reader.aborts(), 1);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.front().contains(QStringLiteral("办公软件没有响应"))) << dialogs.messages.front().toStdString();
    EXPECT_EQ(gridCells(), before);

    // The next import gets a fresh office.
    dialogs.messages.clear();
    // The second import runs against the same fake after the abort and must succeed, putting 王五 in
    // the first sheet column.
    importBook();
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(model.cell(1, 1), QStringLiteral("王五"));
}

TEST_F(ImportGuardTest, StopEndsTheImportWithinASecond)
{
    reader.hangDuring(QStringLiteral("readUsedArea"));
    platform::OfficeTimeLimits limits = office.watchdog().limits();
    // A call limit of a minute keeps the watchdog from ending the hang first, so only the stop can
    // end it in time.
    limits.callMs = 60000;
    office.watchdog().setLimits(limits);
    std::optional<std::chrono::milliseconds> pressed;
    // Pressing stop is simulated the moment the hang begins, and the office time of that moment is
    // kept.
    onHang = [&] {
        progress.stopped = true;
        pressed = officeTime.now();
    };
    importBook();
    ASSERT_TRUE(pressed);
    // The bound is the stop grace plus two watchdog ticks; with the short limits that is well
    // under a second.
    EXPECT_LE(officeTime.now() - *pressed, std::chrono::milliseconds(limits.stopGraceMs + 2 * limits.tickMs))
        << "the grace and a look: well within a second";
    // One busy entry: the import showed the indicator that carries the stop button.
    EXPECT_EQ(progress.busy.size(), 1) << "the busy indicator, which has the stop button";
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("已停止导入 %1\n表格中的名册没有改变。").arg(book)});
    EXPECT_EQ(gridCells(), before);
}

TEST_F(ImportFixture, WhatTheOfficeHasToTellIsShownOnceWithTheImport)
{
    // Whatever the reader reports as its notice is expected as the only message, and the import
    // still completes.
    reader.notice = QStringLiteral("临时文件夹中的文件属于另一个帐户");
    importSheet({texts({u"姓名"}), texts({u"张三"})});
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("临时文件夹中的文件属于另一个帐户")});
    EXPECT_EQ(model.cell(1, 1), QStringLiteral("张三"));
}

TEST_F(ImportFixture, NamesBelowATitleAreAskedAboutAndTakenOnYes)
{
    const SheetTexts sheet = {texts({u"2025年秋季运动会获奖名单", u"", u""}), texts({u""}), texts({u"班级", u"姓名", u"名次"}),
                              texts({u"一班", u"张三", u"一"}), texts({u"二班", u"李四", u"二"})};
    // Rows are numbered from 1 in the question, and the names are joined by ideographic spaces.
    const QString question = QStringLiteral("第 3 行是列名吗？\n\n班级　姓名　名次\n\n选“否”则把第 1 行当作列名。");

    // One Yes is queued: the first import takes row 3 as the names.
    dialogs.answers = {true};
    importSheet(sheet);
    EXPECT_EQ(dialogs.questions, QStringList{question});
    EXPECT_EQ(gridCells(), (QList<QStringList>{texts({u"序号", u"班级|1|", u"姓名|2|", u"名次|3|"}),
                                               texts({u"1", u"一班", u"张三", u"一"}), texts({u"2", u"二班", u"李四", u"二"})}));
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(u'\n').toStdString();

    // No keeps the first row, and the one column left is not passed over in silence.
    importSheet(sheet);
    EXPECT_EQ(dialogs.questions.size(), 2);
    EXPECT_EQ(gridCells().front(), texts({u"序号", u"2025年秋季运动会获奖名单|1|"}));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.front().startsWith(QStringLiteral("名册只有一列：第 1 行只有一个列名")))
        << dialogs.messages.front().toStdString();

    // Names in row 1 need no question.
    dialogs.messages.clear();
    importSheet({texts({u"班级", u"姓名"}), texts({u"一班", u"张三"})});
    // Names in row 1 raise no new question: the count stays 2.
    EXPECT_EQ(dialogs.questions.size(), 2);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(ImportFixture, TheCommandLineSaysTheRowItTookOrTakesTheOneGiven)
{
    reader.workbooks[kBook] = {FakeWorkbookReader::textCells(
        {texts({u"获奖名单"}), texts({u"班级", u"姓名"}), texts({u"一班", u"张三"}), texts({u"二班", u"李四"})})};
    // Run as from the command line: nothing is asked, the chosen row is told in both languages,
    // and keepForNextStart false leaves the snapshot alone.
    ASSERT_TRUE(importer.importFile(kBook, ImportOptions{.keepForNextStart = false, .commandLine = true}));
    EXPECT_TRUE(dialogs.questions.isEmpty()) << "a terminal is told, not asked";
    EXPECT_EQ(dialogs.messages,
              QStringList{QStringLiteral("名册的列名在第 2 行：班级、姓名\n"
                                         "Column names taken from row 2 of the roster (--header-row N takes another row)")});
    EXPECT_EQ(model.recordCount(), 2);
    EXPECT_EQ(model.cell(1, 2), QStringLiteral("张三"));

    dialogs.messages.clear();
    // headerRow is 1-based: row 3 (一班, 张三) becomes the names, so 张三|2| heads column 2 and only the
    // 二班 row is left as a record.
    ASSERT_TRUE(importer.importFile(kBook, ImportOptions{.keepForNextStart = false, .commandLine = true, .headerRow = 3}));
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(model.cell(0, 2), QStringLiteral("张三|2|"));
    EXPECT_EQ(model.recordCount(), 1);

    // A row that names nothing is refused, and the roster stays.
    for (int row : {5, 40}) {
        dialogs.messages.clear();
        EXPECT_FALSE(importer.importFile(kBook, ImportOptions{.keepForNextStart = false, .commandLine = true, .headerRow = row}));
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_TRUE(dialogs.messages.front().contains(QStringLiteral("第 %1 行没有列名").arg(row)));
        EXPECT_TRUE(dialogs.messages.front().contains(QStringLiteral("Row %1 of the roster").arg(row)));
        EXPECT_EQ(model.cell(0, 2), QStringLiteral("张三|2|"));
    }

    // A file that cannot be read is told in both languages, about no grid.
    reader.failures[QStringLiteral("openWorkbook")] = QStringLiteral("损坏");
    dialogs.messages.clear();
    EXPECT_FALSE(importer.importFile(kBook, ImportOptions{.keepForNextStart = false, .commandLine = true}));
    ASSERT_EQ(dialogs.messages.size(), 1);
    // Unlike the dialog path, the message has no line about the roster in the table being
    // unchanged.
    EXPECT_EQ(dialogs.messages.front(), QStringLiteral("无法读取名册 %1\n损坏\nCannot read the roster %1").arg(kBook));
}
