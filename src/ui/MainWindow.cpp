/*
 * Builds the fixed-layout main window and ties its widgets to the application's objects, which
 * hold all the state. The constructor's order matters: controls first, because the menus give
 * GridActions the grid, and the range and template bindings need the boxes, label and printer
 * list. Next the window registers its preview and status line with the application, and the
 * destructor clears both again. One 编辑 menu serves both the template label and the grid, with its
 * items shown or hidden for each. Pop-ups and modal dialogs run through replaceable handlers.
 */
#include "MainWindow.h"

#include "GridActions.h"
#include "OptionsDialog.h"
#include "PreviewWindow.h"
#include "RosterTableModel.h"
#include "RosterView.h"
#include "RunButtons.h"
#include "StatusLabel.h"
#include "app/Application.h"
#include "app/Version.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

namespace vorvel {

namespace {

// A widget's geometry in window pixels: the left and top corner, then the size.
struct Place {
    int left, top, width, height;
};

// Creates the widget as a child of parent, so Qt deletes it with the window. Sets its name and
// fixed geometry.
template <typename Widget>
Widget* placed(QWidget* parent, const char16_t* name, const Place& at)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(QString::fromUtf16(name));
    widget->setGeometry(at.left, at.top, at.width, at.height);
    return widget;
}

QLabel* label(QWidget* parent, const char16_t* name, const char16_t* caption, const Place& at)
{
    auto* widget = placed<QLabel>(parent, name, at);
    widget->setText(QString::fromUtf16(caption));
    return widget;
}

// No auto-default, so pressing Enter in a box never triggers a button.
QPushButton* button(QWidget* parent, const char16_t* name, const char16_t* caption, const Place& at)
{
    auto* widget = placed<QPushButton>(parent, name, at);
    widget->setText(QString::fromUtf16(caption));
    widget->setAutoDefault(false);
    return widget;
}

// The caption doubles as the object name, so the item can be found by name.
QAction* menuItem(QMenu* menu, const char16_t* caption)
{
    QAction* action = menu->addAction(QString::fromUtf16(caption));
    action->setObjectName(QString::fromUtf16(caption));
    return action;
}

}  // namespace

// The preview is a child of this window, so the window owns it. By default a pop-up and a dialog
// each block in exec().
MainWindow::MainWindow(Application& application, QWidget* parent)
    : QWidget(parent)
    , m_app(application)
    , m_preview(new PreviewWindow(application.shell(), application.dialogs(), this))
    , m_popup([](QMenu& menu, const QPoint& at) { menu.exec(at); })
    , m_runDialog([](QDialog& dialog) { dialog.exec(); })
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Vorvel-制作：Tamsen"));
    setFixedSize(891, 600);
    move(50, 50);
    buildControls();
    buildMenus();
    bindRange();
    bindTemplate();
    // The commands show previews through this window's preview. The destructor clears this link.
    m_app.commands().setPreviewPresenter(m_preview);
    m_app.setStatusLine(m_status);
    // The preview is a child of the window, so this lambda's use of this never outlives the
    // window.
    m_preview->setPrintCopy([this](const QString& copyPath) { m_app.copyPrinter().print(copyPath); });
}

// Clears what the constructor registered, so the application is left holding no pointer to a
// deleted widget.
MainWindow::~MainWindow()
{
    // The commands outlive the window and its preview.
    m_app.commands().setPreviewPresenter(nullptr);
    m_app.setStatusLine(nullptr);
}

