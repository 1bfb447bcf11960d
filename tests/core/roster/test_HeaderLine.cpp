/*
 * Tests looksLikeHeaderLine, which decides whether the first of the pasted lines looks like column
 * names worth a question. The cases show that a usual name, with a colon or blanks trimmed or with
 * a placeholder, is enough. A number in the line, full-width digits included, marks a record,
 * while plain text over a column of numbers still counts as names.
 */
#include "core/roster/HeaderLine.h"
#include "support/RosterCells.h"

#include <gtest/gtest.h>

using namespace vorvel;
using namespace vorvel::test;

TEST(HeaderLine, AFirstLineIsAskedAboutWhenItLooksLikeColumnNames)
{
    // asked is the expected answer; an empty first line or no lines at all never asks.
    const struct {
        const char* name;
        QList<QStringList> lines;
        bool asked;
    } cases[] = {
        {"usual names", {texts({u"班级", u"姓名", u"学年", u"荣誉"}), texts({u"一班", u"张三", u"2025", u"一等奖"})}, true},
        {"one usual name among others", {texts({u"Class", u"姓名"}), texts({u"1A", u"Tom"})}, true},
        {"names with a colon and blanks", {texts({u" 姓名：", u"备注"}), texts({u"张三", u""})}, true},
        {"a header copied from this grid", {texts({u"班级|1|", u"姓名｜２｜"}), texts({u"一班", u"张三"})}, true},
        {"a header alone", {texts({u"姓名"})}, true},
        {"a record", {texts({u"一班", u"张三", u"2025-2026", u"一"}), texts({u"二班", u"李四", u"2025-2026", u"二"})}, false},
        {"a record that holds a number", {texts({u"姓名", u"3"}), texts({u"张三", u"4"})}, false},
        {"full-width digits are numbers too", {texts({u"姓名", u"３"}), texts({u"张三", u"4"})}, false},
        {"text over a column of numbers", {texts({u"Name", u"Score"}), texts({u"Tom", u"95"}), texts({u"Ann", u"88.5"})}, true},
        {"text over a column of mixed cells",
         {texts({u"Name", u"Score"}), texts({u"Tom", u"95"}), texts({u"Ann", u"absent"})},
         false},
        {"a record value that merely contains a column name",
         {texts({u"2025学年", u"上学期"}), texts({u"2026学年", u"下学期"})},
         false},
        {"an empty line", {texts({u""}), texts({u"一班"})}, false},
        {"nothing pasted", {}, false},
    };
    // Each failure is reported with the case's name.
    for (const auto& c : cases)
        EXPECT_EQ(looksLikeHeaderLine(c.lines), c.asked) << c.name;
}
