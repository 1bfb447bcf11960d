/*
 * Exercises the undo history that RosterEditor keeps over a RosterModel: each accepted setCell,
 * insertRow, deleteRows or replace is one step, undo and redo walk the steps in order, and the 序号
 * column is renumbered so record k sits in row k. Edits that change nothing return false and add
 * no step. The editor also signals edits and history changes, replaces tabs and line breaks typed
 * into cells, and widens a column when a longer text needs it.
 */
#include "core/roster/RosterEditor.h"
#include "core/roster/RosterModel.h"
#include "core/roster/RosterText.h"
#include "support/RosterCells.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace vorvel;
using namespace vorvel::test;

namespace {

// Every test starts from three records with a class in column 1 and a name in column 2.
struct EditorTest : ::testing::Test {
    RosterModel model;
    RosterEditor editor{model};

    EditorTest() { appendRosterRows(model, QStringLiteral("一班\t张三\r\n二班\t李四\r\n三班\t王五\r\n")); }

    // "number:class:name" of every record.
    QStringList records() const
    {
        QStringList rows;
        for (int row = 1; row < model.rowCount(); ++row)
            rows.append(model.cell(row, 0) + u':' + model.cell(row, 1) + u':' + model.cell(row, 2));
        return rows;
    }
};

}  // namespace

TEST_F(EditorTest, EachStepIsUndoneAndRedoneInTurnAndRecordKStaysRowK)
{
    const QStringList start = records();
    const struct {
        const char* name;
        std::function<bool(RosterEditor&)> step;
        QStringList after;
    } steps[] = {
        {"edit a name",
         [](RosterEditor& e) { return e.setCell(2, 2, QStringLiteral("李思")); },
         {QStringLiteral("1:一班:张三"), QStringLiteral("2:二班:李思"), QStringLiteral("3:三班:王五")}},
        {"insert above record 2",
         [](RosterEditor& e) { return e.insertRow(2); },
         {QStringLiteral("1:一班:张三"), QStringLiteral("2::"), QStringLiteral("3:二班:李思"), QStringLiteral("4:三班:王五")}},
        {"type into the new record",
         [](RosterEditor& e) { return e.setCell(2, 2, QStringLiteral("新生")); },
         {QStringLiteral("1:一班:张三"), QStringLiteral("2::新生"), QStringLiteral("3:二班:李思"),
          QStringLiteral("4:三班:王五")}},
        {"append at the end",
         [](RosterEditor& e) { return e.insertRow(5); },
         {QStringLiteral("1:一班:张三"), QStringLiteral("2::新生"), QStringLiteral("3:二班:李思"), QStringLiteral("4:三班:王五"),
          QStringLiteral("5::")}},
        {"delete records 1, 3 and 5 chosen out of order",
         [](RosterEditor& e) {
             // Order and duplicates do not matter: record 3 is deleted once, and of the five
             // records 新生 and 王五 remain, renumbered 1 and 2.
             return e.deleteRows({5, 1, 3, 3});
         },
         {QStringLiteral("1::新生"), QStringLiteral("2:三班:王五")}},
    };
    // states holds the roster before the first step and after each step, six entries in all, so
    // undoing walks it back from the second-to-last entry to entry 0 and redoing forward from
    // entry 1.
    QList<QStringList> states = {start};
    for (const auto& s : steps) {
        ASSERT_TRUE(s.step(editor)) << s.name;
        EXPECT_EQ(records(), s.after) << s.name;
        states.append(records());
    }
    for (qsizetype i = states.size() - 2; i >= 0; --i) {
        editor.undo();
        EXPECT_EQ(records(), states.at(i)) << "undo back to state " << i;
    }
    EXPECT_FALSE(editor.canUndo());
    for (qsizetype i = 1; i < states.size(); ++i) {
        editor.redo();
        EXPECT_EQ(records(), states.at(i)) << "redo to state " << i;
    }
    EXPECT_FALSE(editor.canRedo());
}

TEST_F(EditorTest, WhatIsNoChangeMakesNoStep)
{
    EXPECT_FALSE(editor.setCell(1, 2, QStringLiteral("张三"))) << "the same text";
    // Column 0 holds the numbers the editor writes itself, so typing into it is refused.
    EXPECT_FALSE(editor.setCell(1, 0, QStringLiteral("9"))) << "序号 is the program's";
    EXPECT_FALSE(editor.setCell(0, 2, QStringLiteral("名字"))) << "the header row is no record";
    EXPECT_FALSE(editor.setCell(4, 2, QStringLiteral("x"))) << "no record 4";
    EXPECT_FALSE(editor.setCell(1, 11, QStringLiteral("x"))) << "no column 11";
    EXPECT_FALSE(editor.insertRow(0));
    // With three records, rows 1 to 4 are valid insert positions, 4 appending after the last; row
    // 5 lies past that.
    EXPECT_FALSE(editor.insertRow(5));
    EXPECT_FALSE(editor.deleteRows({0, 4, -1}));
    EXPECT_FALSE(editor.canUndo());
    EXPECT_EQ(model.cell(1, 0), QStringLiteral("1"));
}

