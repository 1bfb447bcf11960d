// The roster grid: its default header, pastes and their snapshots, clearing,
// the roster back at start-up, column widths and a first line of column names.
#include "GridFixture.h"
#include "core/roster/ColumnWidth.h"
#include "core/roster/PrintRange.h"
#include "core/roster/RosterColumns.h"
#include "core/roster/RosterDataFile.h"
#include "core/roster/RosterGrid.h"
#include "core/roster/RosterModel.h"
#include "core/settings/AnsiText.h"
#include "support/FileSizeLimit.h"
#include "support/RosterCells.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace vorvel;
using namespace vorvel::test;

// The default header has 11 columns: 序号 without a placeholder, eight named columns with theirs,
// and the last two empty.
TEST_F(GridFixture, DefaultHeaderShowsEachColumnsPlaceholder)
{
    grid.writeDefaultHeader();
    const QStringList expected = {QStringLiteral("序号"),
                                  QStringLiteral("班级|1|"),
                                  QStringLiteral("姓名|2|"),
                                  QStringLiteral("学年|3|"),
                                  QStringLiteral("学期|4|"),
                                  QStringLiteral("活动名|5|"),
                                  QStringLiteral("组别|6|"),
                                  QStringLiteral("项目|7|"),
                                  QStringLiteral("名次|8|"),
                                  QString(),
                                  QString()};
    for (int c = 0; c < model.columnCount(); ++c)
        EXPECT_EQ(model.cell(0, c), expected.at(c)) << c;
    EXPECT_EQ(model.columnCount(), 11);
}

TEST_F(GridFixture, PasteFillsRowsWritesTheSnapshotAndNamesIt)
{
    // Two lines ended by CR LF, each a class and a name split by a TAB.
    clipboard.content = QStringLiteral("一班\t张三\r\n二班\t李四\r\n");
    grid.pasteFromClipboard();

    // One header row plus one row per pasted line, and the paste fills 序号 with the record numbers.
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.cell(2, 0), QStringLiteral("2"));
    EXPECT_EQ(model.cell(2, 2), QStringLiteral("李四"));
    // The snapshot is named for the paste time and becomes the file lastDataFile reports.
    const QString path = RosterDataFile::pathFor(folder.path(), kPasteTime);
    EXPECT_EQ(lastDataFile(), path);
    const QByteArray bytes = folder.readBytes(QDir(folder.path()).relativeFilePath(path));
    // The snapshot holds only the records, in GBK: eight characters at two bytes each, two TABs
    // and two CR LF pairs make the 22 bytes.
    EXPECT_EQ(bytes, QByteArray("\xD2\xBB\xB0\xE0\t\xD5\xC5\xC8\xFD\r\n\xB6\xFE\xB0\xE0\t\xC0\xEE\xCB\xC4\r\n"));
    EXPECT_EQ(bytes.size(), 22);
    // A paste that fits the grid and saves shows no message.
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(GridFixture, RareCharactersInNamesComeBackFromTheSnapshot)
{
    // 䶮 (as in 刘䶮) and 𬌗 lack GBK codes; the snapshot stays GBK and a
    // restart reads them back.
    const QString roster = QStringLiteral("一班\t刘䶮\r\n二班\t王") + QString::fromUcs4(U"\U0002C317") + QStringLiteral("\r\n");
    // Only the start of the raw bytes is compared, and on failure they are printed in hex.
    clipboard.content = roster;
    grid.pasteFromClipboard();
    const QByteArray bytes = folder.readBytes(QDir(folder.path()).relativeFilePath(lastDataFile()));
    EXPECT_TRUE(bytes.startsWith("\xD2\xBB\xB0\xE0\t\xC1\xF5\x83\x36\xCF\x39\r\n")) << bytes.toHex(' ').toStdString();
    RosterModel restarted;
    PrintRange restartedRange;
    FakeTicker restartedTicker;
    // A second grid on a fresh model, range and ticker, but with the same settings, clipboard and
    // dialogs, stands for the program starting again.
    RosterGrid again(restarted, settings, clipboard, dialogs, restartedRange, restartedTicker);
    again.reloadLast();
    ASSERT_EQ(restarted.rowCount(), 3);
    EXPECT_EQ(restarted.cell(1, 2), QStringLiteral("刘䶮"));
    EXPECT_EQ(restarted.cell(2, 2), QStringLiteral("王") + QString::fromUcs4(U"\U0002C317"));
}

