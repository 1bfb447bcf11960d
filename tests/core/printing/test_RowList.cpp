/*
 * Tests parseRowList, which turns typed record numbers and ranges into 1-based numbers within a
 * record count, or fails with a reason quoting the piece it refused.
 */
#include "core/printing/run/RowList.h"

#include <gtest/gtest.h>

using namespace vorvel;

// Results come sorted, with duplicates and overlaps merged; spaces, the fullwidth comma and
// hyphen, and one-number ranges like 4-4 are accepted.
TEST(RowList, NumbersAndRangesGiveTheRecordsInRecordOrderOnce)
{
    const struct {
        const char16_t* text;
        QList<int> rows;
    } cases[] = {
        {u"1-3,7", {1, 2, 3, 7}},
        {u"7,1-3", {1, 2, 3, 7}},
        {u"2-4,3,3-5", {2, 3, 4, 5}},
        {u" 1 - 2 , 10 ", {1, 2, 10}},
        {u"1－2，5", {1, 2, 5}},  // as a Chinese input method types them
        {u"10", {10}},
        {u"4-4", {4}},
    };
    for (const auto& c : cases) {
        const Result<QList<int>> rows = parseRowList(QString::fromUtf16(c.text), 10);
        ASSERT_TRUE(rows) << QString::fromUtf16(c.text).toStdString() << ": " << rows.error().reason.toStdString();
        EXPECT_EQ(*rows, c.rows) << QString::fromUtf16(c.text).toStdString();
    }
}

// Each refused piece is quoted: a non-number, an empty piece, a reversed range, 0, a range past
// 10, two dashes, a leading dash, a decimal, a number too big.
TEST(RowList, WhatIsNoRecordOfTheRosterIsRefusedByName)
{
    const struct {
        const char16_t* text;
        const char16_t* named;  // what the reason quotes
    } cases[] = {
        {u"1-3,x", u"“x”"}, {u"1,,2", u"“”"},     {u"5-2", u"“5-2”"},
        {u"0", u"“0”"},     {u"9-11", u"“9-11”"}, {u"1-2-3", u"“1-2-3”"},
        {u"-3", u"“-3”"},   {u"3.5", u"“3.5”"},   {u"99999999999", u"“99999999999”"},
    };
    for (const auto& c : cases) {
        const Result<QList<int>> rows = parseRowList(QString::fromUtf16(c.text), 10);
        ASSERT_FALSE(rows) << QString::fromUtf16(c.text).toStdString();
        EXPECT_TRUE(rows.error().reason.contains(QString::fromUtf16(c.named))) << rows.error().reason.toStdString();
    }
    // Text of spaces alone is refused.
    EXPECT_FALSE(parseRowList(QStringLiteral("  "), 10));
    EXPECT_TRUE(parseRowList(QStringLiteral("9-11"), 10).error().reason.contains(QStringLiteral("10 条")))
        << "says how many records there are";
}
