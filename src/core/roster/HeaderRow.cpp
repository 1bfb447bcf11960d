#include "HeaderRow.h"

#include <algorithm>

namespace vorvel {

namespace {

// A title and a few lines of notes fit in these; records start below them.
constexpr qsizetype kRowsLookedAt = 10;

bool filled(const QString& cell) { return !cell.trimmed().isEmpty(); }

}  // namespace

qsizetype filledCells(const QStringList& row) { return std::count_if(row.cbegin(), row.cend(), filled); }

qsizetype leadingFilledCells(const QStringList& row)
{
    qsizetype count = 0;
    while (count < row.size() && filled(row.at(count)))
        ++count;
    return count;
}

qsizetype findHeaderRow(const platform::SheetTexts& rows)
{
    for (qsizetype i = 0; i < std::min(rows.size(), kRowsLookedAt); ++i) {
        const qsizetype names = leadingFilledCells(rows.at(i));
        if (names < 2)
            continue;
        qsizetype next = i + 1;
        while (next < rows.size() && filledCells(rows.at(next)) == 0)
            ++next;
        // Names without a record under them are no header a person would see.
        if (next >= rows.size())
            continue;
        qsizetype under = 0;
        qsizetype beside = 0;
        const QStringList& record = rows.at(next);
        for (qsizetype column = 0; column < record.size(); ++column) {
            if (filled(record.at(column)))
                ++(column < names ? under : beside);
        }
        // Most of the next row lines up under the names. A note of two
        // cells above the real names has as many of them beside it.
        if (under > beside)
            return i;
    }
    return 0;
}

}  // namespace vorvel
