/*
 * Adds the grid's items to the shared 编辑 menu and wires each one to the application's commands or
 * to the roster editor. Every item, separators too, is kept in m_items so the window can show or
 * hide the grid's part of the menu in one call. update() rewrites the captions with the current
 * selection count before the menu pops up. updateHistory() follows the editor's historyChanged
 * signal to grey out undo and redo. Each command first commits the cell being typed in, so a
 * half-typed value is part of the roster before the command reads it.
 */
#include "GridActions.h"

#include "RosterTableModel.h"
#include "RosterView.h"
#include "app/Application.h"

#include <QAction>
#include <QMenu>

namespace vorvel {

GridActions::GridActions(Application& app, RosterView* grid, QMenu* menu, QWidget* window)
    : QObject(window)
    , m_app(app)
    , m_grid(grid)
{
    // Separators go into m_items too, so they hide together with the items around them.
    m_items.append(menu->addSeparator());
    m_print = item(menu, u"打印选中的");
    m_preview = item(menu, u"预览选中的");
    m_export = item(menu, u"导出选中的");
    m_items.append(menu->addSeparator());
    m_insert = item(menu, u"插入一行");
    m_append = item(menu, u"在末尾添加一行");
    m_delete = item(menu, u"删除选中的");
    m_items.append(menu->addSeparator());
    m_undo = item(menu, u"撤销");
    m_redo = item(menu, u"重做");
    m_undo->setShortcut(QKeySequence::Undo);
    // Ctrl+Y comes first. The platform's own redo bindings follow, with any duplicate of it
    // skipped.
    QList<QKeySequence> redoKeys = {QKeySequence(Qt::CTRL | Qt::Key_Y)};
    for (const QKeySequence& keys : QKeySequence::keyBindings(QKeySequence::Redo)) {
        if (!redoKeys.contains(keys))
            redoKeys.append(keys);
    }
    m_redo->setShortcuts(redoKeys);
    // The keys work wherever the window has the focus, menu or not; a cell
    // being typed in keeps Ctrl+Z for its own text.
    window->addAction(m_undo);
    window->addAction(m_redo);

    // The lambdas below hold this reference. Connecting undo and redo with the editor as context
    // drops those connections if the editor goes away first.
    RosterEditor& editor = m_app.rosterGrid().editor();
    connect(m_print, &QAction::triggered, this, [this] {
        m_grid->commitEdit();
        m_app.commands().printRows(m_grid->selectedGridRows());
    });
    connect(m_preview, &QAction::triggered, this, [this] {
        m_grid->commitEdit();
        m_app.commands().previewRows(m_grid->selectedGridRows());
    });
    connect(m_export, &QAction::triggered, this, [this] {
        m_grid->commitEdit();
        m_app.commands().exportRows(m_grid->selectedGridRows());
    });
    connect(m_insert, &QAction::triggered, this, [this] {
        const QModelIndex current = m_grid->currentIndex();
        // With a current cell, the new row goes above that record. With none, it goes at
        // rowCount(), the same as appending.
        insertRow(current.isValid() ? RosterTableModel::gridRow(current) : m_app.roster().rowCount());
    });
    connect(m_append, &QAction::triggered, this, [this] { insertRow(m_app.roster().rowCount()); });
    connect(m_delete, &QAction::triggered, this, [this] {
        m_grid->commitEdit();
        m_app.rosterGrid().editor().deleteRows(m_grid->selectedGridRows());
    });
    connect(m_undo, &QAction::triggered, &editor, [this, &editor] {
        m_grid->commitEdit();
        editor.undo();
    });
    connect(m_redo, &QAction::triggered, &editor, [this, &editor] {
        m_grid->commitEdit();
        editor.redo();
    });
    connect(&editor, &RosterEditor::historyChanged, this, &GridActions::updateHistory);
    // Sets the starting state, since historyChanged has not fired yet.
    updateHistory();
}

// The object name is the first caption and stays fixed, even though update() later rewrites the
// text of four of these items.
QAction* GridActions::item(QMenu* menu, const char16_t* name)
{
    QAction* action = menu->addAction(QString::fromUtf16(name));
    action->setObjectName(QString::fromUtf16(name));
    m_items.append(action);
    return action;
}

void GridActions::insertRow(int row)
{
    m_grid->commitEdit();
    // When the editor refuses the insert, the current cell is left as it was.
    if (!m_app.rosterGrid().editor().insertRow(row))
        return;
    // The new record is where the operator types next.
    const QModelIndex cell = m_grid->model()->index(row - 1, 1);
    // Setting the current cell scrolls it into view.
    m_grid->setCurrentIndex(cell);
}

void GridActions::setVisible(bool visible)
{
    for (QAction* action : std::as_const(m_items))
        action->setVisible(visible);
}

void GridActions::update()
{
    // The same count feeds all four captions. For example, 3 selected rows give 打印选中的 3 条 and
    // 删除选中的 3 行.
    const qsizetype chosen = m_grid->selectedGridRows().size();
    m_print->setText(QStringLiteral("打印选中的 %1 条").arg(chosen));
    m_preview->setText(QStringLiteral("预览选中的 %1 条").arg(chosen));
    m_export->setText(QStringLiteral("导出选中的 %1 条为PDF...").arg(chosen));
    m_delete->setText(QStringLiteral("删除选中的 %1 行").arg(chosen));
    for (QAction* action : {m_print, m_preview, m_export, m_delete})
        action->setEnabled(chosen > 0);
    // An empty roster has no record to insert above.
    m_insert->setEnabled(m_grid->currentIndex().isValid());
}

// Called at construction and on every historyChanged from the editor.
void GridActions::updateHistory()
{
    const RosterEditor& editor = m_app.rosterGrid().editor();
    m_undo->setEnabled(editor.canUndo());
    m_redo->setEnabled(editor.canRedo());
}

}  // namespace vorvel
