#include "RosterModel.h"

#include <algorithm>

namespace vorvel {

RosterModel::Batch::Batch(RosterModel& model)
    : m_model(model)
{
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

void RosterModel::appendColumn()
{
    setColumnCount(m_columnCount + 1);
}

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
    structureAboutToChange();
    m_rows.erase(m_rows.begin() + row);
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
    values.reserve(m_columnCount - 1);
    for (int column = 1; column < m_columnCount; ++column)
        values.append(m_rows[row][column]);
    return values;
}

}  // namespace vorvel
