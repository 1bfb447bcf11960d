#pragma once

#include <QWidget>
#include <functional>

class QAction;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace vorvel {

class Application;
class GridActions;
class PreviewWindow;
class RosterTableModel;
class RosterView;
class StatusLabel;

// The main window "Vorvel-制作：Tamsen": fixed layout, the roster grid, the
// range boxes and the two pop-up menus 编辑 and 选项. It shows the state of
// the application's objects and hands every command to them; it owns only
// its widgets.
class MainWindow : public QWidget {
    Q_OBJECT

public:
    using PopupHandler = std::function<void(QMenu& menu, const QPoint& globalPosition)>;
    using DialogRunner = std::function<void(QDialog& dialog)>;

    explicit MainWindow(Application& application, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The start-up steps that fill the window, in their fixed order.
    void onCreated();

    void showTemplateMenu(const QPoint& globalPosition);
    void showGridMenu(const QPoint& globalPosition);
    void showOptionsMenu(const QPoint& globalPosition);
    void showAbout();
    // The options dialog, modal; set.ini carries what it changes.
    void openOptions();
    // 导入名册...: the roster from the first worksheet of a chosen workbook.
    void importRoster();
    // The product line, the version and the program folder in use.
    static QString aboutText(const QString& programFolder);

    // Tests replace the blocking pop-up with a recorder.
    void setPopupHandler(PopupHandler handler) { m_popup = std::move(handler); }
    // Tests replace the blocking exec() of modal dialogs.
    void setDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }

    PreviewWindow* previewWindow() const { return m_preview; }
    RosterView* grid() const { return m_grid; }
    StatusLabel* statusLine() const { return m_status; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void bindRange();
    void bindTemplate();

    Application& m_app;
    PreviewWindow* m_preview = nullptr;

    QLabel* m_templateLabel = nullptr;
    QComboBox* m_printerList = nullptr;
    QLineEdit* m_firstBox = nullptr;
    QLineEdit* m_lastBox = nullptr;
    RosterTableModel* m_gridModel = nullptr;
    RosterView* m_grid = nullptr;
    StatusLabel* m_status = nullptr;
    GridActions* m_gridActions = nullptr;

    QMenu* m_editMenu = nullptr;
    QMenu* m_optionsMenu = nullptr;
    QAction* m_pasteAction = nullptr;
    QAction* m_editTemplateAction = nullptr;
    QAction* m_settingsAction = nullptr;
    QAction* m_exportAction = nullptr;
    PopupHandler m_popup;
    DialogRunner m_runDialog;
};

}  // namespace vorvel