void MainWindow::buildControls()
{
    label(this, u"标签3", u"当前使用模板：", {15, 8, 88, 24});
    m_templateLabel = label(this, u"模板标签", u"", {112, 8, 408, 24});
    // A right-click on the template label opens the template menu through eventFilter().
    m_templateLabel->installEventFilter(this);
    auto* optionsButton = button(this, u"按钮5", u"选项设置...", {530, 8, 88, 24});
    auto* importButton = button(this, u"按钮6", u"导入名册...", {624, 8, 88, 24});
    auto* clearButton = button(this, u"按钮4", u"清除名册", {718, 8, 88, 24});

    label(this, u"标签6", u"打印机：", {15, 42, 65, 24});
    m_printerList = placed<QComboBox>(this, u"组合框1", {76, 44, 168, 20});
    label(this, u"标签4", u"打印范围：", {262, 42, 67, 24});
    label(this, u"标签2", u"第", {325, 42, 32, 24});
    m_firstBox = placed<QLineEdit>(this, u"编辑框1", {349, 42, 48, 24});
    label(this, u"标签1", u"条至第", {405, 42, 56, 24});
    m_lastBox = placed<QLineEdit>(this, u"编辑框2", {448, 42, 48, 24});
    label(this, u"标签5", u"条", {501, 42, 48, 24});
    auto* previewButton = button(this, u"按钮1", u"预览指定", {530, 42, 88, 24});
    auto* printButton = button(this, u"按钮3", u"打印指定", {624, 42, 88, 24});
    auto* printAllButton = button(this, u"按钮2", u"全部打印", {718, 42, 88, 24});
    auto* aboutButton = button(this, u"超级按钮2", u"关于", {814, 42, 59, 24});
    // Where the operator looks for it first, beside the other runs.
    auto* exportButton = button(this, u"导出PDF按钮", u"导出PDF...", {814, 8, 59, 24});

    // The model reads and edits the roster through the grid's editor. The view shows that model.
    m_gridModel = new RosterTableModel(m_app.rosterGrid().editor(), this);
    m_grid = new RosterView(m_gridModel, this);
    m_grid->setObjectName(QStringLiteral("高级表格1"));
    m_grid->setGeometry(11, 79, 863, 481);
    m_status = new StatusLabel(this);
    m_status->setObjectName(QStringLiteral("完成提示"));
    m_status->setGeometry(11, 566, 863, 24);

    // Commit first, so a cell still being typed in is not applied after the clear.
    connect(clearButton, &QPushButton::clicked, this, [this] {
        m_grid->commitEdit();
        m_app.rosterGrid().clear();
    });
    connect(optionsButton, &QPushButton::clicked, this, &MainWindow::openOptions);
    connect(importButton, &QPushButton::clicked, this, &MainWindow::importRoster);
    connect(aboutButton, &QPushButton::clicked, this, &MainWindow::showAbout);
    connect(m_grid, &RosterView::rightButtonPressed, this, &MainWindow::showGridMenu);
    // Moving the current row in the grid feeds the print range.
    connect(m_grid, &RosterView::currentGridRowChanged, &m_app.range(), &PrintRange::selectGridRow);
    // RunButtons is parented to the window, which owns it. It wires the preview, print and export
    // buttons and the two range boxes.
    new RunButtons(m_app, {m_grid, previewButton, printButton, exportButton, {m_firstBox, m_lastBox}}, this);
    connect(printAllButton, &QPushButton::clicked, this, [this] {
        m_grid->commitEdit();
        m_app.commands().printAll();
    });
}

// The 编辑 menu starts with its two context items. GridActions then appends the grid's items to the
// same menu.
void MainWindow::buildMenus()
{
    m_editMenu = new QMenu(QStringLiteral("编辑"), this);
    m_editMenu->setObjectName(QStringLiteral("编辑"));
    m_pasteAction = menuItem(m_editMenu, u"粘贴名单");
    m_editTemplateAction = menuItem(m_editMenu, u"修改此模板");
    m_gridActions = new GridActions(m_app, m_grid, m_editMenu, this);
    m_optionsMenu = new QMenu(QStringLiteral("选项"), this);
    m_optionsMenu->setObjectName(QStringLiteral("选项"));
    m_settingsAction = menuItem(m_optionsMenu, u"设置");
    m_exportAction = menuItem(m_optionsMenu, u"导出PDF...");

    connect(m_pasteAction, &QAction::triggered, this, [this] {
        m_grid->commitEdit();
        m_app.rosterGrid().pasteFromClipboard();
        // After a paste, the application checks how the template fits the roster.
        m_app.reviewTemplateFit();
    });
    connect(m_settingsAction, &QAction::triggered, this, &MainWindow::openOptions);
    connect(m_exportAction, &QAction::triggered, this, [this] {
        m_grid->commitEdit();
        m_app.commands().exportRange();
    });
}

