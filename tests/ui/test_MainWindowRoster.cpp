// The roster in the main window: pasted, imported, cleared, edited in its
// cells and rows, undone, with its header row, and back after a restart.
#include "GridInput.h"
#include "ui/StatusLabel.h"
#include "MainWindowTest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace vorvel;
using namespace vorvel::test;

// Pastes five headerless records and checks that clicking a cell sets both range boxes to that
// record. It then stores 4 under 最后打铃条目 and restarts, to check that the roster, range and column
// widths come back.
TEST_F(MainWindowTest, PastedRosterComesBackAfterARestartWithTheStoredRange)
{
    start();
    clipboard->content = QStringLiteral("一班\t张三\r\n二班\t李四\r\n三班\t王五\r\n四班\t赵六\r\n五班\t孙七\r\n");
    window->findChild<QAction*>(QStringLiteral("粘贴名单"))->trigger();
    RosterView* grid = window->grid();
    ASSERT_EQ(grid->model()->rowCount(), 5);

    // Clicking a cell of record 5 makes the range that record.
    const QModelIndex cell = grid->model()->index(4, 2);
    // Row index 4 is the fifth record, and the range boxes show 1-based record numbers, so both
    // read 5.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    EXPECT_EQ(control<QLineEdit>(u"编辑框1")->text(), QStringLiteral("5"));
    EXPECT_EQ(control<QLineEdit>(u"编辑框2")->text(), QStringLiteral("5"));
    // The header row changes nothing.
    QTest::mouseClick(grid->horizontalHeader(), Qt::LeftButton, {}, QPoint(100, 10));
    // A click on the header at (100,10) leaves the boxes at 5.
    EXPECT_EQ(control<QLineEdit>(u"编辑框1")->text(), QStringLiteral("5"));

    // The stored value is written directly before the restart. This shows that the range after a
    // restart comes from that setting, not from the clicked record 5.
    app->settings().write(QStringLiteral("记录"), QStringLiteral("最后打铃条目"), QStringLiteral("4"));
    restart();
    grid = window->grid();
    ASSERT_EQ(grid->model()->rowCount(), 5);
    EXPECT_EQ(grid->model()->data(grid->model()->index(3, 2)).toString(), QStringLiteral("赵六"));
    // Column 0 holds the 1-based 序号, so row index 3 shows 4.
    EXPECT_EQ(grid->model()->data(grid->model()->index(3, 0)).toString(), QStringLiteral("4"));
    EXPECT_EQ(control<QLineEdit>(u"编辑框1")->text(), QStringLiteral("4"));
    EXPECT_EQ(control<QLineEdit>(u"编辑框2")->text(), QStringLiteral("4"));
    // Column widths after a restart depend on the header text; the failure message ties the width
    // 64 to the 7 bytes of 班级|1|.
    EXPECT_EQ(grid->columnWidth(1), 64) << "班级|1| is 7 bytes";
    EXPECT_EQ(grid->columnWidth(5), 82);
}

// With no prepared answer, the clear question comes back No, so the one pasted row stays. The
// second click, answered Yes, empties the grid, widens column 3 to 80 and keeps the default header
// names such as 班级|1|.
TEST_F(MainWindowTest, ClearButtonEmptiesTheGridAndWidensEveryColumnToEighty)
{
    start();
    clipboard->content = QStringLiteral("a\tb\r\n");
    app->rosterGrid().pasteFromClipboard();
    QTest::mouseClick(control<QAbstractButton>(u"按钮4"), Qt::LeftButton);
    EXPECT_EQ(dialogs->questions, QStringList{RosterGrid::clearQuestion()});
    EXPECT_EQ(window->grid()->model()->rowCount(), 1) << "No keeps the roster";
    dialogs->answers = {true};
    QTest::mouseClick(control<QAbstractButton>(u"按钮4"), Qt::LeftButton);
    EXPECT_EQ(window->grid()->model()->rowCount(), 0);
    EXPECT_EQ(window->grid()->columnWidth(3), 80);
    EXPECT_EQ(window->grid()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("班级|1|"));
}

