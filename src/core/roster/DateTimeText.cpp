/*
 * Formats a spreadsheet date-time serial with a number-format code, as Excel shows it. Only the
 * code's first section is read. It is split into tokens for literals, date parts, time parts,
 * elapsed units, AM/PM, fractions of a second and Chinese weekdays. A pass then turns m next to an
 * hour or second into a minute. The serial is split into a date counted from the workbook's null
 * date and a time of day, and the tokens are filled in order. Codes with number placeholders,
 * unhandled letters or brackets give no result, so the caller can fall back. The system long date
 * and time flags replace the tokens with fixed forms.
 */
#include "DateTimeText.h"

#include <QList>
#include <algorithm>
#include <array>
#include <cmath>

namespace vorvel {

namespace {

// Month is only provisional: the pass after parsing makes some of them Minute.
enum class Part {
    Literal,
    Year,
    Month,  // or minute, decided by its neighbours
    Minute,
    Day,
    Hour,
    Second,
    ElapsedHours,
    ElapsedMinutes,
    ElapsedSeconds,
    AmPm,
    Fraction,        // of a second
    ChineseWeekday,  // aaa, aaaa
};

// For Day, a width of 3 or more means a weekday name; NN and NNN codes are stored as Day with
// widths 3 and 4.
struct Token {
    Part part;
    int width = 1;  // letters in the code; digits for a fraction
    QString text;   // literal text, or the AM/PM spelling
};

// These flags are set while parsing and change the output as a whole, not token by token.
struct Section {
    QList<Token> tokens;
    bool systemLongDate = false;  // [$-F800]
    bool systemTime = false;      // [$-F400]
    bool chineseWords = false;    // a literal holds a CJK character
    bool twelveHours = false;
};

// A CJK character in a literal makes a five-letter AM/PM read in Chinese.
bool isCjk(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x3000 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF00 && u <= 0xFFEF);
}

// The first section: the one Excel uses for a date (zero or more).
QStringView firstSection(QStringView code)
{
    // Quotes, escapes and brackets are tracked so that a semicolon inside them does not end the
    // section.
    bool quoted = false;
    int bracket = 0;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (quoted) {
            quoted = c != u'"';
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u'\\') {
            ++i;
        } else if (c == u'[') {
            ++bracket;
        } else if (c == u']') {
            // A stray ']' never drives the depth below zero.
            bracket = std::max(0, bracket - 1);
        } else if (c == u';' && bracket == 0) {
            return code.left(i);
        }
    }
    return code;
}

void addLiteral(Section& section, const QString& text)
{
    if (text.isEmpty())
        return;
    if (std::any_of(text.cbegin(), text.cend(), isCjk))
        section.chineseWords = true;
    // Adjacent literals are merged into one token, which keeps the neighbour search in parse()
    // short.
    if (!section.tokens.isEmpty() && section.tokens.last().part == Part::Literal)
        section.tokens.last().text += text;
    else
        section.tokens.append({Part::Literal, 1, text});
}

// [..] in a code: a locale or currency, an elapsed unit or a colour. False
// for anything else (a condition, native numerals, a calendar).
bool readBracket(Section& section, QStringView content)
{
    // For "[$-F800]" the dash is at index 1, the literal part is empty and the locale sets
    // systemLongDate; without a dash, the whole rest is a literal.
    if (content.startsWith(u'$')) {
        const qsizetype dash = content.indexOf(u'-');
        addLiteral(section, content.mid(1, dash < 0 ? -1 : dash - 1).toString());
        const QStringView locale = dash < 0 ? QStringView() : content.mid(dash + 1);
        if (locale.compare(u"F800", Qt::CaseInsensitive) == 0)
            section.systemLongDate = true;
        else if (locale.compare(u"F400", Qt::CaseInsensitive) == 0)
            section.systemTime = true;
        return true;
    }
    const QString upper = content.toString().toUpper();
    const auto all = [&](char16_t letter) {
        return !upper.isEmpty() && std::all_of(upper.cbegin(), upper.cend(), [&](QChar c) { return c == letter; });
    };
    // "[hh]" gives ElapsedHours of width 2; a mixed content such as "[hm]" is none of these.
    if (all(u'H') || all(u'M') || all(u'S')) {
        const Part part = all(u'H') ? Part::ElapsedHours : all(u'M') ? Part::ElapsedMinutes : Part::ElapsedSeconds;
        section.tokens.append({part, int(upper.size()), {}});
        return true;
    }
    static const QStringList colours = {QStringLiteral("BLACK"), QStringLiteral("BLUE"),    QStringLiteral("CYAN"),
                                        QStringLiteral("GREEN"), QStringLiteral("MAGENTA"), QStringLiteral("RED"),
                                        QStringLiteral("WHITE"), QStringLiteral("YELLOW")};
    // A colour is accepted but adds nothing to the text; anything else fails the whole code.
    return colours.contains(upper) || upper.startsWith(QStringLiteral("COLOR"));
}

