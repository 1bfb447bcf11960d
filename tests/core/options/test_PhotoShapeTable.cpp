/*
 * Checks PhotoShapeTable's 34 rows of shape names and codes: the sizes of rows() and names(),
 * code() by row index with std::nullopt outside 0..33, and codeOfName(), which answers for the
 * first row with a given name. The name 波形 sits at rows 12 and 27 with the same code 103. Because
 * of that, a lookup by name and a lookup by row agree for every row.
 */
#include "core/options/PhotoShapeTable.h"

#include <gtest/gtest.h>

using namespace vorvel;

TEST(PhotoShapeTable, HasThirtyFourRowsEachANameAndACode)
{
    ASSERT_EQ(PhotoShapeTable::rows().size(), 34);
    const QStringList names = PhotoShapeTable::names();
    // If this fails while rows() has 34 entries, some row did not yield exactly one name.
    ASSERT_EQ(names.size(), 34) << "every row splits into a name and a code";
    EXPECT_EQ(names.front(), QStringLiteral("矩形"));
    EXPECT_EQ(names.back(), QStringLiteral("气球"));
    EXPECT_EQ(names.at(12), QStringLiteral("波形"));
    EXPECT_EQ(names.at(27), QStringLiteral("波形"));
    // names() keeps the repeated name at both places rather than merging the rows.
    EXPECT_EQ(names.count(QStringLiteral("波形")), 2);
    EXPECT_EQ(names.at(28), QStringLiteral("双波形"));
}

TEST(PhotoShapeTable, CodeOfARow)
{
    // Rows -1 and 34 lie just outside the valid range 0..33, so both must give std::nullopt rather
    // than a code.
    const struct {
        int row;
        std::optional<int> code;
    } cases[] = {
        {0, 1},    {10, 12},  {11, 14},  {12, 103},          {18, 52},           {24, 97},
        {27, 103}, {28, 104}, {33, 137}, {-1, std::nullopt}, {34, std::nullopt},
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
    // A name absent from the table and the empty QString both give std::nullopt.
    EXPECT_EQ(PhotoShapeTable::codeOfName(QStringLiteral("三角形")), std::nullopt);
    EXPECT_EQ(PhotoShapeTable::codeOfName(QString()), std::nullopt);
}

TEST(PhotoShapeTable, EveryRowsCodeIsTheCodeOfItsName)
{
    // Only 波形 is listed twice, and both rows carry the same code.
    const QStringList names = PhotoShapeTable::names();
    // For row 27, codeOfName finds row 12 first, and the check still holds because both rows carry
    // 103.
    for (int row = 0; row < names.size(); ++row)
        EXPECT_EQ(PhotoShapeTable::codeOfName(names.at(row)), PhotoShapeTable::code(row)) << "row " << row;
}

TEST(PhotoShapeTable, EveryRowHasTheNameAndAutoShapeCodeOfItsPlace)
{
    // The shape list as the options dialog documents it, row by row.
    const struct {
        const char16_t* name;
        int code;
    } expected[] = {
        {u"矩形", 1},        {u"平行四边形", 2},   {u"梯形", 3},      {u"菱形", 4},      {u"圆角矩形", 5}, {u"八边形", 6},
        {u"等腰三角形", 7},  {u"直角三角形", 8},   {u"椭圆", 9},      {u"六边形", 10},   {u"五边形", 12},  {u"立方", 14},
        {u"波形", 103},      {u"竖卷形", 101},     {u"横卷形", 102},  {u"缺角矩形", 28}, {u"爆炸形", 89},  {u"弧形", 25},
        {u"V形", 52},        {u"五角星", 92},      {u"八角星", 93},   {u"圆柱形", 13},   {u"笑脸", 17},    {u"心形", 21},
        {u"弯带形横幅", 97}, {u"太阳", 23},        {u"新月形", 24},   {u"波形", 103},    {u"双波形", 104}, {u"环形", 18},
        {u"上凸弯带形", 99}, {u"下凸弯带形", 100}, {u"凹凸效果", 15}, {u"气球", 137},
    };
    const QStringList names = PhotoShapeTable::names();
    // Both sizes are asserted before the loop indexes rows 0..33 of each list.
    ASSERT_EQ(std::size(expected), 34u);
    ASSERT_EQ(names.size(), 34);
    for (int row = 0; row < 34; ++row) {
        // The char16_t literal is turned into a QString so the comparison is by text, not by
        // pointer.
        const QString name = QString::fromUtf16(expected[row].name);
        SCOPED_TRACE(testing::Message() << "row " << row << " " << name.toStdString());
        EXPECT_EQ(names.at(row), name);
        EXPECT_EQ(PhotoShapeTable::code(row), expected[row].code);
        // Checks the name lookup from both directions. At row 27 the expected code is 103, and
        // that equals the code of the first 波形 at row 12.
        EXPECT_EQ(PhotoShapeTable::codeOfName(name), expected[row].code);
    }
}
