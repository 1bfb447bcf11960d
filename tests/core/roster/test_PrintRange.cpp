/*
 * Checks how the two boxes of a print range, first and last record, follow each other: typing a
 * first number copies it into the last box, setSingle puts one record into both, and a click on a
 * grid row picks that row's record.
 */
#include "core/roster/PrintRange.h"

#include <gtest/gtest.h>

using vorvel::PrintRange;

TEST(PrintRange, LastBoxFollowsTheFirstButNotTheOtherWayRound)
{
    PrintRange range;
    range.setFirstText(QStringLiteral("7"));
    EXPECT_EQ(range.lastText(), QStringLiteral("7"));
    range.setLastText(QStringLiteral("9"));
    EXPECT_EQ(range.firstText(), QStringLiteral("7"));
    EXPECT_EQ(range.lastText(), QStringLiteral("9"));
}

TEST(PrintRange, SetSingleMakesOneRecordEvenWhenTheFirstBoxAlreadyHoldsIt)
{
    PrintRange range;
    range.setFirstText(QStringLiteral("4"));
    range.setLastText(QStringLiteral("8"));
    range.setSingle(QStringLiteral("4"));
    EXPECT_EQ(range.lastText(), QStringLiteral("4"));
}

TEST(PrintRange, GridRowSelectsARecordAndTheHeaderRowNothing)
{
    PrintRange range;
    range.selectGridRow(5);
    EXPECT_EQ(range.firstText(), QStringLiteral("5"));
    EXPECT_EQ(range.lastText(), QStringLiteral("5"));
    // Row 0 is the header row, so both boxes keep record 5.
    range.selectGridRow(0);
    EXPECT_EQ(range.firstText(), QStringLiteral("5"));
}
