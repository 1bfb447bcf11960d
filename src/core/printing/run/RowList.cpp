/*
 * Reads typed record numbers and ranges into the sorted record numbers, each once, that a roster
 * of `recordCount` records holds, and stops at the first piece that fails.
 */
#include "RowList.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <set>

namespace vorvel {

namespace {

std::optional<int> number(const QString& text)
{
    // One to nine digits and nothing else, so toInt cannot overflow an int; a sign, an empty piece
    // or ten digits give no number.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,9}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    return text.toInt();
}

}  // namespace

Result<QList<int>> parseRowList(const QString& text, int recordCount)
{
    QString plain = text;
    // All whitespace goes first, so "1 - 5, 9" reads like "1-5,9".
    plain.remove(QRegularExpression(QStringLiteral("\\s")));
    if (plain.isEmpty())
        return failed(QStringLiteral("没有给出记录号"));
    std::set<int> rows;
    // The set drops repeats and sorts: "3-5,4,1" gives 1,3,4,5. A trailing comma leaves an empty
    // piece, which fails as no number.
    for (const QString& piece : plain.split(QRegularExpression(QStringLiteral("[,，、]")))) {
        const QStringList ends = piece.split(QRegularExpression(QStringLiteral("[-－~～]")));
        const std::optional<int> first = number(ends.front());
        // A lone number is a range of one record; a piece with two dashes splits into three and is
        // refused below.
        const std::optional<int> last = ends.size() == 2 ? number(ends.back()) : first;
        if (ends.size() > 2 || !first || !last)
            return failed(QStringLiteral("“%1”不是记录号或记录范围（例如 1-120,130）").arg(piece));
        if (*first > *last)
            return failed(QStringLiteral("记录范围“%1”的起点大于终点").arg(piece));
        // Record 0 is refused, since record numbers start at 1.
        if (*first < 1 || *last > recordCount)
            return failed(QStringLiteral("记录范围“%1”超出名册：名册有 %2 条记录").arg(piece).arg(recordCount));
        for (int row = *first; row <= *last; ++row)
            rows.insert(row);
    }
    return QList<int>(rows.begin(), rows.end());
}

}  // namespace vorvel
