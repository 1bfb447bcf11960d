#pragma once

#include <QTableView>

namespace vorvel {

class RosterTableModel;

// The grid 高级表格1: the header row and the record-number column stay in
// view while the grid scrolls (column 0 is drawn by an overlay view). Record
// cells are edited by double-click, F2 or simply typing; rows are selected
// by click, Ctrl-click and Shift-click.
class RosterView : public QTableView {
    Q_OBJECT

public:
    static constexpr int rowHeight = 24;

    explicit RosterView(RosterTableModel* model, QWidget* parent = nullptr);

    QTableView* frozenColumn() const { return m_frozen; }
    // The records of the selected rows, in roster order.
    QList<int> selectedGridRows() const;
    // Takes what is being typed into a cell into the roster, so that a
    // command that reads the roster now sees it.
    void commitEdit();

Q_SIGNALS:
    // The cursor moved to a record row (grid row numbers, from 1).
    void currentGridRowChanged(int row);
    void rightButtonPressed(const QPoint& globalPosition);

protected:
    void resizeEvent(QResizeEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    void applyWidths();
    void placeFrozenColumn();
    void selectRowUnder(QTableView* view, const QPoint& position);

    RosterTableModel* m_model;
    QTableView* m_frozen;
};

}  // namespace vorvel
