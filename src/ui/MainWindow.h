#pragma once

#include "app/AppPlatform.h"
#include "core/printing/PrintRange.h"
#include "core/roster/ExcelRosterImporter.h"
#include "core/roster/RosterGrid.h"
#include "core/printing/PrintCommands.h"
#include "core/printing/RecordMerger.h"
#include "core/roster/RosterModel.h"
#include "core/settings/SettingsFile.h"
#include "core/word/TemplateBinding.h"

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

class PreviewWindow;
class RosterTableModel;
class RosterView;
class WordSession;

// The main window "Vorvel-制作：Tamsen": fixed layout, the roster grid, the
// range boxes and the two pop-up menus 编辑 and 选项.
class MainWindow : public QWidget {
    Q_OBJECT

public:
    using PopupHandler = std::function<void(QMenu& menu, const QPoint& globalPosition)>;
    using DialogRunner = std::function<void(QDialog& dialog)>;

    MainWindow(const QString& programFolder, AppPlatform platform, WordSession& session, QWidget* parent = nullptr);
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
    static QString aboutText();

    // Tests replace the blocking pop-up with a recorder.
    void setPopupHandler(PopupHandler handler) { m_popup = std::move(handler); }
    // Tests replace the blocking exec() of modal dialogs.
    void setDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }

    RosterModel& roster() { return m_roster; }
    PrintRange& printRange() { return m_range; }
    RosterGrid& rosterGrid() { return m_rosterGrid; }
    SettingsFile& settings() { return m_settings; }
    TemplateBinding& templateBinding() { return m_templateBinding; }
    PrintCommands& printCommands() { return m_printCommands; }
    PreviewWindow* previewWindow() const { return m_preview; }
    RosterView* grid() const { return m_grid; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void bindRange();
    void bindTemplate();

    AppPlatform m_platform;
    SettingsFile m_settings;
    RosterModel m_roster;
    PrintRange m_range;
    RosterGrid m_rosterGrid;
    ExcelRosterImporter m_importer;
    TemplateBinding m_templateBinding;
    PreviewWindow* m_preview;
    RecordMerger m_merger;
    PrintCommands m_printCommands;

    QLabel* m_templateLabel = nullptr;
    QComboBox* m_printerList = nullptr;
    QLineEdit* m_firstBox = nullptr;
    QLineEdit* m_lastBox = nullptr;
    RosterTableModel* m_gridModel = nullptr;
    RosterView* m_grid = nullptr;

    QMenu* m_editMenu = nullptr;
    QMenu* m_optionsMenu = nullptr;
    QAction* m_pasteAction = nullptr;
    QAction* m_editTemplateAction = nullptr;
    QAction* m_settingsAction = nullptr;
    PopupHandler m_popup;
    DialogRunner m_runDialog;
};

}  // namespace vorvel
