/*
 * Checks the four spellings of a column's placeholder and the find/replace plan built from one
 * record's column values.
 */
#include "core/word/Placeholders.h"

#include <gtest/gtest.h>

using namespace vorvel;

// The order is ASCII bars with ASCII digits, fullwidth bars, fullwidth digits, then both
// fullwidth; each digit of a multi-digit column is widened.
TEST(Placeholders, FourSpellingsInTheirOrder)
{
    EXPECT_EQ(placeholderForms(2),
              (QStringList{QStringLiteral("|2|"), QStringLiteral("｜2｜"), QStringLiteral("|２|"), QStringLiteral("｜２｜")}));
    EXPECT_EQ(placeholderForms(12), (QStringList{QStringLiteral("|12|"), QStringLiteral("｜12｜"), QStringLiteral("|１２|"),
                                                 QStringLiteral("｜１２｜")}));
}

// Two values give eight replacements: the four forms of column 1 with the first value, then the
// four of column 2 with the second. No values give no plan.
TEST(Placeholders, PlanGoesColumnByColumnWithEachColumnsValue)
{
    const QList<Replacement> plan = mergePlan({QStringLiteral("一班"), QStringLiteral("张三")});
    ASSERT_EQ(plan.size(), 8);
    EXPECT_EQ(plan[0].find, QStringLiteral("|1|"));
    EXPECT_EQ(plan[3].find, QStringLiteral("｜１｜"));
    EXPECT_EQ(plan[3].replacement, QStringLiteral("一班"));
    EXPECT_EQ(plan[4].find, QStringLiteral("|2|"));
    EXPECT_EQ(plan[7].replacement, QStringLiteral("张三"));
    EXPECT_TRUE(mergePlan({}).isEmpty());
}
