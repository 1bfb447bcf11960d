#include "core/options/PhotoShapeTable.h"

#include <gtest/gtest.h>

using namespace vorvel;

TEST(PhotoShapeTable, HasThirtyFourRowsEachANameAndACode)
{
    ASSERT_EQ(PhotoShapeTable::rows().size(), 34);
    const QStringList names = PhotoShapeTable::names();
    ASSERT_EQ(names.size(), 34) << "every row splits into a name and a code";
    EXPECT_EQ(names.front(), QStringLiteral("矩形"));
    EXPECT_EQ(names.back(), QStringLiteral("气球"));
    EXPECT_EQ(names.at(12), QStringLiteral("波形"));
    EXPECT_EQ(names.at(27), QStringLiteral("波形"));
    EXPECT_EQ(names.count(QStringLiteral("波形")), 2);
    EXPECT_EQ(names.at(28), QStringLiteral("双波形"));
}

TEST(PhotoShapeTable, CodeOfARow)
{
    const struct {
        int row;
        std::optional<int> code;
    } cases[] = {
        {0, 1}, {10, 12}, {11, 14}, {12, 103}, {18, 52}, {24, 97}, {27, 103}, {28, 104}, {33, 137},
        {-1, std::nullopt}, {34, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PhotoShapeTable::code(c.row), c.code) << "row " << c.row;
}

TEST(PhotoShapeTable, CodeOfTheFirstRowWithAName)
{
    EXPECT_EQ(PhotoShapeTable::codeOfName(QStringLiteral("矩形")), 1);
    EXPECT_EQ(PhotoShapeTable::codeOfName(QStringLiteral("波形")), 103);
    EXPECT_EQ(PhotoShapeTable::codeOfName(QStringLiteral("双波形")), 104);
    EXPECT_EQ(PhotoShapeTable::codeOfName(QStringLiteral("V形")), 52);
    EXPECT_EQ(PhotoShapeTable::codeOfName(QStringLiteral("三角形")), std::nullopt);
    EXPECT_EQ(PhotoShapeTable::codeOfName(QString()), std::nullopt);
}

TEST(PhotoShapeTable, EveryRowsCodeIsTheCodeOfItsName)
{
    // Only 波形 is listed twice, and both rows carry the same code.
    const QStringList names = PhotoShapeTable::names();
    for (int row = 0; row < names.size(); ++row)
        EXPECT_EQ(PhotoShapeTable::codeOfName(names.at(row)), PhotoShapeTable::code(row)) << "row " << row;
}
