/*
 * Checks placeholderProblems case by case: given a template's text and the roster's column count,
 * it returns an empty string when every placeholder has a column. Otherwise it returns one line
 * naming each placeholder without a column and each malformed spelling, once each, in the order
 * written; mixed-width bars or digits and a leading zero count as malformed.
 */
#include "core/printing/merge/PlaceholderCheck.h"

#include <gtest/gtest.h>

using namespace vorvel;

TEST(PlaceholderCheck, NamesWhatTheMergeWouldLeaveStandingInOneLine)
{
    const struct {
        const char* name;
        const char16_t* text;
        // 0 columns means the roster holds only 序号, so even |1| has no column.
        int columns;
        const char16_t* line;
    } cases[] = {
        {"all fit", u"|1| 的 |2| 荣获 ｜３｜ 与 |１０|", 10, u""},
        {"no placeholders at all", u"奖状 a|b|c", 3, u""},
        {"a column the roster lacks", u"|1| |5| |5|", 3, u"模板中的 |5| 在名册中没有对应的列"},
        {"each spelling as written, once, in order", u"|9| ｜５｜ |9| |0|", 3, u"模板中的 |9|、｜５｜、|0| 在名册中没有对应的列"},
        {"mixed bars", u"|2｜ and ｜2|", 8, u"模板中的 |2｜、｜2| 的写法不对（竖线或数字的全角半角要一致），不会被替换"},
        {"mixed digits and a leading zero", u"|1２| |02|", 20,
         u"模板中的 |1２|、|02| 的写法不对（竖线或数字的全角半角要一致），不会被替换"},
        {"both in one line", u"|5| |2｜", 3,
         u"模板中的 |5| 在名册中没有对应的列；|2｜ 的写法不对（竖线或数字的全角半角要一致），不会被替换"},
        {"a number too long for any column", u"|99999999999|", 10, u"模板中的 |99999999999| 在名册中没有对应的列"},
        {"a roster of 序号 only", u"|1|", 0, u"模板中的 |1| 在名册中没有对应的列"},
    };
    for (const auto& c : cases) {
        const QString line = placeholderProblems(QString::fromUtf16(c.text), c.columns);
        EXPECT_EQ(line, QString::fromUtf16(c.line)) << c.name;
        EXPECT_FALSE(line.contains(u'\n')) << c.name;
    }
}
