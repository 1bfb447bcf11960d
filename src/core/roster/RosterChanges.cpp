/*
 * Carries out the undoable roster changes on a RosterModel. Cell and content changes keep the
 * state not shown now and swap it in, so undo and redo are the same step. A rows change inserts or
 * deletes its rows depending on direction.
 */
#include "RosterChanges.h"

namespace vorvel {

CellChange::CellChange(int row, int column, QString other)
    : m_row(row)
    , m_column(column)
    , m_other(std::move(other))
{
}

void CellChange::swap(RosterModel& model)
{
    QString now = model.cell(m_row, m_column);
    model.setCell(m_row, m_column, m_other);
    m_other = std::move(now);
}

RowsChange::RowsChange(QList<Row> rows, bool insertion)
    : m_rows(std::move(rows))
    , m_insertion(insertion)
{
}

void RowsChange::apply(RosterModel& model, bool insert)
{
    if (m_rows.isEmpty())
        return;
    if (insert) {
        for (const Row& row : std::as_const(m_rows))
            model.insertRow(row.row, row.cells);
    } else {
        // From the bottom, so the rows above keep their numbers meanwhile.
        for (auto row = m_rows.crbegin(); row != m_rows.crend(); ++row)
            model.deleteRow(row->row);
    }
    // Renumbering from the first row on, the lowest since rows are ascending, covers every record
    // that moved.
    model.renumberRecords(m_rows.front().row);
}

ContentChange::ContentChange(RosterModel::Content other)
    : m_other(std::move(other))
{
}

}  // namespace vorvel
