/*
 * Checks that the grid's table model shows every roster operation the way a view would read it,
 * and that undo and redo bring back each earlier view. A fixture joins the rig's fake grid,
 * clipboard, dialogs, workbook reader and importer with the model and a fatal model tester.
 * Results come only through headerData, data, flags and setData. Operations and undo or redo go
 * through the grid, editor and importer, never through the model.
 */
#include "support/RosterRig.h"
#include "ui/RosterTableModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

using namespace vorvel;
using namespace vorvel::test;

namespace {

// The grid's model over the roster and its commands, watched by Qt's model
// tester, which fails on any change the model announces wrongly.
struct TableModelTest : ::testing::Test, RosterRig {
    // Declared before the tester because members are built in declaration order and the tester
    // connects to the table when it is constructed.
    RosterTableModel table{grid.editor()};
    QAbstractItemModelTester tester{&table, QAbstractItemModelTester::FailureReportingMode::Fatal};

    // Runs after both members exist, so the tester is already watching when the default header is
    // written.
    TableModelTest() { grid.writeDefaultHeader(); }

    // What the view shows of its first three columns: one "cell/cell/cell"
    // per row, the header first.
    QStringList shown() const
    {
        QStringList rows;
        QStringList header;
        // Capped at three columns, so a header reads like "序号/班级|1|/姓名|2|".
        for (int column = 0; column < std::min(table.columnCount(), 3); ++column)
            header.append(table.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
        rows.append(header.join(u'/'));
        for (int row = 0; row < table.rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < std::min(table.columnCount(), 3); ++column)
                cells.append(table.data(table.index(row, column), Qt::DisplayRole).toString());
            rows.append(cells.join(u'/'));
        }
        return rows;
    }
};

}  // namespace

TEST_F(TableModelTest, EveryRosterOperationIsShownRightAndUndoneRight)
{
    // Serves as the fake reader's key and later as the file dialog's answer in the import step.
    const QString path = QStringLiteral("/srv/名册.xls");
    reader.workbooks[path] = {FakeWorkbookReader::textCells(
        {{QStringLiteral("组别"), QStringLiteral("姓名")}, {QStringLiteral("甲组"), QStringLiteral("赵六")}})};
    const struct {
        const char* name;
        std::function<void(TableModelTest&)> operation;
        QStringList shown;  // first three columns
    } steps[] = {
        {"paste",
         [](TableModelTest& t) {
             t.clipboard.content = QStringLiteral("一班\t张三\r\n二班\t李四\r\n三班\t王五\r\n");
             t.grid.pasteFromClipboard();
         },
         {QStringLiteral("序号/班级|1|/姓名|2|"), QStringLiteral("1/一班/张三"), QStringLiteral("2/二班/李四"),
          QStringLiteral("3/三班/王五")}},
        {"edit through the view's model",
         [](TableModelTest& t) { EXPECT_TRUE(t.table.setData(t.table.index(1, 2), QStringLiteral("李思"))); },
         {QStringLiteral("序号/班级|1|/姓名|2|"), QStringLiteral("1/一班/张三"), QStringLiteral("2/二班/李思"),
          QStringLiteral("3/三班/王五")}},
        {"add a row above record 2",
         [](TableModelTest& t) { t.grid.editor().insertRow(2); },
         {QStringLiteral("序号/班级|1|/姓名|2|"), QStringLiteral("1/一班/张三"), QStringLiteral("2//"),
          QStringLiteral("3/二班/李思"), QStringLiteral("4/三班/王五")}},
        {"delete records 1 and 3",
         [](TableModelTest& t) {
             // After the insert, rows are 张三, empty, 李思, 王五. Removing records 1 and 3 leaves the
             // empty row and 王五, renumbered 1 and 2.
             t.grid.editor().deleteRows({1, 3});
         },
         {QStringLiteral("序号/班级|1|/姓名|2|"), QStringLiteral("1//"), QStringLiteral("2/三班/王五")}},
        {"clear",
         [](TableModelTest& t) {
             // Confirms the clear prompt in advance.
             t.dialogs.answers = {true};
             t.grid.clear();
         },
         {QStringLiteral("序号/班级|1|/姓名|2|")}},
        {"import",
         [&](TableModelTest& t) {
             // The workbook's first header cell, 组别, replaces 班级 in the shown header.
             t.dialogs.fileAnswers.push_back(path);
             t.importer.importRoster();
         },
         {QStringLiteral("序号/组别|1|/姓名|2|"), QStringLiteral("1/甲组/赵六")}},
    };
    // Holds the view before any step, so the six steps give seven states.
    QList<QStringList> states = {shown()};
    for (const auto& s : steps) {
        s.operation(*this);
        EXPECT_EQ(shown(), s.shown) << s.name;
        states.append(shown());
    }
    // Starting at the second-to-last state makes each undo step back exactly one operation, ending
    // at the state before the paste.
    for (qsizetype i = states.size() - 2; i >= 0; --i) {
        grid.editor().undo();
        EXPECT_EQ(shown(), states.at(i)) << "undo to state " << i;
    }
    // Redo walks forward over the same states, so every operation must be one undoable step.
    for (qsizetype i = 1; i < states.size(); ++i) {
        grid.editor().redo();
        EXPECT_EQ(shown(), states.at(i)) << "redo to state " << i;
    }
}

TEST_F(TableModelTest, OnlyRecordCellsAreEditableAndAnEditIsOneCellsChange)
{
    clipboard.content = QStringLiteral("一班\t张三\r\n二班\t李四\r\n");
    grid.pasteFromClipboard();
    // The 序号 column holds numbering, not record data.
    EXPECT_FALSE(table.flags(table.index(0, 0)) & Qt::ItemIsEditable) << "序号";
    EXPECT_TRUE(table.flags(table.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(table.setData(table.index(0, 0), QStringLiteral("9")));
    EXPECT_EQ(table.data(table.index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("1"));
    EXPECT_EQ(table.data(table.index(1, 2), Qt::EditRole).toString(), QStringLiteral("李四"));

    // Attached after the paste, so they count only the single edit below.
    QSignalSpy changed(&table, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&table, &QAbstractItemModel::modelReset);
    table.setData(table.index(1, 2), QStringLiteral("李思"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(reset.count(), 0) << "the view keeps its scroll place and selection";
    // Table row 1 lands at model row 2; here table rows sit one below model rows.
    EXPECT_EQ(model.cell(2, 2), QStringLiteral("李思"));
}
