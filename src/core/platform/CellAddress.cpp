/*
 * Converts between column and row numbers and A1-style text: columns are written as letters, rows
 * as digits, and parsing reverses this.
 */
#include "CellAddress.h"

#include <limits>

namespace vorvel {

QString columnLetters(int column)
{
    // Letters count in base 26 without a zero: Z is 26, AA follows.
    QString letters;
    while (column > 0) {
        // Decrementing first turns 1..26 into remainders 0..25, which makes the numbering
        // zero-free. For example, 27 becomes 26, giving 'A' and leaving 1; then 1 becomes 0,
        // giving another 'A', so the result is "AA".
        --column;
        letters.prepend(QChar(u'A' + column % 26));
        column /= 26;
    }
    return letters;
}

QString cellAddress(int column, int row)
{
    if (column < 1 || row < 1)
        return {};
    return columnLetters(column) + QString::number(row);
}

std::optional<CellPosition> parseCellAddress(const QString& address)
{
    constexpr qint64 limit = std::numeric_limits<int>::max();
    qint64 column = 0;
    qsizetype i = 0;
    for (; i < address.size(); ++i) {
        char16_t c = address.at(i).unicode();
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - u'a' + u'A');
        if (c < u'A' || c > u'Z')
            break;
        // The value is accumulated in 64 bits, so a value past the int range is rejected before
        // the later narrowing cast.
        column = column * 26 + (c - u'A' + 1);
        if (column > limit)
            return std::nullopt;
    }
    // Rejects text with no letters at all and text made only of letters, such as "AB".
    if (i == 0 || i == address.size())
        return std::nullopt;
    qint64 row = 0;
    for (; i < address.size(); ++i) {
        const char16_t c = address.at(i).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        row = row * 10 + (c - u'0');
        if (row > limit)
            return std::nullopt;
    }
    // "A0" or "A00" reach here with row 0 and are refused, because rows start at 1.
    if (row < 1)
        return std::nullopt;
    return CellPosition{int(column), int(row)};
}

}  // namespace vorvel