TEST_F(MainWindowTest, ImportButtonPutsTheChosenWorkbookIntoTheGrid)
{
    start();
    const QString path = QStringLiteral("/srv/名册/三年级.xls");
    // The fake reader maps the path to one sheet of text cells, and the file dialog fake returns
    // that path. The first row becomes column names and the second a record; with the 序号 column
    // added, that makes three columns.
    workbooks->workbooks[path] = {test::FakeWorkbookReader::textCells(
        {{QStringLiteral("班级"), QStringLiteral("姓名")}, {QStringLiteral("一班"), QStringLiteral("张三")}})};
    dialogs->fileAnswers.push_back(path);
    QTest::mouseClick(control<QAbstractButton>(u"按钮6"), Qt::LeftButton);

    ASSERT_EQ(dialogs->fileRequests.size(), 1);
    EXPECT_EQ(dialogs->fileRequests.front().title, QStringLiteral("请选择名册文件"));
    QAbstractItemModel* grid = window->grid()->model();
    ASSERT_EQ(grid->columnCount(), 3);
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->headerData(1, Qt::Horizontal).toString(), QStringLiteral("班级|1|"));
    EXPECT_EQ(grid->data(grid->index(0, 0)).toString(), QStringLiteral("1"));
    EXPECT_EQ(grid->data(grid->index(0, 2)).toString(), QStringLiteral("张三"));
    // After the import, the workbook reader must no longer be running.
    EXPECT_FALSE(workbooks->isRunning());

    // The imported roster is the one the next start shows.
    restart();
    // After the restart, the grid model is fetched again because the window was rebuilt.
    grid = window->grid()->model();
    ASSERT_EQ(grid->columnCount(), 3);
    EXPECT_EQ(grid->headerData(2, Qt::Horizontal).toString(), QStringLiteral("姓名|2|"));
    EXPECT_EQ(grid->data(grid->index(0, 2)).toString(), QStringLiteral("张三"));
}

TEST_F(MainWindowTest, APastedHeaderLineNamesTheColumnsAfterARestartToo)
{
    start();
    clipboard->content = QStringLiteral("班级\t姓名\t学年\t荣誉\r\n一班\t张三\t2025\t一等奖\r\n");
    // Answering yes to the header question turns the first line into column names. Four pasted
    // columns plus 序号 give five grid columns, and one record.
    dialogs->answers = {true};
    window->findChild<QAction*>(QStringLiteral("粘贴名单"))->trigger();
    EXPECT_EQ(dialogs->questions, QStringList{QStringLiteral("第一行是标题吗？")});
    QAbstractItemModel* grid = window->grid()->model();
    ASSERT_EQ(grid->rowCount(), 1) << "the header line is no record";
    ASSERT_EQ(grid->columnCount(), 5);
    EXPECT_EQ(grid->headerData(4, Qt::Horizontal).toString(), QStringLiteral("荣誉|4|"));

    restart();
    grid = window->grid()->model();
    // The header names from the pasted line survive the restart along with the data.
    EXPECT_EQ(grid->headerData(4, Qt::Horizontal).toString(), QStringLiteral("荣誉|4|"));
    EXPECT_EQ(grid->data(grid->index(0, 4)).toString(), QStringLiteral("一等奖"));
}

