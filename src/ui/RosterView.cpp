/*
 * Lays a second QTableView over the left edge of the main view to show column 0 frozen. The
 * overlay shares the model and selection model, scrolls vertically in step in both directions, and
 * is resized whenever the widths or the view's size change. Cursor moves and scrollTo are adjusted
 * so that cells do not hide under the overlay. Right presses on both views and both headers are
 * caught, select the row under the mouse, and are passed on as rightButtonPressed.
 */
#include "RosterView.h"

#include "RosterTableModel.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>

namespace vorvel {

namespace {

// Gives both views the same look: fixed 24-pixel rows and header, a header that cannot be clicked,
// no editing, and selection by whole rows. The overlay's rows therefore stay lined up with the
// main view's rows.
void setUpGridLook(QTableView* view)
{
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(RosterView::rowHeight);
    view->horizontalHeader()->setFixedHeight(RosterView::rowHeight);
    view->horizontalHeader()->setSectionsClickable(false);
    view->horizontalHeader()->setHighlightSections(false);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // With a minimum section size of 1, setColumnWidth can apply any stored width from 1 up
    // without Qt enlarging it.
    view->horizontalHeader()->setMinimumSectionSize(1);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setWordWrap(false);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
}

}  // namespace

RosterView::RosterView(RosterTableModel* model, QWidget* parent)
    : QTableView(parent)
    , m_model(model)
    , m_frozen(new QTableView(this))
{
    setUpGridLook(this);
    // Only the main view edits; the overlay keeps the NoEditTriggers that setUpGridLook set, so
    // column 0 is never edited there either.
    setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed);
    setModel(model);

    setUpGridLook(m_frozen);
    m_frozen->setObjectName(QStringLiteral("序号列"));
    m_frozen->setModel(model);
    // Sharing the selection model makes a row selected in either view highlighted in both, and
    // selectedGridRows sees it.
    m_frozen->setSelectionModel(selectionModel());
    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_frozen->setFrameShape(QFrame::NoFrame);
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setStyleSheet(QStringLiteral("QTableView { background-color: palette(window); }"));
    // Puts the main viewport below the overlay in stacking order, so the overlay is drawn on top
    // of the main grid's column 0.
    viewport()->stackUnder(m_frozen);

    // Each scroll bar follows the other. The loop stops because setValue with an unchanged value
    // emits nothing further.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, m_frozen->verticalScrollBar(), &QScrollBar::setValue);
    connect(m_frozen->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
    connect(model, &RosterTableModel::widthsChanged, this, &RosterView::applyWidths);
    connect(model, &QAbstractItemModel::modelReset, this, &RosterView::applyWidths);
    // Reports the cursor's row as a roster row number; a cursor moving to no cell emits nothing.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (current.isValid())
            Q_EMIT currentGridRowChanged(RosterTableModel::gridRow(current));
    });

    // Both viewports and both horizontal headers are filtered, so a right press anywhere on the
    // grid reaches eventFilter.
    for (QWidget* surface : {viewport(), static_cast<QWidget*>(horizontalHeader()), m_frozen->viewport(),
                             static_cast<QWidget*>(m_frozen->horizontalHeader())})
        surface->installEventFilter(this);

    applyWidths();
    m_frozen->show();
}

void RosterView::applyWidths()
{
    const RosterModel& roster = m_model->roster();
    const int columns = m_model->columnCount();
    for (int column = 0; column < columns; ++column) {
        setColumnWidth(column, roster.columnWidth(column));
        // The overlay hides every column except 0, so it shows only the record numbers.
        m_frozen->setColumnHidden(column, column != 0);
    }
    if (columns > 0)
        m_frozen->setColumnWidth(0, roster.columnWidth(0));
    placeFrozenColumn();
}

void RosterView::placeFrozenColumn()
{
    // Sets the overlay at the frame's inner corner, one column wide and tall enough to cover the
    // header plus the viewport. With no columns the width is 0 and the overlay is not seen.
    const int width = m_model->columnCount() > 0 ? columnWidth(0) : 0;
    m_frozen->setGeometry(frameWidth(), frameWidth(), width, viewport()->height() + horizontalHeader()->height());
}

void RosterView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    placeFrozenColumn();
}

QModelIndex RosterView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = QTableView::moveCursor(action, modifiers);
    // Keep the cell the cursor moves to from hiding under the frozen column.
    if (action == MoveLeft && current.column() > 0 && visualRect(current).topLeft().x() < m_frozen->columnWidth(0)) {
        const int value = horizontalScrollBar()->value() + visualRect(current).topLeft().x() - m_frozen->columnWidth(0);
        horizontalScrollBar()->setValue(value);
    }
    return current;
}

void RosterView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // A request to reveal column 0 is redirected to column 1 of the same row, so the row comes
    // into view without scrolling the grid horizontally. With a single column, min(1, 0) keeps
    // column 0.
    if (index.column() > 0)
        QTableView::scrollTo(index, hint);
    else if (index.isValid())
        QTableView::scrollTo(m_model->index(index.row(), std::min(1, m_model->columnCount() - 1)), hint);
}

QList<int> RosterView::selectedGridRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        rows.append(RosterTableModel::gridRow(index));
    // selectedIndexes gives one entry per selected cell, so each row appears once per column;
    // sorting and std::unique leave each roster row once, in ascending order.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void RosterView::commitEdit()
{
    // Outside editing state there is no open editor, and nothing is done.
    if (state() != EditingState)
        return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

// Chinese reaches the grid through the input method, not as key presses.
// Like a typed key it opens the cell's editor, and what was typed replaces
// the cell's text; Qt would open the editor but drop the text.
void RosterView::inputMethodEvent(QInputMethodEvent* event)
{
    const QModelIndex current = currentIndex();
    const bool typed = !event->commitString().isEmpty() || !event->preeditString().isEmpty();
    if (typed && state() != EditingState && current.isValid() && edit(current, EditKeyPressed, nullptr)) {
        if (QWidget* editor = indexWidget(current)) {
            if (auto* line = qobject_cast<QLineEdit*>(editor))
                line->clear();
            QCoreApplication::sendEvent(editor, event);
            return;
        }
    }
    QTableView::inputMethodEvent(event);
}

// A right click on a row outside the selection selects that row, as a click
// would, so the pop-up's items are about the row under the mouse.
void RosterView::selectRowUnder(QTableView* view, const QPoint& position)
{
    const QModelIndex index = view->indexAt(position);
    // A right press on a row already in the selection leaves a multi-row selection as it was.
    if (index.isValid() && !selectionModel()->isRowSelected(index.row(), {}))
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool RosterView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::RightButton) {
            if (watched == viewport())
                selectRowUnder(this, press->position().toPoint());
            else if (watched == m_frozen->viewport())
                selectRowUnder(m_frozen, press->position().toPoint());
            Q_EMIT rightButtonPressed(press->globalPosition().toPoint());
            // Right presses are consumed, so Qt's own handling, such as moving the cursor, does
            // not follow. Every other event goes to the base filter.
            return true;
        }
    }
    return QTableView::eventFilter(watched, event);
}

}  // namespace vorvel