// A two-way binding: typing updates the range, and changes of the range update the boxes.
void MainWindow::bindRange()
{
    PrintRange& range = m_app.range();
    connect(m_firstBox, &QLineEdit::textChanged, &range, &PrintRange::setFirstText);
    connect(m_lastBox, &QLineEdit::textChanged, &range, &PrintRange::setLastText);
    // Writing only text that differs stops the loop textChanged → setFirstText → firstTextChanged.
    // It also leaves the cursor where it is while the operator types, since setText would move it.
    connect(&range, &PrintRange::firstTextChanged, m_firstBox, [this](const QString& text) {
        if (m_firstBox->text() != text)
            m_firstBox->setText(text);
    });
    connect(&range, &PrintRange::lastTextChanged, m_lastBox, [this](const QString& text) {
        if (m_lastBox->text() != text)
            m_lastBox->setText(text);
    });
}

void MainWindow::bindTemplate()
{
    TemplateBinding& binding = m_app.binding();
    connect(&binding, &TemplateBinding::templatePathChanged, m_templateLabel, [this](const QString& path) {
        m_templateLabel->setText(path);
        m_templateLabel->setToolTip(path);
    });
    // The list is rebuilt whole each time the application sends a new printer list.
    connect(&binding, &TemplateBinding::printerListChanged, m_printerList, [this](const QStringList& printers) {
        m_printerList->clear();
        m_printerList->addItems(printers);
    });
    connect(&binding, &TemplateBinding::selectedPrinterChanged, m_printerList, &QComboBox::setCurrentIndex);
    // Only the operator's own pick is remembered, never the program's.
    connect(m_printerList, &QComboBox::activated, &binding, &TemplateBinding::rememberPrinter);
    connect(m_editTemplateAction, &QAction::triggered, &binding, &TemplateBinding::editTemplate);
}

void MainWindow::onCreated() { m_app.startUp(); }

// Over the template label only 修改此模板 shows; the paste and grid items are hidden.
void MainWindow::showTemplateMenu(const QPoint& globalPosition)
{
    m_pasteAction->setVisible(false);
    m_gridActions->setVisible(false);
    m_editTemplateAction->setVisible(true);
    m_popup(*m_editMenu, globalPosition);
}

void MainWindow::showGridMenu(const QPoint& globalPosition)
{
    m_pasteAction->setVisible(true);
    m_gridActions->setVisible(true);
    // Refreshes the selection counts and the enabled states just before the menu opens.
    m_gridActions->update();
    m_editTemplateAction->setVisible(false);
    m_popup(*m_editMenu, globalPosition);
}

void MainWindow::showOptionsMenu(const QPoint& globalPosition) { m_popup(*m_optionsMenu, globalPosition); }

// The hooks let the dialog read the template path, choose a template and edit it without knowing
// Application. The dialog lives on the stack until m_runDialog returns.
void MainWindow::openOptions()
{
    OptionsDialog::TemplateHooks hooks{
        [this] { return m_app.binding().templatePath(); },
        [this] { m_app.chooseTemplate(); },
        [this] { m_app.binding().editTemplate(); },
    };
    OptionsDialog dialog(m_app.settings(), m_app.dialogs(), m_app.roster().columnCount(), hooks, this);
    m_runDialog(dialog);
}

void MainWindow::importRoster()
{
    m_grid->commitEdit();
    m_app.importer().importRoster();
    m_app.reviewTemplateFit();
}

QString MainWindow::aboutText(const QString& programFolder)
{
    // Lines break with \r\n. The version comes from kVersion and the folder from the caller.
    return QStringLiteral("              Vorvel            \r\n\r\n    版本：V%1\r\n    程序文件夹：%2")
        .arg(QString::fromLatin1(kVersion), programFolder);
}

void MainWindow::showAbout() { m_app.dialogs().information(aboutText(m_app.settings().programFolder())); }

void MainWindow::mousePressEvent(QMouseEvent* event)
{
    // Only the window's own surface, not a press that a label let through.
    if (event->button() == Qt::RightButton && !childAt(event->position().toPoint())) {
        // childAt() is null only on the window's own surface, so a right-click on any child widget
        // never opens the 选项 menu here.
        showOptionsMenu(event->globalPosition().toPoint());
        return;
    }
    QWidget::mousePressEvent(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_templateLabel && event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::RightButton) {
            showTemplateMenu(press->globalPosition().toPoint());
            // Returning true consumes the press, so the label does not handle the right-click
            // itself.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vorvel
