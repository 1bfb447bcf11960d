#pragma once

#include <QList>
#include <QObject>

class QAction;
class QMenu;
class QWidget;

namespace vorvel {

class Application;
class RosterView;

// The grid's own items of the pop-up menu 编辑 and the window's undo keys:
// 打印选中的 N 条, 预览选中的 N 条 and 导出选中的 N 条为PDF... (exactly the
// selected records), 插入一行
// (above the current record), 在末尾添加一行, 删除选中的 N 行, and 撤销
// (Ctrl+Z) and 重做 (Ctrl+Y) of every change of the roster.
class GridActions : public QObject {
    Q_OBJECT

public:
    GridActions(Application& app, RosterView* grid, QMenu* menu, QWidget* window);

    // Shows the items when the menu pops up over the grid, hides them over
    // the template label.
    void setVisible(bool visible);
    // The captions count the selected records; what cannot be done is grey.
    void update();

private:
    QAction* item(QMenu* menu, const char16_t* name);
    // 撤销 and 重做 can be used only when there is something to undo or redo.
    void updateHistory();
    void insertRow(int row);

    Application& m_app;
    RosterView* m_grid;
    QList<QAction*> m_items;  // separators included
    QAction* m_print = nullptr;
    QAction* m_preview = nullptr;
    QAction* m_export = nullptr;
    QAction* m_insert = nullptr;
    QAction* m_append = nullptr;
    QAction* m_delete = nullptr;
    QAction* m_undo = nullptr;
    QAction* m_redo = nullptr;
};

}  // namespace vorvel
