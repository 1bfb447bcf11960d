#include "FractionText.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace vorvel {

namespace {

// What a fraction format code asks for.
struct FractionCode {
    QString whole;      // placeholders of the whole part; empty: none
    QString separator;  // the blanks between the whole part and the fraction
    QString numerator;  // placeholders
    QString aroundSlash[2];
    QString denominator;  // placeholders, or empty with a fixed denominator
    qint64 fixedDenominator = 0;
};

// Blanks written as "\ " or as quoted blanks read as plain blanks.
QString withPlainBlanks(QStringView code)
{
    QString plain = code.toString();
    plain.replace(QStringLiteral("\\ "), QStringLiteral(" "));
    static const QRegularExpression quotedBlanks(QStringLiteral("\"( +)\""));
    plain.replace(quotedBlanks, QStringLiteral("\\1"));
    return plain;
}

std::optional<FractionCode> parsedCode(QStringView code)
{
    static const QRegularExpression pattern(QStringLiteral("^(?:([#0?]+)( +))?([#0?]+)( ?)/( ?)(?:([#?]+)|([1-9][0-9]{0,6}))$"));
    const QRegularExpressionMatch match = pattern.match(withPlainBlanks(code));
    if (!match.hasMatch())
        return std::nullopt;
    FractionCode parsed;
    parsed.whole = match.captured(1);
    parsed.separator = match.captured(2);
    parsed.numerator = match.captured(3);
    parsed.aroundSlash[0] = match.captured(4);
    parsed.aroundSlash[1] = match.captured(5);
    parsed.denominator = match.captured(6);
    parsed.fixedDenominator = match.captured(7).toLongLong();
    return parsed;
}

struct Fraction {
    qint64 numerator = 0;
    qint64 denominator = 1;
};

// The fraction closest to numerator/denominator (0 <= it <= 1) whose
// denominator is at most `largest`: the last convergent of its continued
// fraction that fits, or the semiconvergent past it, whichever is closer.
Fraction closestFraction(qint64 numerator, qint64 denominator, qint64 largest)
{
    qint64 p0 = 0, q0 = 1, p1 = 1, q1 = 0;  // the two convergents before
    qint64 n = numerator, d = denominator;
    while (d != 0) {
        const qint64 a = n / d;
        // How many times q1 still fits, which a may not exceed.
        const qint64 room = q1 == 0 ? a : (largest - q0) / q1;
        if (a > room) {
            const Fraction convergent{p1, q1};
            const Fraction semiconvergent{p0 + room * p1, q0 + room * q1};
            const auto distance = [&](const Fraction& f) {
                return std::abs(static_cast<long double>(numerator) / denominator -
                                static_cast<long double>(f.numerator) / f.denominator);
            };
            return distance(semiconvergent) < distance(convergent) ? semiconvergent : convergent;
        }
        const qint64 p2 = p0 + a * p1;
        const qint64 q2 = q0 + a * q1;
        p0 = p1, q0 = q1, p1 = p2, q1 = q2;
        const qint64 rest = n - a * d;
        n = d;
        d = rest;
    }
    return {p1, q1};
}

// A count under its placeholders, right-aligned: ? adds a blank and 0 a
// zero for each place the digits leave free; # adds nothing.
QString padded(const QString& digits, const QString& placeholders)
{
    QString front;
    for (qsizetype k = 0; k + digits.size() < placeholders.size(); ++k) {
        const QChar place = placeholders.at(k);
        if (place != u'#')
            front += place == u'0' ? u'0' : u' ';
    }
    return front + digits;
}

}  // namespace

std::optional<QString> fractionText(double value, QStringView code)
{
    const std::optional<FractionCode> parsed = parsedCode(code);
    // Past 10^15 Excel keeps no fraction to show.
    if (!parsed || !std::isfinite(value) || std::abs(value) >= 1e15)
        return std::nullopt;
    const FractionCode& f = *parsed;
    const bool hasWhole = !f.whole.isEmpty();

    // The fraction part as an exact count of 10^-15 (Excel's 15 digits).
    constexpr qint64 kScale = 1'000'000'000'000'000;
    const double magnitude = std::abs(value);
    qint64 whole = qint64(std::floor(magnitude));
    const qint64 rest = std::llround((magnitude - double(whole)) * double(kScale));

    Fraction fraction;
    if (f.fixedDenominator != 0) {
        fraction = {qint64(std::llround(double(rest) * double(f.fixedDenominator) / double(kScale))), f.fixedDenominator};
    } else {
        // Excel looks at seven digits of a denominator at most.
        const qint64 largest = qint64(std::pow(10, std::min<qsizetype>(f.denominator.size(), 7))) - 1;
        fraction = closestFraction(rest, kScale, largest);
    }
    if (hasWhole && fraction.numerator == fraction.denominator) {  // 0.99 under "# ?/?" is 1
        ++whole;
        fraction.numerator = 0;
    } else if (!hasWhole) {
        fraction.numerator += whole * fraction.denominator;
        whole = 0;
    }

    QString text = value < 0 ? QStringLiteral("-") : QString();
    if (hasWhole) {
        const bool nothingElse = fraction.numerator == 0;
        text += padded(whole != 0 || nothingElse ? QString::number(whole) : QString(), f.whole) + f.separator;
        if (nothingElse) {
            const qsizetype width = f.numerator.size() + f.aroundSlash[0].size() + 1 + f.aroundSlash[1].size() +
                                    (f.fixedDenominator != 0 ? QString::number(f.fixedDenominator).size() : f.denominator.size());
            return text + QString(width, u' ');
        }
    }
    text += padded(QString::number(fraction.numerator), f.numerator) + f.aroundSlash[0] + u'/' + f.aroundSlash[1];
    const QString denominator = QString::number(fraction.denominator);
    if (f.fixedDenominator != 0)
        return text + denominator;
    return text + denominator + QString(std::max<qsizetype>(0, f.denominator.size() - denominator.size()), u' ');
}

}  // namespace vorvel