TEST_F(MainWindowTest, CellsAreEditedInPlaceAndCtrlZAndCtrlYUndoAndRedo)
{
    start();
    clipboard->content = QStringLiteral("一班\t张三\r\n二班\t李四\r\n");
    app->rosterGrid().pasteFromClipboard();
    // Roster cells are addressed by 1-based record number, with column 0 holding the 序号; edits go
    // through the focused grid view.
    RosterView* grid = focusGrid();

    // Typing replaces the cell's text; Enter takes it.
    clickCell(grid, 2, 2);
    // Typing starts an edit that replaces the cell's text, and pressReturn commits it into record
    // 2's name column.
    typeInto(grid, QStringLiteral("Li Si"));
    pressReturn();
    EXPECT_EQ(app->roster().cell(2, 2), QStringLiteral("Li Si"));

    // Chinese comes through the input method.
    clickCell(grid, 1, 2);
    // Input-method text arrives as a QInputMethodEvent commit string, not as key events, so it is
    // sent directly to the grid.
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("王五"));
    QApplication::sendEvent(grid, &typed);
    pressReturn();
    EXPECT_EQ(app->roster().cell(1, 2), QStringLiteral("王五"));

    // 序号 is not edited, neither by typing nor by a double-click.
    clickCell(grid, 1, 0);
    typeInto(grid, QStringLiteral("9"));
    // The 序号 column is shown by a separate frozen-column view, so the double-click is aimed at row
    // 0's cell in that view's viewport.
    QTest::mouseDClick(grid->frozenColumn()->viewport(), Qt::LeftButton, {},
                       grid->frozenColumn()->visualRect(grid->model()->index(0, 0)).center());
    EXPECT_EQ(app->roster().cell(1, 0), QStringLiteral("1"));
    EXPECT_FALSE(editing(grid));

    grid->setFocus();
    // Ctrl+Z is sent to the window, not the grid. The first undo reverts the most recent edit (王五
    // back to 张三), the second undoes the earlier one, and Ctrl+Y redoes the Li Si edit.
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(app->roster().cell(1, 2), QStringLiteral("张三"));
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(app->roster().cell(2, 2), QStringLiteral("李四"));
    QTest::keyClick(window.get(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(app->roster().cell(2, 2), QStringLiteral("Li Si"));

    // The edit is the roster of the next start.
    restart();
    EXPECT_EQ(app->roster().cell(2, 2), QStringLiteral("Li Si"));
}

// Deletes records 1 and 3 from the grid menu, appends a row and inserts a row, then undoes those
// three steps. The 序号 column is renumbered after each change.
TEST_F(MainWindowTest, RowsAreAddedAndDeletedFromThePopUpAndComeBackByUndo)
{
    start();
    clipboard->content = QStringLiteral("一班\t甲\r\n二班\t乙\r\n三班\t丙\r\n");
    app->rosterGrid().pasteFromClipboard();
    RosterView* grid = window->grid();
    auto* undo = window->findChild<QAction*>(QStringLiteral("撤销"));
    auto* redo = window->findChild<QAction*>(QStringLiteral("重做"));
    // The paste itself is on the undo stack, so undo is enabled before any edit.
    EXPECT_TRUE(undo->isEnabled()) << "the paste can be undone";
    EXPECT_FALSE(redo->isEnabled());

    clickCell(grid, 1, 2);
    // Ctrl-click adds record 3 to the selection, so the menu's delete item counts 2 rows.
    clickCell(grid, 3, 2, Qt::ControlModifier);
    window->showGridMenu({});
    EXPECT_TRUE(popups.back().visibleItems.contains(QStringLiteral("删除选中的 2 行")));
    // The action is found by the object name 删除选中的, without the count, while its visible text
    // carries the count.
    window->findChild<QAction*>(QStringLiteral("删除选中的"))->trigger();
    ASSERT_EQ(app->roster().recordCount(), 1);
    // The remaining record 乙 becomes record 1, with its 序号 renumbered to 1.
    EXPECT_EQ(app->roster().cell(1, 0), QStringLiteral("1"));
    EXPECT_EQ(app->roster().cell(1, 2), QStringLiteral("乙"));

    window->findChild<QAction*>(QStringLiteral("在末尾添加一行"))->trigger();
    ASSERT_EQ(app->roster().recordCount(), 2);
    // The current cell is row 1, column 1, the first roster column of the new second record. The
    // first range box follows it to 2.
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, 1)) << "the new record is ready to be typed in";
    EXPECT_EQ(control<QLineEdit>(u"编辑框1")->text(), QStringLiteral("2"));

    clickCell(grid, 1, 2);
    // Insert places an empty record before the clicked record 1. This moves 乙 to record 2 and
    // renumbers the last record's 序号 to 3.
    window->findChild<QAction*>(QStringLiteral("插入一行"))->trigger();
    EXPECT_EQ(app->roster().cell(2, 2), QStringLiteral("乙"));
    EXPECT_EQ(app->roster().cell(3, 0), QStringLiteral("3"));

    // Three undos revert the insert, the append and the delete, restoring the three pasted records
    // and enabling redo.
    undo->trigger();
    undo->trigger();
    undo->trigger();
    EXPECT_EQ(app->roster().recordCount(), 3);
    EXPECT_EQ(app->roster().cell(3, 2), QStringLiteral("丙"));
    EXPECT_TRUE(redo->isEnabled());
}