std::optional<Section> parse(QStringView code)
{
    Section section;
    // The last non-literal part, which lets ".0" count as a fraction only right after seconds.
    const auto previousPart = [&] {
        for (qsizetype k = section.tokens.size() - 1; k >= 0; --k)
            if (section.tokens.at(k).part != Part::Literal)
                return section.tokens.at(k).part;
        return Part::Literal;
    };
    for (qsizetype i = 0; i < code.size();) {
        const QChar c = code.at(i);
        const QChar upper = c.toUpper();
        qsizetype run = 1;
        // The run counts the same letter regardless of case, so "yyyy" and "YyYy" are both a run
        // of 4.
        while (i + run < code.size() && code.at(i + run).toUpper() == upper)
            ++run;
        if (c == u'"') {
            const qsizetype close = code.indexOf(u'"', i + 1);
            addLiteral(section, code.mid(i + 1, close < 0 ? -1 : close - i - 1).toString());
            // An unclosed quote takes the rest of the code as a literal.
            i = close < 0 ? code.size() : close + 1;
        } else if (c == u'\\') {
            addLiteral(section, code.mid(i + 1, 1).toString());
            i += 2;
        } else if (c == u'_') {
            addLiteral(section, QStringLiteral(" "));  // room for the next character
            // Both _ and * consume the character after them; _ leaves one space in its place.
            i += 2;
        } else if (c == u'*') {
            i += 2;  // a fill needs a column width; the text gets none
        } else if (c == u'[') {
            const qsizetype close = code.indexOf(u']', i);
            // An unclosed bracket or one readBracket refuses makes the whole code unusable.
            if (close < 0 || !readBracket(section, code.mid(i + 1, close - i - 1)))
                return std::nullopt;
            i = close + 1;
        } else if (upper == u'A' && code.mid(i, 5).compare(u"AM/PM", Qt::CaseInsensitive) == 0) {
            section.tokens.append({Part::AmPm, 5, code.mid(i, 5).toString()});
            section.twelveHours = true;
            i += 5;
        } else if (upper == u'A' && code.mid(i, 3).compare(u"A/P", Qt::CaseInsensitive) == 0) {
            section.tokens.append({Part::AmPm, 3, code.mid(i, 3).toString()});
            section.twelveHours = true;
            i += 3;
        } else if (upper == u'A' && run >= 3) {
            section.tokens.append({Part::ChineseWeekday, int(run), {}});
            i += run;
        } else if (upper == u'N' && (run == 2 || run == 3)) {
            // A single N or four or more N's fall through and fail as letters.
            section.tokens.append({Part::Day, int(run) + 1, {}});  // the office's weekday names: NN short, NNN long
            i += run;
        } else if (upper == u'Y' || upper == u'M' || upper == u'D' || upper == u'H' || upper == u'S') {
            // Each run of one letter becomes one token with the run's length as its width.
            const Part part = upper == u'Y'   ? Part::Year
                              : upper == u'M' ? Part::Month
                              : upper == u'D' ? Part::Day
                              : upper == u'H' ? Part::Hour
                                              : Part::Second;
            section.tokens.append({part, int(run), {}});
            i += run;
        } else if (c == u'.' && i + 1 < code.size() && code.at(i + 1) == u'0' &&
                   (previousPart() == Part::Second || previousPart() == Part::ElapsedSeconds)) {
            qsizetype zeros = 1;
            while (i + 1 + zeros < code.size() && code.at(i + 1 + zeros) == u'0')
                ++zeros;
            if (zeros > 3)
                return std::nullopt;
            section.tokens.append({Part::Fraction, int(zeros), {}});
            i += 1 + zeros;
        } else if (c.isLetter() && c.unicode() < 0x80) {
            return std::nullopt;  // era, quarter, week and the like
        } else if (c == u'0' || c == u'#' || c == u'?' || c == u'@' || c == u'%') {
            return std::nullopt;  // number placeholders
        } else {
            addLiteral(section, QString(c));
            ++i;
        }
    }
    // m is the minute right after an hour or right before a second.
    for (qsizetype k = 0; k < section.tokens.size(); ++k) {
        Token& token = section.tokens[k];
        if (token.part != Part::Month || token.width > 2)
            continue;
        auto neighbour = [&](qsizetype step) {
            for (qsizetype j = k + step; j >= 0 && j < section.tokens.size(); j += step)
                if (section.tokens.at(j).part != Part::Literal)
                    return section.tokens.at(j).part;
            return Part::Literal;
        };
        const Part before = neighbour(-1);
        const Part after = neighbour(1);
        if (before == Part::Hour || before == Part::ElapsedHours || after == Part::Second || after == Part::ElapsedSeconds)
            token.part = Part::Minute;
    }
    return section;
}

