/*
 * Tests findHeaderRow, which returns the 0-based index of the row that names the columns, looking
 * past titles, empty rows and notes. A row counts only when it starts with a non-empty cell, names
 * more than one column, has a record under it and lies within the first rows a title can take.
 * Otherwise the answer is 0, as for an empty sheet.
 */
#include "core/roster/HeaderRow.h"
#include "support/RosterCells.h"

#include <gtest/gtest.h>

using namespace vorvel;
using namespace vorvel::test;

TEST(HeaderRow, TheColumnNamesAreFoundBelowTitlesAndNotes)
{
    const QStringList names = texts({u"班级", u"姓名", u"项目", u"名次"});
    const QStringList record = texts({u"一班", u"张三", u"跳远", u"1"});
    // A merged title: text only in the first cell, the other three empty.
    const QStringList title = texts({u"2025年秋季运动会获奖名单", u"", u"", u""});
    const struct {
        const char* name;
        QList<QStringList> rows;
        // Expected 0-based index; every case where no row qualifies expects 0.
        qsizetype header;
    } cases[] = {
        {"names in row 1", {names, record, record}, 0},
        {"a merged title above the names", {title, names, record}, 1},
        {"a title, an empty row and a note", {title, texts({u""}), texts({u"注：按班级排列"}), names, record}, 3},
        {"a note of two cells beside which the names run on", {texts({u"学校：第一小学", u"日期：10月"}), names, record}, 1},
        {"an empty row between the names and the records", {title, names, texts({u""}), record}, 1},
        {"records with a remark right of the names", {title, names, texts({u"一班", u"张三", u"跳远", u"1", u"补"})}, 1},
        {"a row that starts with an empty cell names no columns", {texts({u"", u"姓名", u"项目"}), record}, 0},
        {"names without a record under them", {title, names}, 0},
        {"one column only", {texts({u"获奖名单"}), texts({u"姓名"}), texts({u"张三"})}, 0},
        {"an empty sheet", {}, 0},
        {"names below the first rows a title can take",
         {title, texts({u""}), texts({u""}), texts({u""}), texts({u""}), texts({u""}), texts({u""}), texts({u""}), texts({u""}),
          texts({u""}), names, record},
         0},
        {"blank cells count as empty", {texts({u"获奖名单", u"  "}), names, record}, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(findHeaderRow(c.rows), c.header) << c.name;
}
