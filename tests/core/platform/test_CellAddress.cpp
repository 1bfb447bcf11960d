/*
 * Checks that column numbers and letters convert both ways and that cell addresses are built and
 * parsed consistently.
 */
#include "core/platform/CellAddress.h"

#include <gtest/gtest.h>

using namespace vorvel;

TEST(CellAddress, ColumnLettersCountLikeTheSpreadsheet)
{
    // Letters count with no zero digit: 26 is Z and 27 wraps to AA. 702 = 26 × 27 is ZZ, and XFD
    // is 24·676 + 6·26 + 4 = 16384.
    const struct {
        int column;
        const char* letters;
    } cases[] = {
        {1, "A"}, {2, "B"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {676, "YZ"}, {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(columnLetters(c.column), QLatin1String(c.letters)) << c.column;
        const QString address = cellAddress(c.column, 7);
        EXPECT_EQ(address, QLatin1String(c.letters) + QStringLiteral("7"));
        // Parsing the lower-cased address must return the same column and row 7, so addresses
        // round-trip regardless of case.
        const std::optional<CellPosition> back = parseCellAddress(address.toLower());
        ASSERT_TRUE(back.has_value()) << c.letters;
        EXPECT_EQ(back->column, c.column);
        EXPECT_EQ(back->row, 7);
    }
    // A column or row of zero yields an empty string instead of an address.
    EXPECT_EQ(columnLetters(0), QString());
    EXPECT_EQ(cellAddress(0, 1), QString());
    EXPECT_EQ(cellAddress(1, 0), QString());
}

TEST(CellAddress, ParsingTakesOnlyLettersThenARowNumber)
{
    const std::optional<CellPosition> a1 = parseCellAddress(QStringLiteral("a1"));
    ASSERT_TRUE(a1.has_value());
    EXPECT_EQ(a1->column, 1);
    EXPECT_EQ(a1->row, 1);
    // Refused here are an empty string, a letter or digit alone, row zero, trailing text, a range,
    // leading space, dollar signs, full-width and non-ASCII letters, an over-long row and eight
    // letters.
    for (const char16_t* text :
         {u"", u"A", u"1", u"A0", u"A1B", u"A1:B2", u" A1", u"$A$1", u"Ａ1", u"ıA1", u"A99999999999", u"AAAAAAAA1"})
        EXPECT_FALSE(parseCellAddress(QString::fromUtf16(text)).has_value()) << QString::fromUtf16(text).toStdString();
}