// The month and day names are English whatever the locale.
const std::array<const char16_t*, 12> kMonths = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                                                 u"July",    u"August",   u"September", u"October", u"November", u"December"};
// Monday first, as QDate::dayOfWeek counts.
const std::array<const char16_t*, 7> kDays = {u"Monday", u"Tuesday",  u"Wednesday", u"Thursday",
                                              u"Friday", u"Saturday", u"Sunday"};
const std::array<const char16_t*, 7> kChineseDayNumbers = {u"一", u"二", u"三", u"四", u"五", u"六", u"日"};

// The width is a minimum number of digits: padded(5, 2) is "05", and longer numbers are not cut.
QString padded(qint64 number, int width) { return QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0')); }

// mmm "Jan", mmmm "January", mmmmm "J"
QString monthName(int month, int width)
{
    const QString full = QString::fromUtf16(kMonths.at(month - 1));
    // Width 3 gives the short name, 4 the full one, and any other width the first letter.
    return width == 3 ? full.left(3) : width == 4 ? full : full.left(1);
}

// ddd "Sat", dddd "Saturday"
QString dayName(int dayOfWeek, int width)
{
    const QString full = QString::fromUtf16(kDays.at(dayOfWeek - 1));
    // Width 4 or more gives the full name.
    return width == 3 ? full.left(3) : full;
}

}  // namespace

