#include "RosterTableModel.h"

namespace vorvel {

RosterTableModel::RosterTableModel(RosterModel& roster, QObject* parent)
    : QAbstractTableModel(parent)
    , m_roster(roster)
{
    m_roster.setObserver(this);
}

RosterTableModel::~RosterTableModel()
{
    m_roster.setObserver(nullptr);
}

int RosterTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : std::max(m_roster.rowCount() - 1, 0);
}

int RosterTableModel::columnCount(const QModelIndex& parent) const
{
    // With no header row left (during an import) nothing is shown.
    return parent.isValid() || m_roster.rowCount() == 0 ? 0 : m_roster.columnCount();
}

QVariant RosterTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return m_roster.cell(gridRow(index), index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    default:
        return {};
    }
}

QVariant RosterTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_roster.cell(0, section);
    return section + 1;
}

void RosterTableModel::rosterAboutToReset()
{
    beginResetModel();
}

void RosterTableModel::rosterReset()
{
    endResetModel();
    Q_EMIT widthsChanged();
}

void RosterTableModel::cellChanged(int row, int column)
{
    if (row == 0) {
        Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
        return;
    }
    const QModelIndex at = index(row - 1, column);
    Q_EMIT dataChanged(at, at);
}

void RosterTableModel::columnWidthsChanged()
{
    Q_EMIT widthsChanged();
}

}  // namespace vorvel
