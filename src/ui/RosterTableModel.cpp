/*
 * Adapts the roster to Qt's model interface in both directions. Reads go straight to the
 * RosterModel, with each view row shifted one past the roster's header row, while edits go to the
 * RosterEditor. As the roster's observer, it turns each roster notification into the matching Qt
 * begin/end pair or changed signal. It also raises widthsChanged so that the view can re-apply
 * column widths.
 */
#include "RosterTableModel.h"

#include "core/roster/RosterEditor.h"

namespace vorvel {

RosterTableModel::RosterTableModel(RosterEditor& editor, QObject* parent)
    : QAbstractTableModel(parent)
    , m_editor(editor)
    , m_roster(editor.model())
{
    m_roster.setObserver(this);
}

// Unregisters itself, so the roster keeps no observer that points at this destroyed model.
RosterTableModel::~RosterTableModel() { m_roster.setObserver(nullptr); }

int RosterTableModel::rowCount(const QModelIndex& parent) const
{
    // Roster row 0 is the header. A roster holding only the header gives 0 view rows, and an empty
    // roster gives max(-1, 0) = 0, never a negative count.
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
        case Qt::EditRole:
        case Qt::ToolTipRole:
            // The display, edit and tooltip roles all show the same cell text, read at gridRow,
            // which is the view row plus 1.
            return m_roster.cell(gridRow(index), index.column());
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        default:
            return {};
    }
}

Qt::ItemFlags RosterTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // The record number is the program's, not the operator's.
    if (index.column() == 0)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool RosterTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // Typing a cell's own text again is no change and no step to undo.
    m_editor.setCell(gridRow(index), index.column(), value.toString());
    return true;
}

QVariant RosterTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_roster.cell(0, section);
    // Vertical sections are numbered from 1, matching the grid row number that gridRow returns.
    return section + 1;
}

void RosterTableModel::rosterAboutToReset() { beginResetModel(); }

void RosterTableModel::rosterReset()
{
    endResetModel();
    Q_EMIT widthsChanged();
}

void RosterTableModel::cellChanged(int row, int column)
{
    // A change in roster row 0 is a change of header text, so it is reported as headerDataChanged
    // and not as cell data.
    if (row == 0) {
        Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
        return;
    }
    const QModelIndex at = index(row - 1, column);
    Q_EMIT dataChanged(at, at);
}

void RosterTableModel::columnWidthsChanged() { Q_EMIT widthsChanged(); }

// Roster rows arrive in grid numbering, so inserting roster row 5 announces view row 4.
void RosterTableModel::rowAboutToBeInserted(int row) { beginInsertRows({}, row - 1, row - 1); }

void RosterTableModel::rowInserted() { endInsertRows(); }

void RosterTableModel::rowAboutToBeRemoved(int row) { beginRemoveRows({}, row - 1, row - 1); }

void RosterTableModel::rowRemoved() { endRemoveRows(); }

void RosterTableModel::cellsChanged(int firstRow, int lastRow, int column)
{
    // A run of changes in one column becomes a single dataChanged range, shifted to view rows as
    // in the other notifications.
    Q_EMIT dataChanged(index(firstRow - 1, column), index(lastRow - 1, column));
}

}  // namespace vorvel
