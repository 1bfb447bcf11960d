#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <optional>

namespace vorvel {

// A date or time value under a date/time format code (spelled as
// platform::NumberFormat::code), as a Chinese Excel shows it: numbers as the
// code asks, month and day names in English (mmm "Jan", dddd "Saturday"),
// aaa and aaaa in Chinese ("六", "星期六"), AM/PM as "AM"/"PM" unless the
// code is written with Chinese words ("上午1时05分"), the system long date
// [$-F800] as "2000年1月1日" and the system time [$-F400] as "13:05:00".
// The format's language does not count: the office gives its own language
// to Excel's built-in formats, so counting it would make the text depend on
// the machine's locale.
// Times are rounded to the second (or to the fraction of a second shown).
// Nothing when the code holds what this does not know (another calendar,
// native numerals, a condition, digit placeholders) or the value is no date
// Excel can show (negative, past 9999).
std::optional<QString> dateTimeText(double days, const QDate& nullDate, QStringView code);

}  // namespace vorvel
