/*
 * Checks the text helpers that fill a RosterModel from pasted text and that end every line with CR
 * LF. appendRosterRows makes one record per line, splits it at TABs into columns from 1 on,
 * numbers column 0 and reports lines with more pieces than columns. rosterTextWithCrLf normalises
 * line ends for a snapshot.
 */
#include "core/roster/RosterModel.h"
#include "core/roster/RosterText.h"

#include <gtest/gtest.h>

using namespace vorvel;

namespace {

// Row r of the model as "c0|c1|c2", for compact expectations.
QString rowText(const RosterModel& model, int row, int columns = 3)
{
    // Column 0 is 序号, so the default of three covers the number and the first two pieces.
    QStringList cells;
    for (int c = 0; c < columns; ++c)
        cells.append(model.cell(row, c));
    return cells.join(u'|');
}

}  // namespace

TEST(RosterText, FillsOneRecordRowPerLine)
{
    const struct {
        const char* name;
        QString text;
        QStringList rows;  // "number|column 1|column 2" per record row
    } cases[] = {
        {"CR LF after every line",
         QStringLiteral("一班\t张三\r\n二班\t李四\r\n"),
         {QStringLiteral("1|一班|张三"), QStringLiteral("2|二班|李四")}},
        {"no break after the last line",
         QStringLiteral("一班\t张三\r\n二班\t李四"),
         {QStringLiteral("1|一班|张三"), QStringLiteral("2|二班|李四")}},
        {"empty line between records",
         QStringLiteral("a\tb\r\n\r\nc\td\r\n"),
         {QStringLiteral("1|a|b"), QStringLiteral("2||"), QStringLiteral("3|c|d")}},
        {"LF-only lines of other desktops", QStringLiteral("a\tb\nc\td\n"), {QStringLiteral("1|a|b"), QStringLiteral("2|c|d")}},
        {"line without TAB is one piece", QStringLiteral("张三\r\n"), {QStringLiteral("1|张三|")}},
        {"empty cells kept in place", QStringLiteral("\t李四\r\n"), {QStringLiteral("1||李四")}},
        {"empty text", QString(), {}},
    };
    for (const auto& c : cases) {
        RosterModel model;
        appendRosterRows(model, c.text);
        // One row per record plus the header row at 0; empty text adds none, while an empty line
        // between records still makes one.
        ASSERT_EQ(model.rowCount(), c.rows.size() + 1) << c.name;
        for (int i = 0; i < c.rows.size(); ++i)
            EXPECT_EQ(rowText(model, i + 1), c.rows.at(i)) << c.name;
    }
}

TEST(RosterText, PiecesBeyondTheLastColumnAreCountedNotPlaced)
{
    RosterModel model;
    model.setColumnCount(3);
    // With three columns only two pieces fit beside 序号: c and d are dropped and the line counts
    // once in linesCut, while x fits.
    const FillResult result = appendRosterRows(model, QStringLiteral("a\tb\tc\td\r\nx\r\n"));
    EXPECT_EQ(result.linesCut, 1);
    // The model is not widened to take the extra pieces.
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(rowText(model, 1), QStringLiteral("1|a|b"));
}

TEST(RosterText, SnapshotTextHasCrLfAfterEveryLine)
{
    EXPECT_EQ(rosterTextWithCrLf(QStringLiteral("a\tb\nc")), QStringLiteral("a\tb\r\nc\r\n"));
    // Text that already ends each line with CR LF, empty lines included, comes back unchanged;
    // empty text stays empty.
    EXPECT_EQ(rosterTextWithCrLf(QStringLiteral("a\r\n\r\nb\r\n")), QStringLiteral("a\r\n\r\nb\r\n"));
    EXPECT_EQ(rosterTextWithCrLf(QString()), QString());
}
