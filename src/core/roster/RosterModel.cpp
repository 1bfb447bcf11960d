/*
 * Holds the roster table as rows of text cells plus one width per column, and tells an optional
 * observer about each change. Single edits send narrow notices such as cellChanged, row insert and
 * remove, cellsChanged or columnWidthsChanged, while structural changes send a reset pair through
 * structureAboutToChange and structureChanged. A Batch raises m_batchDepth, and while the depth is
 * above zero every notice is held back; only the outermost Batch sends one rosterAboutToReset when
 * it opens and one rosterReset when it closes.
 */
#include "RosterModel.h"

#include <algorithm>

namespace vorvel {

RosterModel::Batch::Batch(RosterModel& model)
    : m_model(model)
{
    // The post-increment tests the old depth, so only the outermost of nested Batches signals,
    // when the depth goes from 0 to 1.
    if (m_model.m_batchDepth++ == 0) {
        if (m_model.m_observer)
            m_model.m_observer->rosterAboutToReset();
    }
}

RosterModel::Batch::~Batch()
{
    if (--m_model.m_batchDepth == 0 && m_model.m_observer)
        m_model.m_observer->rosterReset();
}

// Starts with the header row only: one row of 11 empty cells and 11 widths of 80.
RosterModel::RosterModel()
    : m_rows(1, std::vector<QString>(initialColumnCount))
    , m_widths(initialColumnCount, initialColumnWidth)
{
}

void RosterModel::structureAboutToChange()
{
    if (m_batchDepth == 0 && m_observer)
        m_observer->rosterAboutToReset();
}

void RosterModel::structureChanged()
{
    if (m_batchDepth == 0 && m_observer)
        m_observer->rosterReset();
}

QString RosterModel::cell(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columnCount)
        return {};
    return m_rows[row][column];
}

void RosterModel::setCell(int row, int column, const QString& text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columnCount)
        return;
    m_rows[row][column] = text;
    if (m_batchDepth == 0 && m_observer)
        m_observer->cellChanged(row, column);
}

void RosterModel::setColumnCount(int count)
{
    // At least one column remains, so setColumnCount(0) gives 1. Resizing cuts cells from the
    // right or pads with empty ones, and new columns get width 80.
    count = std::max(count, 1);
    if (count == m_columnCount)
        return;
    structureAboutToChange();
    m_columnCount = count;
    for (auto& row : m_rows)
        row.resize(count);
    m_widths.resize(count, initialColumnWidth);
    structureChanged();
}

void RosterModel::appendColumn() { setColumnCount(m_columnCount + 1); }

void RosterModel::appendRow(const QString& firstCell)
{
    structureAboutToChange();
    m_rows.emplace_back(m_columnCount);
    m_rows.back()[0] = firstCell;
    structureChanged();
}

void RosterModel::deleteRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    // A record row leaves the views' rows; the header row changes them all.
    const bool record = row > 0 && m_batchDepth == 0 && m_observer;
    // Inside a Batch both branches stay silent, because structureAboutToChange and
    // structureChanged also check the depth.
    if (record)
        m_observer->rowAboutToBeRemoved(row);
    else
        structureAboutToChange();
    m_rows.erase(m_rows.begin() + row);
    if (record)
        m_observer->rowRemoved();
    else
        structureChanged();
}

void RosterModel::insertRow(int row, std::vector<QString> cells)
{
    // Row 0 is refused so the header stays first; row == rowCount() is allowed and appends at the
    // bottom.
    if (row < 1 || row > rowCount())
        return;
    cells.resize(m_columnCount);
    const bool notify = m_batchDepth == 0 && m_observer;
    if (notify)
        m_observer->rowAboutToBeInserted(row);
    m_rows.insert(m_rows.begin() + row, std::move(cells));
    if (notify)
        m_observer->rowInserted();
}

std::vector<QString> RosterModel::rowCells(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    return m_rows[row];
}

void RosterModel::renumberRecords(int fromRow)
{
    // Clamping to 1 keeps the header's column 0. With rows 0 to 4 and fromRow 3, rows 3 and 4 get
    // "3" and "4" and one cellsChanged(3, 4, 0) follows; nothing is sent when fromRow is past the
    // last row.
    fromRow = std::max(fromRow, 1);
    for (int row = fromRow; row < rowCount(); ++row)
        m_rows[row][0] = QString::number(row);
    if (fromRow < rowCount() && m_batchDepth == 0 && m_observer)
        m_observer->cellsChanged(fromRow, rowCount() - 1, 0);
}

void RosterModel::swapContent(Content& other)
{
    structureAboutToChange();
    // other receives the old table, and the rows, widths and column count are taken as given,
    // without resizing to match each other.
    std::swap(m_rows, other.rows);
    std::swap(m_widths, other.widths);
    std::swap(m_columnCount, other.columnCount);
    structureChanged();
}

void RosterModel::deleteAllRows()
{
    structureAboutToChange();
    m_rows.clear();
    structureChanged();
}

int RosterModel::columnWidth(int column) const
{
    if (column < 0 || column >= m_columnCount)
        return 0;
    return m_widths[column];
}

void RosterModel::setColumnWidth(int column, int width)
{
    if (column < 0 || column >= m_columnCount)
        return;
    m_widths[column] = width;
    if (m_batchDepth == 0 && m_observer)
        m_observer->columnWidthsChanged();
}

void RosterModel::setAllColumnWidths(int width)
{
    std::fill(m_widths.begin(), m_widths.end(), width);
    if (m_batchDepth == 0 && m_observer)
        m_observer->columnWidthsChanged();
}

QStringList RosterModel::recordValues(int row) const
{
    QStringList values;
    if (row < 0 || row >= rowCount())
        return values;
    // Column 0, the row number, is left out, so a table of 11 columns yields 10 values; row 0
    // yields the header's cells.
    values.reserve(m_columnCount - 1);
    for (int column = 1; column < m_columnCount; ++column)
        values.append(m_rows[row][column]);
    return values;
}

}  // namespace vorvel