std::optional<QString> dateTimeText(double days, const QDate& nullDate, QStringView code)
{
    // Negative, infinite or NaN serials and an invalid null date give no text.
    if (!std::isfinite(days) || days < 0 || !nullDate.isValid())
        return std::nullopt;
    const std::optional<Section> section = parse(firstSection(code));
    if (!section)
        return std::nullopt;

    // The widest fraction sets the scale: ".000" means 1000 units per second, and every fraction
    // is cut from it.
    int fractionDigits = 0;
    for (const Token& token : section->tokens)
        if (token.part == Part::Fraction)
            fractionDigits = std::max(fractionDigits, token.width);
    qint64 scale = 1;
    for (int k = 0; k < fractionDigits; ++k)
        scale *= 10;
    // The whole days apart from the time of day, so that the time keeps all
    // the precision the value has.
    const double wholeDays = std::floor(days);
    // Very large serials are refused before they reach the integer arithmetic.
    if (wholeDays > 4.0e6)
        return std::nullopt;
    // For 1.5 days with scale 1: 86400 + 43200 units, so the date is nullDate + 1 and the time
    // 12:00:00. The rounding can carry a time just short of midnight into the next day.
    const qint64 totalUnits =
        qint64(wholeDays) * 86400 * scale + qint64(std::round((days - wholeDays) * 86400.0 * double(scale)));
    const qint64 totalSeconds = totalUnits / scale;
    const QDate date = nullDate.addDays(totalSeconds / 86400);
    // Years past 9999 give no text.
    if (!date.isValid() || date.year() > 9999)
        return std::nullopt;
    const int secondOfDay = int(totalSeconds % 86400);
    const int hour = secondOfDay / 3600;
    const int minute = secondOfDay / 60 % 60;
    const int second = secondOfDay % 60;

    if (section->systemLongDate)
        return QStringLiteral("%1年%2月%3日").arg(date.year()).arg(date.month()).arg(date.day());
    if (section->systemTime)
        return QStringLiteral("%1:%2:%3").arg(hour).arg(padded(minute, 2), padded(second, 2));

    QString out;
    for (const Token& token : section->tokens) {
        switch (token.part) {
            case Part::Literal:
                out += token.text;
                break;
            case Part::Year:
                // yy shows the last two digits, and yyy or longer shows the whole year.
                out += token.width <= 2 ? padded(date.year() % 100, 2) : QString::number(date.year());
                break;
            case Part::Month:
                // m and mm give the month number, and mmm or longer gives a name.
                out += token.width <= 2 ? padded(date.month(), token.width) : monthName(date.month(), token.width);
                break;
            case Part::Minute:
                // Widths are capped at 2, so "hhh" still shows two digits.
                out += padded(minute, std::min(token.width, 2));
                break;
            case Part::Day:
                out += token.width <= 2 ? padded(date.day(), token.width) : dayName(date.dayOfWeek(), token.width);
                break;
            case Part::Hour: {
                // On a 12-hour clock, 0 shows as 12 and 13 as 1.
                const int shown = section->twelveHours ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
                out += padded(shown, std::min(token.width, 2));
                break;
            }
            case Part::Second:
                out += padded(second, std::min(token.width, 2));
                break;
            case Part::ElapsedHours:
                // Elapsed units count from the null date and do not wrap: [h] of 1.5 days shows
                // 36.
                out += padded(totalSeconds / 3600, token.width);
                break;
            case Part::ElapsedMinutes:
                out += padded(totalSeconds / 60, token.width);
                break;
            case Part::ElapsedSeconds:
                out += padded(totalSeconds, token.width);
                break;
            case Part::AmPm: {
                const bool afternoon = hour >= 12;
                // "AM/PM" gives the code's own spelling, so "am/pm" reads am or pm; "A/P" gives
                // one letter; a Chinese literal turns the five-letter form into 上午 or 下午.
                if (section->chineseWords && token.width == 5)
                    out += afternoon ? QStringLiteral("下午") : QStringLiteral("上午");
                else if (token.width == 5)
                    out += afternoon ? token.text.mid(3, 2) : token.text.left(2);
                else
                    out += afternoon ? token.text.mid(2, 1) : token.text.left(1);
                break;
            }
            case Part::Fraction:
                // The remainder is padded to the widest fraction and cut to this token: with scale
                // 1000 and remainder 45, ".00" gives ".04".
                out += u'.' + padded(totalUnits % scale, fractionDigits).left(token.width);
                break;
            case Part::ChineseWeekday:
                // aaa gives only the weekday's character, and aaaa puts 星期 before it.
                out += (token.width >= 4 ? QStringLiteral("星期") : QString()) +
                       QString::fromUtf16(kChineseDayNumbers.at(date.dayOfWeek() - 1));
                break;
        }
    }
    return out;
}

}  // namespace vorvel
