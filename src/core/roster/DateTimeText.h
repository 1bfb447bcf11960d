#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <optional>

namespace vorvel {

// A date or time value under a date/time format code (spelled as
// platform::NumberFormat::code), as a Chinese Excel shows it: numbers as the
// code asks, month and day names in English (mmm "Jan", dddd "Saturday")
// unless the format's language is Chinese (mmm "1月", dddd "星期六"), aaa and
// aaaa always Chinese ("六", "星期六"), AM/PM as "AM"/"PM" unless the format
// is Chinese or written with Chinese words ("上午"/"下午"), the system long
// date [$-F800] as "2000年1月1日" and the system time [$-F400] as "13:05:00".
// Times are rounded to the second (or to the fraction of a second shown).
// Nothing when the code holds what this does not know (another calendar,
// native numerals, a condition, digit placeholders) or the value is no date
// Excel can show (negative, past 9999).
std::optional<QString> dateTimeText(double days, const QDate& nullDate, QStringView code, bool chineseFormat);

}  // namespace vorvel