TEST_F(GridFixture, PasteReplacesTheRosterAndKeepsRecordKInRowK)
{
    clipboard.content = QStringLiteral("a\r\nb\r\nc\r\n");
    grid.pasteFromClipboard();
    clipboard.content = QStringLiteral("x\r\n");
    // Advancing the clock gives the second paste a snapshot name of its own.
    now = now.addSecs(1);
    grid.pasteFromClipboard();
    // The second paste replaces the three earlier records instead of adding to them, so its single
    // record is numbered 1.
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.cell(1, 0), QStringLiteral("1"));
    EXPECT_EQ(model.cell(1, 1), QStringLiteral("x"));
}

TEST_F(GridFixture, PasteOfNothingStillRecordsAnEmptySnapshot)
{
    // The clipboard holds nothing here, yet a snapshot file is still written and named.
    grid.pasteFromClipboard();
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(lastDataFile(), RosterDataFile::pathFor(folder.path(), kPasteTime));
    EXPECT_TRUE(QFileInfo::exists(lastDataFile()));
}

TEST_F(GridFixture, SnapshotThatCannotBeWrittenIsToldAndTheOldOneStaysNamed)
{
    clipboard.content = QStringLiteral("a\r\n");
    grid.pasteFromClipboard();
    const QString first = lastDataFile();

    // A file where the folder 历史数据 should be makes the next snapshot fail.
    QDir(folder.path()).rename(QStringLiteral("历史数据"), QStringLiteral("saved"));
    folder.writeBytes(QStringLiteral("历史数据"), "not a folder");
    now = now.addSecs(60);
    clipboard.content = QStringLiteral("b\r\n");
    grid.pasteFromClipboard();

    EXPECT_EQ(model.cell(1, 1), QStringLiteral("b")) << "the grid still shows the paste";
    // The failed save leaves the first snapshot named, and exactly one message tells the user.
    EXPECT_EQ(lastDataFile(), first);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.front().contains(QStringLiteral("名册没有保存")));
}

TEST_F(GridFixture, SnapshotCutShortByAFullDiskIsNotKept)
{
    clipboard.content = QStringLiteral("一班\t张三\r\n二班\t李四\r\n");
    {
        // The size limit holds only inside this block, so the 22-byte snapshot is cut at 10 bytes
        // during the paste while the checks run without the limit.
        FileSizeLimit full(10);
        grid.pasteFromClipboard();
    }
    // The cut file is removed, leaving the snapshot folder without files, and nothing is named
    // because no earlier snapshot was saved.
    EXPECT_EQ(lastDataFile(), QString());
    EXPECT_TRUE(QDir(RosterDataFile::folder(folder.path())).entryList(QDir::Files).isEmpty());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.front().contains(QStringLiteral("名册没有保存")));
}

TEST_F(GridFixture, LinesWiderThanTheGridAreTold)
{
    // Twelve TAB-separated pieces: columns 1 to 10 take the first ten, so column 10 ends with
    // "10", and the last two are dropped with a message.
    clipboard.content = QStringLiteral("1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\r\n");
    grid.pasteFromClipboard();
    EXPECT_EQ(model.cell(1, 10), QStringLiteral("10"));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.front().contains(QStringLiteral("多出的部分")));
}

TEST_F(GridFixture, ClearLeavesTheHeaderAndTheSnapshotForTheNextStart)
{
    grid.writeDefaultHeader();
    clipboard.content = QStringLiteral("a\tb\r\nc\td\r\n");
    grid.pasteFromClipboard();
    range.setSingle(QStringLiteral("2"));
    // The first clear only asks; its reply keeps all three rows.
    grid.clear();
    EXPECT_EQ(dialogs.questions, QStringList{RosterGrid::clearQuestion()});
    EXPECT_EQ(model.rowCount(), 3) << "No keeps the roster";
    dialogs.answers = {true};
    // Answered yes, clear resets the grid to the default header with every column 80 pixels wide,
    // while the print range keeps its text.
    grid.clear();
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.columnCount(), 11);
    EXPECT_EQ(model.cell(0, 2), QStringLiteral("姓名|2|"));
    for (int c = 0; c < model.columnCount(); ++c)
        EXPECT_EQ(model.columnWidth(c), 80);
    EXPECT_EQ(range.firstText(), QStringLiteral("2"));

    // Clearing does not change which snapshot is recorded, so a restart brings both records back.
    RosterModel restarted;
    PrintRange restartedRange;
    FakeTicker restartedTicker;
    RosterGrid again(restarted, settings, clipboard, dialogs, restartedRange, restartedTicker);
    again.reloadLast();
    EXPECT_EQ(restarted.rowCount(), 3);
}

