/*
 * Shows a double as Excel's General format does. decimalOf rounds it to 15 significant digits and
 * splits them into digits and an exponent; roundedTo cuts that to the places a form leaves;
 * generalNumberText builds both the plain and the scientific form from the same Decimal and keeps
 * the plain one unless it would show fewer digits or not fit.
 */
#include "GeneralNumber.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vorvel {

namespace {

// Characters for the digits, point and exponent; the minus sign is added outside this width.
constexpr int kWidth = 11;
constexpr int kSignificantDigits = 15;

// A positive number as d1.d2d3... × 10^exponent; digits has no trailing zeros.
struct Decimal {
    QString digits;
    int exponent = 0;
};

Decimal withoutTrailingZeros(Decimal d)
{
    while (d.digits.size() > 1 && d.digits.endsWith(u'0'))
        d.digits.chop(1);
    return d;
}

Decimal decimalOf(double positive)
{
    // "d.dddddddddddddde±x": the value rounded to 15 significant digits.
    const QString text = QString::number(positive, 'e', kSignificantDigits - 1);
    const qsizetype e = text.indexOf(u'e');
    Decimal d;
    // 1.5 gives "1.50000000000000e+00": digits "150000000000000", exponent 0, trimmed to "15".
    d.digits = text.left(e).remove(u'.');
    d.exponent = text.mid(e + 1).toInt();
    return withoutTrailingZeros(d);
}

// Rounded half away from zero to this many significant digits; with none,
// to the place before the first digit (empty digits: it rounds to zero).
Decimal roundedTo(Decimal d, int significant)
{
    if (significant <= 0) {
        // With no places left, only the first digit decides: 0.6 (digits "6", exponent -1) becomes
        // 1 (digits "1", exponent 0), and 0.4 becomes nothing.
        if (significant == 0 && d.digits.at(0) >= u'5')
            return {QStringLiteral("1"), d.exponent + 1};
        return {};
    }
    if (d.digits.size() <= significant)
        return d;
    const bool up = d.digits.at(significant) >= u'5';
    d.digits.truncate(significant);
    if (up) {
        qsizetype i = significant - 1;
        // The carry runs left through nines: "995" cut to two digits turns "99" into "00", and
        // with no digit left the value becomes "1" one exponent higher.
        while (i >= 0 && d.digits.at(i) == u'9')
            d.digits[i--] = u'0';
        if (i >= 0) {
            d.digits[i] = QChar(d.digits.at(i).unicode() + 1);
        } else {
            d.digits = QStringLiteral("1");
            ++d.exponent;
        }
    }
    return withoutTrailingZeros(d);
}

// Numbers below 1 still show one integer digit, the leading 0.
int integerDigits(const Decimal& d) { return std::max(1, d.exponent + 1); }

QString plain(const Decimal& d)
{
    QString integer;
    QString fraction;
    if (d.exponent >= 0) {
        integer = d.digits.left(d.exponent + 1);
        // Zeros fill places the digits do not reach: digits "12" with exponent 3 give "1200".
        integer += QString(d.exponent + 1 - integer.size(), u'0');
        fraction = d.digits.mid(d.exponent + 1);
    } else {
        integer = QStringLiteral("0");
        // Digits "5" with exponent -3 give "0.005".
        fraction = QString(-d.exponent - 1, u'0') + d.digits;
    }
    return fraction.isEmpty() ? integer : integer + u'.' + fraction;
}

QString scientific(const Decimal& d)
{
    QString mantissa = d.digits.left(1);
    if (d.digits.size() > 1)
        mantissa += u'.' + d.digits.mid(1);
    // The exponent has at least two digits: 1.23457E-05.
    return mantissa + (d.exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+")) +
           QStringLiteral("%1").arg(std::abs(d.exponent), 2, 10, QLatin1Char('0'));
}

}  // namespace

QString generalNumberText(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    if (!std::isfinite(value))
        return QString::number(value);
    const QString sign = value < 0 ? QStringLiteral("-") : QString();
    const Decimal d = decimalOf(std::abs(value));

    const int exponentDigits = std::abs(d.exponent) >= 100 ? 3 : 2;
    // "d." + decimals + "E+" + exponent digits
    const int scientificDigits = kWidth - 3 - exponentDigits;
    const Decimal inScientific = roundedTo(d, scientificDigits);
    if (integerDigits(d) <= kWidth) {
        const int decimals = std::max(0, kWidth - integerDigits(d) - 1);  // one place for the point
        // 0.0000123456789 has exponent -5, so 9 decimals give -5 + 1 + 9 = 5 digits ("12346").
        // That is fewer than the scientific form's 6 ("123457") and differs from them, so it shows
        // as 1.23457E-05.
        const int plainDigits = d.exponent + 1 + decimals;
        const Decimal inPlain = roundedTo(d, plainDigits);
        // Plain unless it would lose digits that scientific notation shows.
        const bool showsAsMuch = plainDigits >= scientificDigits ||
                                 (inPlain.digits == inScientific.digits && inPlain.exponent == inScientific.exponent);
        // Digits come back empty when the plain form has no place for them: 1E-10 leaves 0 places
        // and rounds to nothing. Rounding up can also add an integer digit past 11, and either
        // case falls through to scientific notation.
        if (!inPlain.digits.isEmpty() && integerDigits(inPlain) <= kWidth && showsAsMuch)
            return sign + plain(inPlain);
    }
    return sign + scientific(inScientific);
}

}  // namespace vorvel