TEST_F(MainWindowTest, AWorkbookWithATitleAboveItsColumnNamesIsAskedAboutAndImportedFromThem)
{
    start();
    const QString path = QStringLiteral("/srv/名册/运动会.xlsx");
    // The sheet holds a title row, an empty row, then column names in row 3. The question quotes
    // that row joined by ideographic spaces, and the yes answer makes it the header.
    workbooks->workbooks[path] = {
        test::FakeWorkbookReader::textCells({{QStringLiteral("2025年秋季运动会获奖名单"), QString(), QString()},
                                             {QString()},
                                             {QStringLiteral("班级"), QStringLiteral("姓名"), QStringLiteral("项目")},
                                             {QStringLiteral("一班"), QStringLiteral("张三"), QStringLiteral("跳远")},
                                             {QStringLiteral("二班"), QStringLiteral("李四"), QStringLiteral("跳高")}})};
    dialogs->fileAnswers.push_back(path);
    dialogs->answers = {true};
    QTest::mouseClick(control<QAbstractButton>(u"按钮6"), Qt::LeftButton);

    ASSERT_EQ(dialogs->questions.size(), 1);
    EXPECT_TRUE(dialogs->questions.front().startsWith(QStringLiteral("第 3 行是列名吗？\n\n班级　姓名　项目")))
        << dialogs->questions.front().toStdString();
    QAbstractItemModel* grid = window->grid()->model();
    // Three named columns plus 序号 give four, and only the two data rows below the names become
    // records.
    ASSERT_EQ(grid->columnCount(), 4);
    ASSERT_EQ(grid->rowCount(), 2) << "the names are no record";
    EXPECT_EQ(grid->headerData(2, Qt::Horizontal).toString(), QStringLiteral("姓名|2|"));
    EXPECT_EQ(grid->data(grid->index(1, 2)).toString(), QStringLiteral("李四"));
}

TEST_F(MainWindowTest, TheLineUnderTheGridSaysWhatTheTemplateLacksAfterEachPasteAndImportAndNoLonger)
{
    useTemplate();
    // The template text names fields |1|, |2| and |3|. After a two-column paste, the status line
    // reports |3| as missing.
    folder.writeBytes(QStringLiteral("t.doc"), QByteArrayLiteral("|1|:|2|:|3|"));
    start();
    QLabel* status = window->statusLine();
    clipboard->content = QStringLiteral("班级\t姓名\r\n一班\t张三\r\n");
    dialogs->answers = {true};
    window->findChild<QAction*>(QStringLiteral("粘贴名单"))->trigger();
    EXPECT_EQ(status->text(), QStringLiteral("模板中的 |3| 在名册中没有对应的列"));

    // A preview says it after its own line.
    control<QLineEdit>(u"编辑框1")->setText(QStringLiteral("1"));
    control<QLineEdit>(u"编辑框2")->setText(QStringLiteral("1"));
    // Previewing record 1 puts its own line first, with the template warning after a full-width
    // semicolon.
    QTest::mouseClick(control<QAbstractButton>(u"按钮1"), Qt::LeftButton);
    EXPECT_EQ(status->text(), QStringLiteral("已预览第 1 条；模板中的 |3| 在名册中没有对应的列"));

    // A roster with the third column: the warning goes, the preview's line stays.
    const QString path = QStringLiteral("/srv/名册/三年级.xls");
    workbooks->workbooks[path] = {
        test::FakeWorkbookReader::textCells({{QStringLiteral("班级"), QStringLiteral("姓名"), QStringLiteral("名次")},
                                             {QStringLiteral("一班"), QStringLiteral("张三"), QStringLiteral("1")}})};
    dialogs->fileAnswers.push_back(path);
    // The imported workbook has a third column, so the warning is dropped and only the preview's
    // line remains.
    QTest::mouseClick(control<QAbstractButton>(u"按钮6"), Qt::LeftButton);
    EXPECT_EQ(status->text(), QStringLiteral("已预览第 1 条"));
}