TEST_F(EditorTest, TabsAndLineBreaksTypedIntoACellBecomeBlanks)
{
    ASSERT_TRUE(editor.setCell(1, 2, QStringLiteral("张\t三\r\n丰")));
    // Each TAB, CR and LF becomes one blank, so the CR LF pair gives two.
    EXPECT_EQ(model.cell(1, 2), QStringLiteral("张 三  丰"));
    EXPECT_EQ(rosterRecordsText(model).count(u'\n'), 3) << "still one snapshot line per record";
}

TEST_F(EditorTest, ANewStepDropsWhatCouldBeRedoneAndTheOldestStepsGo)
{
    editor.setCell(1, 2, QStringLiteral("甲"));
    editor.undo();
    ASSERT_TRUE(editor.canRedo());
    // A new step after an undo empties the redo list, so 甲 can never come back.
    editor.setCell(1, 2, QStringLiteral("乙"));
    EXPECT_FALSE(editor.canRedo());
    editor.undo();
    EXPECT_EQ(model.cell(1, 2), QStringLiteral("张三"));
    editor.undo();
    EXPECT_EQ(model.cell(1, 2), QStringLiteral("张三")) << "甲 is no longer a step to undo";
    EXPECT_FALSE(editor.canUndo());
    editor.redo();
    EXPECT_EQ(model.cell(1, 2), QStringLiteral("乙"));
    EXPECT_FALSE(editor.canRedo()) << "乙 only";
    editor.redo();
    EXPECT_EQ(model.cell(1, 2), QStringLiteral("乙"));

    // Every value from 0 to historyLimit + 9 differs from what the cell holds, so each call is a
    // step; only the newest historyLimit stay, the oldest of them writing 10, so undoing them all
    // leaves the 9 written by the last dropped step.
    for (int i = 0; i < RosterEditor::historyLimit + 10; ++i)
        editor.setCell(1, 1, QString::number(i));
    int undone = 0;
    while (editor.canUndo()) {
        editor.undo();
        ++undone;
    }
    EXPECT_EQ(undone, RosterEditor::historyLimit);
    EXPECT_EQ(model.cell(1, 1), QStringLiteral("9")) << "the ten oldest steps are gone";
}

TEST_F(EditorTest, AReplacementIsOneStepWithItsWidthsAndColumns)
{
    RosterModel other;
    other.setColumnCount(3);
    appendRosterRows(other, QStringLiteral("x\ty\r\n"));
    other.setColumnWidth(1, 123);
    const QList<QStringList> before = rosterCells(model);
    // replace takes the other model's column count, widths and records as a single step; undoing
    // it brings back all eleven columns and the three records.
    editor.replace(other);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.columnWidth(1), 123);
    EXPECT_EQ(model.recordCount(), 1);
    editor.undo();
    EXPECT_EQ(rosterCells(model), before);
    EXPECT_EQ(model.columnCount(), 11);
    editor.redo();
    EXPECT_EQ(model.cell(1, 2), QStringLiteral("y"));
}

TEST_F(EditorTest, EditsAndTheirUndoingAreToldButAReplacementIsNot)
{
    QSignalSpy edited(&editor, &RosterEditor::edited);
    QSignalSpy history(&editor, &RosterEditor::historyChanged);
    editor.setCell(1, 2, QStringLiteral("甲"));
    RosterModel other;
    editor.replace(other);
    // replace leaves edited silent while undo and redo each emit it, giving 3; historyChanged
    // fires for all four calls.
    EXPECT_EQ(edited.count(), 1);
    editor.undo();
    editor.redo();
    EXPECT_EQ(edited.count(), 3);
    EXPECT_EQ(history.count(), 4);
}

TEST_F(EditorTest, ALongerTextWidensItsColumnAndNothingNarrowsIt)
{
    model.setColumnWidth(2, 50);
    editor.setCell(1, 2, QStringLiteral("欧阳明月清风徐来水波不兴"));  // 24 bytes
    // 24 bytes at 9.1 pixels per byte is 218.4, which rounds to 218; the shorter text afterwards
    // leaves that width alone.
    EXPECT_EQ(model.columnWidth(2), 218);
    editor.setCell(1, 2, QStringLiteral("甲"));
    EXPECT_EQ(model.columnWidth(2), 218);
}
