/*
 * Checks that textToInt reads an optionally signed decimal with surrounding blanks and returns 0
 * for any other text or any value outside int.
 */
#include "core/settings/TextToInt.h"

#include <gtest/gtest.h>

// Both int limits still parse, while 99999999999 just past them gives 0, as do fullwidth or other
// non-ASCII digits, separators, hex and exponents.
TEST(TextToInt, ReadsDecimalAndGivesZeroForAnythingElse)
{
    const struct {
        const char16_t* text;
        int value;
    } cases[] = {
        {u"12", 12},
        {u" 7 ", 7},
        {u"-3", -3},
        {u"+4", 4},
        {u"007", 7},
        {u"", 0},
        {u"  ", 0},
        {u"abc", 0},
        {u"12abc", 0},
        {u"1.5", 0},
        {u"-", 0},
        {u"99999999999", 0},
        {u"２", 0},
        {u"٣", 0},
        {u"+-1", 0},
        {u"1,000", 0},
        {u"1e3", 0},
        {u"1 2", 0},
        {u"0x10", 0},
        {u"2147483647", 2147483647},
        {u"-2147483648", -2147483648},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vorvel::textToInt(QString::fromUtf16(c.text)), c.value) << QString::fromUtf16(c.text).toStdString();
}
