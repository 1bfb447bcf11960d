#pragma once

#include "ui/RosterView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

// The grid of the main window driven as the operator does, by mouse and keys.
namespace vorvel::test {

// A click on the cell of grid row `row` (record number) and column `column`.
inline void clickCell(RosterView* grid, int row, int column, Qt::KeyboardModifiers modifiers = {})
{
    const QModelIndex cell = grid->model()->index(row - 1, column);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, grid->visualRect(cell).center());
}

// Keys as the keyboard sends them: each to the widget that has the focus,
// which is the cell's editor once the first key has opened it.
inline void typeInto(RosterView* grid, const QString& text)
{
    for (const QChar c : text) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : grid, c.toLatin1());
    }
}

// Return in a cell's editor: the editor takes the text once the events
// queued by the key have run.
inline void pressReturn()
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
}

// True while an editor of the grid has the keyboard.
inline bool editing(RosterView* grid)
{
    QWidget* focus = QApplication::focusWidget();
    return qobject_cast<QLineEdit*>(focus) && grid->isAncestorOf(focus);
}

}  // namespace vorvel::test
