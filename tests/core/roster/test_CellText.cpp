#include "core/roster/CellText.h"
#include "core/roster/DateTimeText.h"
#include "core/roster/FractionText.h"
#include "core/roster/GeneralNumber.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <numbers>

using namespace vorvel;
using platform::NumberFormat;
using platform::SheetCell;

namespace {

constexpr double kNewYear2000 = 36526;                   // Saturday 2000-01-01 from 1899-12-30
constexpr double kFivePastOne = 13 / 24.0 + 5 / 1440.0;  // 13:05:00
const QDate kExcelDayZero(1899, 12, 30);

}  // namespace

TEST(GeneralNumber, RoundsToElevenCharactersAsExcelShowsThem)
{
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {7, "7"},
        {-7, "-7"},
        {2.5, "2.5"},
        {85.3333333333333, "85.33333333"},
        {1.0 / 3, "0.333333333"},
        {2.0 / 3, "0.666666667"},
        {0.1 + 0.2, "0.3"},
        {1.2345678912, "1.234567891"},
        {95.55555555555556, "95.55555556"},  // the first digit not shown is a 5: up
        {std::numbers::pi, "3.141592654"},
        {0.1234567895, "0.12345679"},  // from its 15 digits, though the double is just below
        {1234567.891, "1234567.891"},
        {20260901, "20260901"},
        {12345678901.0, "12345678901"},  // eleven digits still fit
        {-1234567890.0, "-1234567890"},
        {-12345678901.0, "-12345678901"},  // the minus sign takes no place
        {-10000000000.0, "-10000000000"},
        {-123456789012.0, "-1.23457E+11"},
        {-103.0 / 201, "-0.512437811"},
        {-95.55555555555556, "-95.55555556"},
        {123456789012.0, "1.23457E+11"},
        {99999999999.6, "1E+11"},               // rounding carries past the width
        {110101200001011000.0, "1.10101E+17"},  // an identity number typed as a number
        {1e15, "1E+15"},
        {0.000462963333326857, "0.000462963"},
        {-0.000462963333326857, "-0.000462963"},
        {0.0001, "0.0001"},
        {0.00001, "0.00001"},  // as many digits as 1E-05 shows
        {0.000012345, "0.000012345"},
        {0.0000123456789, "1.23457E-05"},  // 0.000012346 would show fewer
        {0.000000001, "0.000000001"},
        {-0.000000001, "-0.000000001"},
        {0.0000000015, "1.5E-09"},
        {0.000000000999999999, "0.000000001"},  // rounds up into the places shown
        {0.0000000005, "5E-10"},
        {1e-10, "1E-10"},  // 0.0000000001 does not fit
        {0.0000999999999, "0.0001"},
        {1e100, "1E+100"},
        {1.23456789e-100, "1.2346E-100"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(generalNumberText(c.value), QString::fromLatin1(c.expected)) << c.value;
}

TEST(FractionText, ShowsTheFractionExcelShows)
{
    const struct {
        const char16_t* code;
        double value;
        const char16_t* expected;
    } cases[] = {
        {u"# ?/?", 1.5, u"1 1/2"},
        {u"# ?/?", 0.3, u" 2/7"},  // closer than 1/3
        {u"# ?/?", 0.5, u" 1/2"},  // no whole part shown
        {u"# ?/?", 2, u"2    "},   // no fraction: blanks in its place
        {u"# ?/?", 0, u"0    "},
        {u"# ?/?", 0.99, u"1    "},  // rounds to a whole number
        {u"# ?/?", -1.05, u"-1    "},
        {u"# ?/?", -0.5, u"- 1/2"},  // the sign goes in front of it all
        {uR"(# ??/??)", -1.05, u"-1  1/20"},
        {uR"(# ??/??)", 0.5, u"  1/2 "},                // ? pads the numerator in front, the denominator behind
        {uR"(# ??/??)", std::numbers::pi, u"3 14/99"},  // closer than the convergent 1/7
        {uR"(# ???/???)", std::numbers::pi, u"3  16/113"},
        {uR"(#\ ??/??)", 12.75, u"12  3/4 "},
        {uR"(#" "??/??)", 12.75, u"12  3/4 "},
        {u"0 ?/?", 0.5, u"0 1/2"},
        {u"?/?", 1.05, u"1/1"},
        {uR"(??/??)", 1.05, u"21/20"},
        {uR"(??/??)", -0.25, u"- 1/4 "},
        {u"?/?", 0, u"0/1"},
        {u"# ?/10", 0.5, u" 5/10"},  // a fixed denominator is not reduced
        {uR"(#\ ?/10)", -1.05, u"-1 1/10"},
        {u"# ?/4", 2.3, u"2 1/4"},
        {uR"(# ??/100)", 0.125, u" 13/100"},
        {u"# ?/2", 0.8, u"1    "},
        {uR"(??/100)", 1.05, u"105/100"},
    };
    for (const auto& c : cases) {
        const QString code = QString::fromUtf16(c.code);
        EXPECT_EQ(fractionText(c.value, code), QString::fromUtf16(c.expected)) << code.toStdString() << " " << c.value;
    }
    for (const char16_t* code : {u"0.00", u"# ?/?;-# ?/?", u"[RED]# ?/?", u"\"约\"# ?/?", u"# ?/0", u"# ?/00", u"# ?/?\"分\""})
        EXPECT_EQ(fractionText(1.5, code), std::nullopt) << QString::fromUtf16(code).toStdString();
    EXPECT_EQ(fractionText(1e16, u"# ?/?"), std::nullopt) << "no fraction left to show";
}

TEST(DateTimeText, FollowsTheCodeWithChineseExcelNames)
{
    const struct {
        const char16_t* code;
        double days;
        const char16_t* expected;
    } cases[] = {
        {u"YYYY/M/D", kNewYear2000, u"2000/1/1"},
        {u"YYYY-MM-DD", kNewYear2000 + 40, u"2000-02-10"},
        {u"YY.M.D", kNewYear2000, u"00.1.1"},
        {u"YYYY\"年\"M\"月\"D\"日\"", kNewYear2000, u"2000年1月1日"},
        {u"YYYY\\年M\\月", kNewYear2000, u"2000年1月"},
        {u"[RED]\"生于\"YYYY", kNewYear2000, u"生于2000"},
        {u"D-MMM-YY", kNewYear2000, u"1-Jan-00"},
        {u"MMMM D, YYYY", kNewYear2000, u"January 1, 2000"},
        {u"MMM MMMMM", kNewYear2000 + 335, u"Dec D"},
        {u"DDDD DDD", kNewYear2000, u"Saturday Sat"},
        {u"NNN", kNewYear2000 + 1, u"Sunday"},
        {u"AAAA AAA", kNewYear2000 + 2, u"星期一 一"},
        {u"H:MM:SS", kFivePastOne, u"13:05:00"},
        {u"HH:MM", 9 / 24.0 + 5 / 1440.0, u"09:05"},
        {u"H:M", kFivePastOne, u"13:5"},   // m after h is the minute
        {u"M:SS", kFivePastOne, u"5:00"},  // and before s too
        {u"H:MM AM/PM", kFivePastOne, u"1:05 PM"},
        {u"H:MM AM/PM", 0.5 / 24, u"12:30 AM"},
        {u"H:MM A/P", kFivePastOne, u"1:05 P"},
        {u"AM/PMH\"时\"MM\"分\"", kFivePastOne, u"下午1时05分"},  // Chinese words: Chinese designators
        {u"M/D/YYYY H:MM", kNewYear2000 + kFivePastOne, u"1/1/2000 13:05"},
        {u"[$-F800]DDDD\\, MMMM DD\\, YYYY", kNewYear2000, u"2000年1月1日"},
        {u"[$-F400]H:MM:SS AM/PM", kFivePastOne, u"13:05:00"},
        {u"[$-804]YYYY\"年\"M\"月\"", kNewYear2000, u"2000年1月"},
        {u"[H]:MM:SS", 1.5, u"36:00:00"},
        {u"[MM]:SS", 1.5 / 24, u"90:00"},
        {u"MM:SS.0", 62.5 / 86400, u"01:02.5"},
        {u"H:MM:SS", 23 / 24.0 + 59 / 1440.0 + 59.4 / 86400, u"23:59:59"},  // rounded to the second
        {u"YYYY/M/D H:MM", kNewYear2000 + 0.9999999, u"2000/1/2 0:00"},     // rounds into the next day
        // Just under half a second after midnight, a value whose product with
        // 86400 comes out as exactly .5: the time of day is taken apart first.
        {u"YYYY-M-DD HH:MM:SS", 44927.000005787035, u"2023-1-01 00:00:00"},
        {u"YYYY-M-DD HH:MM:SS", 44927.000005798611, u"2023-1-01 00:00:01"},
        {u"YYYY/M/D;@", kNewYear2000, u"2000/1/1"},  // the first section
    };
    for (const auto& c : cases) {
        const QString code = QString::fromUtf16(c.code);
        EXPECT_EQ(dateTimeText(c.days, kExcelDayZero, code), QString::fromUtf16(c.expected)) << code.toStdString();
    }
    EXPECT_EQ(dateTimeText(0, QDate(1904, 1, 1), u"YYYY/M/D"), QStringLiteral("1904/1/1")) << "1904 date system";
}

TEST(DateTimeText, LeavesWhatItDoesNotKnowToTheSpreadsheet)
{
    const struct {
        const char16_t* code;
        double days;
    } cases[] = {
        {u"YYYY/M/D", -1},                              // Excel shows ##### for it
        {u"YYYY/M/D", 3000000},                         // past 9999
        {u"[NatNum1]YYYY\"年\"M\"月\"", kNewYear2000},  // Chinese numerals
        {u"[DBNum1]YYYY", kNewYear2000},
        {u"[~buddhist]YYYY", kNewYear2000},
        {u"GGGEE", kNewYear2000},     // era years
        {u"QQ YYYY", kNewYear2000},   // quarter
        {u"[>1]YYYY", kNewYear2000},  // a condition
        {u"0.00", kNewYear2000},      // no date format at all
    };
    for (const auto& c : cases)
        EXPECT_EQ(dateTimeText(c.days, kExcelDayZero, c.code), std::nullopt) << QString::fromUtf16(c.code).toStdString();
}

namespace {

SheetCell textCell(const char16_t* text, const char16_t* shown = nullptr)
{
    SheetCell cell;
    cell.kind = SheetCell::Kind::Text;
    cell.text = QString::fromUtf16(text);
    cell.shown = shown ? QString::fromUtf16(shown) : cell.text;
    cell.format.predefined = NumberFormat::Predefined::General;
    return cell;
}

SheetCell numberCell(double value, NumberFormat format, const char16_t* shown = u"")
{
    SheetCell cell;
    cell.kind = SheetCell::Kind::Number;
    cell.number = value;
    cell.format = format;
    cell.shown = QString::fromUtf16(shown);
    return cell;
}

NumberFormat predefined(NumberFormat::Predefined which, const char16_t* code = u"")
{
    return {QString::fromUtf16(code), {}, which, which >= NumberFormat::Predefined::ShortDate};
}

NumberFormat dateCode(const char16_t* code, const char16_t* language = u"")
{
    return {QString::fromUtf16(code), QString::fromUtf16(language), NumberFormat::Predefined::None, true};
}

NumberFormat numberCode(const char16_t* code) { return {QString::fromUtf16(code), {}, NumberFormat::Predefined::None, false}; }

}  // namespace

TEST(CellText, ReadsAsAChineseExcelShowsTheCell)
{
    using P = NumberFormat::Predefined;
    SheetCell error;
    error.kind = SheetCell::Kind::Error;
    error.shown = QStringLiteral("#DIV/0!");
    SheetCell logical = numberCell(1, numberCode(u"0.00"), u"1.00");
    logical.kind = SheetCell::Kind::Logical;
    const struct {
        const char* name;
        SheetCell cell;
        const char16_t* expected;
    } cases[] = {
        {"empty", SheetCell(), u""},
        {"leading zeros stored as text", textCell(u"007"), u"007"},
        {"a long digit string stored as text", textCell(u"110101200901010011"), u"110101200901010011"},
        {"blanks that are the text's own", textCell(u" 张三 "), u" 张三 "},
        {"text padded by an accounting format", textCell(u"张三", u" 张三 "), u"张三"},
        {"text with what its format adds", textCell(u"3", u"3班"), u"3班"},
        {"General number", numberCell(85.3333333333333, predefined(P::General), u"85.3333333333333"), u"85.33333333"},
        {"General large number", numberCell(110101200001011000, predefined(P::General), u"1.10101200001011E+17"), u"1.10101E+17"},
        {"number in a Text-format cell", numberCell(12.5, predefined(P::Text, u"@"), u"12.5"), u"12.5"},
        {"TRUE", numberCell(1, predefined(P::Boolean, u"BOOLEAN"), u"WAHR"), u"TRUE"},
        {"FALSE", numberCell(0, predefined(P::Boolean, u"BOOLEAN"), u"FALSCH"), u"FALSE"},
        {"locale's short date", numberCell(kNewYear2000, predefined(P::ShortDate, u"DD.MM.YYYY"), u"01.01.2000"), u"2000/1/1"},
        {"locale's long date",
         numberCell(kNewYear2000, predefined(P::LongDate, u"NNNNMMMM D, YYYY"), u"Saturday, January 1, 2000"), u"2000年1月1日"},
        {"locale's short date and time", numberCell(kNewYear2000 + kFivePastOne, predefined(P::ShortDateTime, u"DD.MM.YY HH:MM")),
         u"2000/1/1 13:05"},
        {"Excel's short date read in English", numberCell(kNewYear2000, dateCode(u"M/D/YYYY"), u"1/1/2000"), u"2000/1/1"},
        {"Excel's short date read in Chinese", numberCell(kNewYear2000, dateCode(u"YYYY-M-D"), u"2000-1-1"), u"2000/1/1"},
        {"Excel's short date and time read in English", numberCell(kNewYear2000 + kFivePastOne, dateCode(u"M/D/YYYY H:MM")),
         u"2000/1/1 13:05"},
        {"Excel's short date from an .xls read in English",
         numberCell(kNewYear2000, dateCode(u"M/D/YYYY", u"en-US"), u"1/1/2000"), u"2000/1/1"},
        {"Excel's short date from an .xls read in Chinese",
         numberCell(kNewYear2000, dateCode(u"YYYY-M-D", u"zh-CN"), u"2000-1-1"), u"2000/1/1"},
        {"Excel's short date and time from an .xls read in Chinese",
         numberCell(kNewYear2000 + kFivePastOne, dateCode(u"YYYY-M-D H:MM", u"zh-CN"), u"2000-1-1 13:05"), u"2000/1/1 13:05"},
        {"an English date format of the sheet's own", numberCell(kNewYear2000, dateCode(u"MM/DD/YYYY", u"en-US"), u"01/01/2000"),
         u"01/01/2000"},
        {"a German date that only looks like Excel's", numberCell(kNewYear2000, dateCode(u"M/D/YYYY", u"de-DE"), u"1/1/2000"),
         u"1/1/2000"},
        {"Excel's long date",
         numberCell(kNewYear2000, dateCode(u"[$-F800]DDDD\\, MMMM DD\\, YYYY"), u"Saturday, January 1, 2000"), u"2000年1月1日"},
        {"month names in English, whatever the format's language", numberCell(kNewYear2000, dateCode(u"MMMM", u"zh-CN"), u"一月"),
         u"January"},
        {"date format it does not know", numberCell(kNewYear2000, dateCode(u"[NatNum1]YYYY"), u" 二〇〇〇 "), u"二〇〇〇"},
        {"accounting with a yuan sign", numberCell(1000.3, numberCode(u"_ \\¥* #,##0.00_ "), u" ¥1,000.30 "), u"¥1,000.30"},
        {"accounting with a euro sign", numberCell(1000.3, numberCode(u"_-* #,##0.00 [$€-407]_-"), u" 1,000.30 € "),
         u"1,000.30 €"},
        {"percentage", numberCell(0.5, numberCode(u"0.00%"), u"50.00%"), u"50.00%"},
        {"fraction padded by ?", numberCell(2, numberCode(u"# ?/?"), u"2    "), u"2"},
        {"fraction the office shows as a decimal", numberCell(-1.05, numberCode(uR"(# ??/??)"), u"-1.05"), u"-1  1/20"},
        {"fraction of a fixed denominator", numberCell(0.5, numberCode(u"#\\ ?/10"), u"0.5"), u"5/10"},
        {"leading zeros from the format", numberCell(7, numberCode(u"000"), u"007"), u"007"},
        {"error", error, u"#DIV/0!"},
        {"logical value in a number format", logical, u"TRUE"},
    };
    // The same whatever the program's own locale.
    const QLocale before;
    for (const QLocale& locale :
         {QLocale::c(), QLocale(QLocale::Chinese, QLocale::China), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        QLocale::setDefault(locale);
        for (const auto& c : cases)
            EXPECT_EQ(cellText(c.cell), QString::fromUtf16(c.expected)) << c.name << " in " << locale.name().toStdString();
    }
    QLocale::setDefault(before);
}
