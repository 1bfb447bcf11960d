#pragma once

#include "core/roster/RosterModel.h"

#include <QList>
#include <QStringList>
#include <initializer_list>

namespace vorvel::test {

// Every cell of the roster, row by row, header row first.
inline QList<QStringList> rosterCells(const RosterModel& model)
{
    QList<QStringList> rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < model.columnCount(); ++c)
            row.append(model.cell(r, c));
        rows.append(row);
    }
    return rows;
}

// A row of cell texts written as UTF-16 literals.
inline QStringList texts(std::initializer_list<const char16_t*> cells)
{
    QStringList list;
    for (const char16_t* cell : cells)
        list.append(QString::fromUtf16(cell));
    return list;
}

}  // namespace vorvel::test