TEST_F(GridFixture, ReloadBringsBackTheSnapshotAndTheStoredRecord)
{
    // The snapshot is written in GBK with ansi::encode and named in the settings under 记录 and
    // 最后数据文件, while 最后打铃条目 holds the record for the print range.
    folder.writeBytes(QStringLiteral("历史数据/w.dat"), ansi::encode(QStringLiteral("一班\t张三\r\n二班\t李四\r\n")));
    settings.write(QStringLiteral("记录"), QStringLiteral("最后数据文件"), folder.file(QStringLiteral("历史数据/w.dat")));
    settings.write(QStringLiteral("记录"), QStringLiteral("最后打铃条目"), QStringLiteral("12"));
    grid.reloadLast();
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.cell(1, 2), QStringLiteral("张三"));
    // The stored record 12 goes into both boxes of the print range.
    EXPECT_EQ(range.firstText(), QStringLiteral("12"));
    EXPECT_EQ(range.lastText(), QStringLiteral("12"));
}

TEST_F(GridFixture, ReloadOfAMissingOrDamagedSnapshotLosesNothingElse)
{
    // A named snapshot that does not exist leaves only the header row.
    settings.write(QStringLiteral("记录"), QStringLiteral("最后数据文件"), folder.file(QStringLiteral("历史数据/gone.dat")));
    grid.reloadLast();
    EXPECT_EQ(model.rowCount(), 1);

    // Damaged bytes in the first cell do not cost the record: both lines still give records, the
    // cells after the damage read back, and the first cell keeps its readable start.
    folder.writeBytes(QStringLiteral("历史数据/bad.dat"), QByteArray("\xD5\xC5\xFF\xFF\t\xC0\xEE\r\n\xB6\xFE\r\n"));
    settings.write(QStringLiteral("记录"), QStringLiteral("最后数据文件"), folder.file(QStringLiteral("历史数据/bad.dat")));
    grid.reloadLast();
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.cell(1, 2), QStringLiteral("李"));
    EXPECT_EQ(model.cell(2, 1), QStringLiteral("二"));
    EXPECT_TRUE(model.cell(1, 1).startsWith(QStringLiteral("张")));
}

TEST_F(GridFixture, FitColumnsGivesNinePointOnePixelsPerByteAndAtLeastFifty)
{
    grid.writeDefaultHeader();
    clipboard.content = QStringLiteral("12345678901234567890\tab\t张三李四王五赵六孙七\r\n");
    grid.pasteFromClipboard();
    // A width is 9.1 pixels per byte of the wider of header and text, rounded, and at least 50: 序号
    // is 4 bytes, 36.4 pixels, so the minimum wins.
    EXPECT_EQ(model.columnWidth(0), 50) << "序号 needs 36";
    EXPECT_EQ(model.columnWidth(1), 182) << "20 bytes";
    // Column 2 holds only "ab", so its header decides: 7 bytes are 63.7, rounded to 64.
    EXPECT_EQ(model.columnWidth(2), 64) << "header 姓名|2| is 7 bytes: 63.7";
    // Column 3's text is wider than its header 学年|3|, so its 20 bytes give 182.
    EXPECT_EQ(model.columnWidth(3), 182) << "ten Chinese characters are 20 bytes";
    EXPECT_EQ(model.columnWidth(5), 82) << "活动名|5| is 9 bytes: 81.9";
    // Column 10 is empty in header and record, so it gets the minimum.
    EXPECT_EQ(model.columnWidth(10), 50);
    // Five bytes give 45.5, and the half rounds up to 46.
    EXPECT_EQ(wantedColumnWidth(QStringLiteral("12345")), 46) << "45.5 rounds up";
}

TEST_F(GridFixture, SnapshotEndsEveryLineWithCrLfWhateverTheClipboardHeld)
{
    const struct {
        const char* name;
        QString clipboard;
    } cases[] = {
        {"LF line ends, no final line end", QStringLiteral("一班\t张三\n二班\t李四")},
        {"LF line ends", QStringLiteral("一班\t张三\n二班\t李四\n")},
        {"CR line ends", QStringLiteral("一班\t张三\r二班\t李四\r")},
        {"CR LF, no final line end", QStringLiteral("一班\t张三\r\n二班\t李四")},
    };
    // Every variant must give the same bytes: the records in GBK with CR LF after each line, the
    // last included.
    const QByteArray expected("\xD2\xBB\xB0\xE0\t\xD5\xC5\xC8\xFD\r\n\xB6\xFE\xB0\xE0\t\xC0\xEE\xCB\xC4\r\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each paste gets its own time, so each check reads a fresh snapshot.
        now = now.addSecs(1);
        clipboard.content = c.clipboard;
        grid.pasteFromClipboard();
        EXPECT_EQ(folder.readBytes(QDir(folder.path()).relativeFilePath(lastDataFile())), expected);
        EXPECT_EQ(model.rowCount(), 3);
    }
    // An empty line in the middle stays a line of its own.
    now = now.addSecs(1);
    clipboard.content = QStringLiteral("a\n\nb");
    grid.pasteFromClipboard();
    EXPECT_EQ(folder.readBytes(QDir(folder.path()).relativeFilePath(lastDataFile())), QByteArray("a\r\n\r\nb\r\n"));
}

TEST_F(GridFixture, AFirstLineOfColumnNamesIsAskedAboutAndNamesTheColumns)
{
    grid.writeDefaultHeader();
    // The first line looks like names and is asked about; answered yes, it becomes the header. The
    // first record ends with a TAB, so it has five pieces.
    clipboard.content = QStringLiteral("班级\t姓名\t学年\t荣誉\r\n一班\t张三\t2025\t一等奖\t\r\n二班\t李四\t2025\r\n");
    dialogs.answers = {true};
    grid.pasteFromClipboard();

    EXPECT_EQ(dialogs.questions, QStringList{RosterGrid::headerQuestion()});
    // Four names give columns 1 to 4, the trailing TAB adds an unnamed column 5 shown as |5|, and
    // shorter records get empty cells.
    EXPECT_EQ(rosterCells(model), (QList<QStringList>{texts({u"序号", u"班级|1|", u"姓名|2|", u"学年|3|", u"荣誉|4|", u"|5|"}),
                                                      texts({u"1", u"一班", u"张三", u"2025", u"一等奖", u""}),
                                                      texts({u"2", u"二班", u"李四", u"2025", u"", u""})}))
        << "a trailing TAB makes a fifth column, shown with its placeholder";
    // The snapshot is what the Windows program reads: records only.
    EXPECT_EQ(folder.readBytes(QDir(folder.path()).relativeFilePath(lastDataFile())),
              ansi::encode(QStringLiteral("一班\t张三\t2025\t一等奖\t\r\n二班\t李四\t2025\r\n")));
    EXPECT_TRUE(dialogs.messages.isEmpty());

    RosterModel restarted;
    PrintRange restartedRange;
    FakeTicker restartedTicker;
    RosterGrid again(restarted, settings, clipboard, dialogs, restartedRange, restartedTicker);
    // The restarted grid writes the default header first, so matching cells show the names came
    // from the side file saved beside the snapshot.
    again.writeDefaultHeader();
    again.reloadLast();
    EXPECT_EQ(rosterCells(restarted), rosterCells(model)) << "the names come back with the roster";
}

TEST_F(GridFixture, AFirstLineThatIsNoHeaderStaysARecord)
{
    grid.writeDefaultHeader();
    const struct {
        const char* name;
        QString clipboard;
        bool asked;
    } cases[] = {
        {"answered No", QStringLiteral("班级\t姓名\r\n一班\t张三\r\n"), true},
        {"not asked: a record", QStringLiteral("一班\t张三\r\n二班\t李四\r\n"), false},
    };
    // Each case moves the clock on and clears the recorded questions, so the question count and
    // the snapshot belong to this paste alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.questions.clear();
        now = now.addSecs(1);
        clipboard.content = c.clipboard;
        grid.pasteFromClipboard();
        EXPECT_EQ(dialogs.questions.size(), c.asked ? 1 : 0);
        // Either way the first line stays a record, giving two, and the default header with its 11
        // columns stays.
        EXPECT_EQ(model.recordCount(), 2);
        EXPECT_EQ(model.columnCount(), 11);
        EXPECT_EQ(model.cell(0, 2), QStringLiteral("姓名|2|"));
        EXPECT_FALSE(QFile::exists(rosterColumns::namesFilePath(lastDataFile()))) << "default columns need no names";
    }
}

TEST_F(GridFixture, APasteWithoutHeaderKeepsTheColumnsItFinds)
{
    grid.writeDefaultHeader();
    clipboard.content = QStringLiteral("班级\t荣誉\r\n一班\t一等奖\r\n");
    dialogs.answers = {true};
    // Answering yes makes 班级 and 荣誉 the column names.
    grid.pasteFromClipboard();
    now = now.addSecs(1);
    clipboard.content = QStringLiteral("二班\t二等奖\r\n三班\t三等奖\r\n");
    // This paste has no line of names, yet its records fill the same two named columns, and its
    // new snapshot gets a names file of its own.
    grid.pasteFromClipboard();
    EXPECT_EQ(rosterCells(model), (QList<QStringList>{texts({u"序号", u"班级|1|", u"荣誉|2|"}), texts({u"1", u"二班", u"二等奖"}),
                                                      texts({u"2", u"三班", u"三等奖"})}));
    EXPECT_EQ(rosterColumns::readNames(lastDataFile()), QStringList({QStringLiteral("班级"), QStringLiteral("荣誉")}));
}

TEST_F(GridFixture, ASideFileOfColumnNamesNeverHidesColumnsNorShowsGarbage)
{
    // A snapshot of four columns, as written by the Windows program or an
    // earlier save, and a side file that does not fit it.
    const QString snapshot = QDir(folder.path()).filePath(QStringLiteral("data.txt"));
    // data.txt holds one record of four pieces and is named as the last snapshot; its side file
    // data.txt.列名 is rewritten for each case.
    folder.writeBytes(QStringLiteral("data.txt"), ansi::encode(QStringLiteral("一班\t张三\t2025\t一等奖\r\n")));
    settings.write(QStringLiteral("记录"), QStringLiteral("最后数据文件"), snapshot);
    // A thousand LF bytes read as a thousand empty names.
    QByteArray thousand;
    for (int i = 0; i < 1000; ++i)
        thousand += "\n";
    const struct {
        const char* name;
        QByteArray sideFile;
        QStringList header;
        bool logged;
    } cases[] = {
        {"fewer names than columns: the others get their default names", "甲\n乙\n",
         texts({u"序号", u"甲|1|", u"乙|2|", u"学年|3|", u"学期|4|"}), false},
        {"more names than columns, within a roster's limit, are kept", "甲\n乙\n丙\n丁\n戊\n",
         texts({u"序号", u"甲|1|", u"乙|2|", u"丙|3|", u"丁|4|", u"戊|5|"}), false},
        {"a thousand empty names are ignored", thousand,
         texts({u"序号", u"班级|1|", u"姓名|2|", u"学年|3|", u"学期|4|", u"活动名|5|", u"组别|6|", u"项目|7|", u"名次|8|", u"",
                u""}),
         true},
        {"bytes that are no text are ignored", QByteArray("\xff\xfe\x00\x01garbage\n", 13),
         texts({u"序号", u"班级|1|", u"姓名|2|", u"学年|3|", u"学期|4|", u"活动名|5|", u"组别|6|", u"项目|7|", u"名次|8|", u"",
                u""}),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is removed before each case so only this reload's entries are searched for the
        // side file's name.
        QFile::remove(folder.file(QStringLiteral("vorvel.log")));
        folder.writeBytes(QStringLiteral("data.txt.列名"), c.sideFile);
        RosterModel restarted;
        PrintRange restartedRange;
        FakeTicker restartedTicker;
        RosterGrid again(restarted, settings, clipboard, dialogs, restartedRange, restartedTicker);
        // The restart writes the default header before reloading, so any column the side file does
        // not name keeps its default name.
        again.writeDefaultHeader();
        again.reloadLast();
        // Only the header row is compared; value(0) yields an empty list if the model has no rows
        // at all.
        EXPECT_EQ(rosterCells(restarted).value(0), c.header);
        // Columns 1 to 4 of the record must hold all four pieces whatever the side file holds.
        EXPECT_EQ(rosterCells(restarted).value(1).mid(1, 4), texts({u"一班", u"张三", u"2025", u"一等奖"}))
            << "every column shows";
        const QString log = QString::fromUtf8(folder.readBytes(QStringLiteral("vorvel.log")));
        // A side file that is rejected is logged by name, one that is used is not.
        EXPECT_EQ(log.contains(QStringLiteral("data.txt.列名")), c.logged) << log.toStdString();
    }
}
