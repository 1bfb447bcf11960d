/*
 * Builds the modal options dialog, fills it from the settings file and writes it back on 保存.
 * Controls sit on three tab pages. Their places are given relative to the tab control and recorded
 * in m_placements. placeOnPages() turns them into page coordinates whenever a page or its parent
 * moves or resizes. load() reads the photo, record and print options, and the template hooks
 * supply the current template's path. save() checks the photo fields, writes every group and stays
 * open if a write fails. Printing options belong to the template shown, so they are re-read
 * whenever the template changes.
 */
#include "OptionsDialog.h"

#include "GapLabel.h"
#include "PathLabel.h"
#include "core/options/PhotoSettings.h"
#include "core/options/PhotoShapeTable.h"
#include "core/platform/Dialogs.h"
#include "core/settings/SettingsFile.h"
#include "core/word/TemplatePrintOptions.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>

namespace vorvel {

namespace {

QString text(const char16_t* literal) { return QString::fromUtf16(literal); }

// The record folder's label wraps a long path onto its second line.
void showPath(QLabel* label, const QString& path)
{
    // The tooltip holds the whole path, even when the label cannot show it all.
    label->setText(path);
    label->setToolTip(path);
}

}  // namespace

OptionsDialog::OptionsDialog(SettingsFile& settings, platform::Dialogs& dialogs, int columnCount, TemplateHooks hooks,
                             QWidget* parent)
    : QDialog(parent)
    , m_settings(settings)
    , m_dialogs(dialogs)
    , m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("OptionsDialog"));
    setWindowTitle(QStringLiteral("选项"));
    setModal(true);
    setFixedSize(351, 275);
    buildControls();
    load(columnCount);
}

// The page has no parent until addTab() gives it one inside the tab control.
QWidget* OptionsDialog::addPage(const char16_t* name, const char16_t* caption)
{
    auto* page = new QWidget;
    page->setObjectName(text(name));
    m_tabs->addTab(page, text(caption));
    return page;
}

// The widget's geometry is not set here. Only the wanted place, relative to m_tabs, is recorded
// for placeOnPages().
template <typename Widget>
Widget* OptionsDialog::onPage(QWidget* page, const char16_t* name, const QRect& place)
{
    auto* widget = new Widget(page);
    widget->setObjectName(text(name));
    m_placements.append({widget, place});
    return widget;
}

QLabel* OptionsDialog::captionOnPage(QWidget* page, const char16_t* name, const char16_t* caption, const QRect& place)
{
    auto* label = onPage<QLabel>(page, name, place);
    label->setTextFormat(Qt::PlainText);
    label->setText(text(caption));
    return label;
}

void OptionsDialog::buildControls()
{
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("选择夹1"));
    m_tabs->setGeometry(12, 10, 320, 192);

    auto* saveButton = new QPushButton(QStringLiteral("保存"), this);
    saveButton->setObjectName(QStringLiteral("按钮1"));
    saveButton->setGeometry(229, 212, 104, 28);
    saveButton->setAutoDefault(false);

    // Page buttons get no auto-default, as with the save button, so Enter in a box presses none of
    // them.
    auto button = [this](QWidget* page, const char16_t* name, const char16_t* caption, const QRect& place) {
        auto* widget = onPage<QPushButton>(page, name, place);
        widget->setText(text(caption));
        widget->setAutoDefault(false);
        return widget;
    };

    QWidget* photoPage = addPage(u"照片设置页", u"照片设置");
    m_addPhoto = onPage<QCheckBox>(photoPage, u"选择框1", {20, 29, 80, 24});
    m_addPhoto->setText(QStringLiteral("添加照片"));
    // Beside it: whether printed and exported certificates carry the photo too.
    m_photoOnPrints = onPage<QCheckBox>(photoPage, u"选择框2", {120, 29, 180, 24});
    m_photoOnPrints->setText(QStringLiteral("打印时也添加照片"));
    captionOnPage(photoPage, u"照片存放目录标签", u"照片存放目录：", {20, 54, 80, 24});
    m_photoFolder = onPage<PathLabel>(photoPage, u"标签11", {108, 54, 128, 24});
    auto* photoFolderButton = button(photoPage, u"按钮4", u"更改", {236, 52, 66, 24});
    // The naming box sits in the caption's gap: "照片名为第 [box] 项".
    const QRect namingCaptionPlace(20, 86, 144, 24);
    const QRect namingBoxPlace(87, 86, 56, 20);
    auto* namingCaption = onPage<GapLabel>(photoPage, u"照片名标签", namingCaptionPlace);
    namingCaption->setText(QStringLiteral("照片名为第           项"));
    // The box's right edge is 87 + 56 − 1 = 142. The text after the gap starts at 142 + 1 + 2 − 20
    // = 125 in the caption, which is 2 pixels right of the box.
    namingCaption->setGapEnd(namingBoxPlace.right() + 1 + 2 - namingCaptionPlace.left());
    // The box is editable, but NoInsert keeps typed text out of the list of column numbers.
    m_namingRule = onPage<QComboBox>(photoPage, u"组合框2", namingBoxPlace);
    m_namingRule->setEditable(true);
    m_namingRule->setInsertPolicy(QComboBox::NoInsert);
    captionOnPage(photoPage, u"照片形状标签", u"照片形状:", {174, 86, 64, 24});
    m_shape = onPage<QComboBox>(photoPage, u"组合框1", {236, 86, 66, 24});
    captionOnPage(photoPage, u"左边位置标签", u"左边位置:", {20, 118, 64, 24});
    m_left = onPage<QLineEdit>(photoPage, u"编辑框1", {78, 118, 72, 24});
    captionOnPage(photoPage, u"顶边位置标签", u"顶边位置:", {164, 118, 64, 24});
    m_top = onPage<QLineEdit>(photoPage, u"编辑框2", {228, 118, 72, 24});
    // Each size box edits what the caption beside it names.
    captionOnPage(photoPage, u"照片高度标签", u"照片高度:", {20, 150, 64, 24});
    m_height = onPage<QLineEdit>(photoPage, u"编辑框3", {78, 150, 72, 24});
    captionOnPage(photoPage, u"照片宽度标签", u"照片宽度:", {164, 150, 64, 24});
    m_width = onPage<QLineEdit>(photoPage, u"编辑框4", {228, 150, 72, 24});

    QWidget* templatePage = addPage(u"模板设置页", u"模板设置");
    captionOnPage(templatePage, u"模板标题标签", u"模板:", {12, 38, 32, 24});
    m_templatePath = onPage<PathLabel>(templatePage, u"标签1", {60, 38, 248, 24});
    auto* chooseButton = button(templatePage, u"按钮2", u"更换模板...", {204, 86, 96, 24});
    auto* editButton = button(templatePage, u"按钮3", u"修改模板...", {204, 120, 96, 24});
    // How this template is printed, remembered with it like its printer.
    captionOnPage(templatePage, u"份数标签", u"打印份数:", {12, 86, 64, 24});
    m_copies = onPage<QSpinBox>(templatePage, u"份数框", {76, 86, 64, 24});
    m_copies->setRange(1, TemplatePrintOptions::kMaxCopies);
    captionOnPage(templatePage, u"单双面标签", u"单双面:", {12, 120, 64, 24});
    m_sides = onPage<QComboBox>(templatePage, u"单双面框", {76, 120, 120, 24});
    // The item index of each caption is the Sides value: showPrintOptions() and savePrintOptions()
    // convert one into the other.
    m_sides->addItems(TemplatePrintOptions::sidesCaptions());

    QWidget* recordPage = addPage(u"记录设置页", u"记录设置");
    captionOnPage(recordPage, u"保存位置标签", u"打印文档保存位置：", {20, 38, 120, 24});
    auto* recordFolderButton = button(recordPage, u"更改目录按钮", u"更改...", {228, 36, 80, 26});
    m_recordFolder = captionOnPage(recordPage, u"历史文档标签", u"", {28, 70, 272, 32});
    // Top-left alignment with word wrap lets a long path run onto the label's second line.
    m_recordFolder->setWordWrap(true);
    m_recordFolder->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // The pages start below the tab bar, at a place the style decides; keep
    // every control where it belongs relative to the tab control itself.
    for (QWidget* page : {photoPage, templatePage, recordPage}) {
        // The page's parent is watched too, since it can move or resize without the page itself
        // doing so.
        page->installEventFilter(this);
        page->parentWidget()->installEventFilter(this);
    }
    // A first placement, before any Move or Resize event arrives.
    placeOnPages();

    connect(saveButton, &QPushButton::clicked, this, &OptionsDialog::save);
    // Adding the photo to prints can be chosen only while adding photos is checked.
    connect(m_addPhoto, &QCheckBox::toggled, m_photoOnPrints, &QWidget::setEnabled);
    connect(photoFolderButton, &QPushButton::clicked, this, &OptionsDialog::browsePhotoFolder);
    connect(recordFolderButton, &QPushButton::clicked, this, &OptionsDialog::browseRecordFolder);
    connect(chooseButton, &QPushButton::clicked, this, &OptionsDialog::chooseTemplate);
    connect(editButton, &QPushButton::clicked, this, &OptionsDialog::editTemplate);
}

void OptionsDialog::placeOnPages()
{
    for (const Placement& placement : std::as_const(m_placements)) {
        // The page's origin in tab-control coordinates is subtracted from the recorded place. For
        // example, an origin of (2, 25) turns the place (20, 29) into (18, 4) on the page.
        const QPoint pageOrigin = placement.widget->parentWidget()->mapTo(m_tabs, QPoint(0, 0));
        placement.widget->setGeometry(placement.place.translated(-pageOrigin));
    }
}

bool OptionsDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Any move or resize of a watched page or its parent re-places all controls. The event is
    // still passed on.
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        placeOnPages();
    return QDialog::eventFilter(watched, event);
}

void OptionsDialog::load(int columnCount)
{
    // PhotoSettings is a short-lived view over m_settings, created anew for each read and write.
    const PhotoSettings::Texts texts = PhotoSettings(m_settings).load();

    showTemplatePath();
    m_addPhoto->setChecked(texts.addPhoto);
    m_photoOnPrints->setChecked(PhotoSettings(m_settings).photoOnPrints());
    // Set explicitly, because setChecked(false) on a box that starts unchecked emits no toggled
    // signal.
    m_photoOnPrints->setEnabled(texts.addPhoto);
    m_left->setText(texts.left);
    m_top->setText(texts.top);
    m_width->setText(texts.width);
    m_height->setText(texts.height);
    showPath(m_recordFolder, texts.recordFolder);
    m_photoFolder->setPath(texts.photoFolder);

    // One number per record column; column 0 (序号) names no photo.
    for (int column = 1; column < columnCount; ++column)
        m_namingRule->addItem(QString::number(column));
    // Adding the first item selects it; the stored text wins, as typed.
    m_namingRule->setCurrentIndex(m_namingRule->findText(texts.namingRule));
    m_namingRule->setEditText(texts.namingRule);

    m_shape->addItems(PhotoShapeTable::names());
    // The box is narrower than the longer names; the list shows them whole.
    QAbstractItemView* list = m_shape->view();
    // Widest item plus the scrollbar's width plus 8 pixels of margin.
    list->setMinimumWidth(list->sizeHintForColumn(0) + list->verticalScrollBar()->sizeHint().width() + 8);
    const int shape = PhotoSettings(m_settings).shapeIndex();
    // A stored index outside the list leaves no shape selected rather than a wrong one.
    m_shape->setCurrentIndex(shape >= 0 && shape < m_shape->count() ? shape : -1);
}

void OptionsDialog::save()
{
    // The photo folder and naming rule are required only when photos are added. A missing one
    // stops the save with a message.
    if (m_addPhoto->isChecked()) {
        if (m_photoFolder->text().isEmpty()) {
            m_dialogs.information(QStringLiteral("请选择照片存放的文件夹!"));
            return;
        }
        if (m_namingRule->currentText().isEmpty()) {
            m_dialogs.information(QStringLiteral("请选择照片文件名的规则!"));
            return;
        }
    }

    PhotoSettings::Texts texts;
    texts.addPhoto = m_addPhoto->isChecked();
    texts.left = m_left->text();
    texts.top = m_top->text();
    texts.width = m_width->text();
    texts.height = m_height->text();
    // Stored as text. It is "-1" when no shape is selected.
    texts.shapeIndex = QString::number(m_shape->currentIndex());
    texts.recordFolder = m_recordFolder->text();
    texts.photoFolder = m_photoFolder->text();
    texts.namingRule = m_namingRule->currentText();

    // With no shape selected the stored code stays as it was.
    std::optional<int> shapeCode;
    if (m_shape->currentIndex() >= 0 && !m_shape->currentText().isEmpty())
        shapeCode = PhotoShapeTable::codeOfName(m_shape->currentText());

    // The writes run in order and stop at the first one that fails, so the groups after it are not
    // written.
    if (!PhotoSettings(m_settings).save(texts, shapeCode) ||
        !PhotoSettings(m_settings).setPhotoOnPrints(m_photoOnPrints->isChecked()) || !savePrintOptions()) {
        // Not saved: say so and stay open, so that nothing typed is lost.
        m_dialogs.information(m_settings.writeFailedMessage());
        return;
    }
    m_dialogs.information(QStringLiteral("已经保存好设置"));
    // The dialog closes only after every write has succeeded.
    accept();
}

void OptionsDialog::browsePhotoFolder()
{
    // A cancelled dialog leaves the folder as it was.
    const QString folder = m_dialogs.browseFolder(QStringLiteral("选择照片存放目录"), m_photoFolder->text());
    if (!folder.isEmpty())
        m_photoFolder->setPath(folder);
}

void OptionsDialog::browseRecordFolder()
{
    const QString folder = m_dialogs.browseFolder(QStringLiteral("选择打印文档保存位置"), m_recordFolder->text());
    // An empty result means the folder dialog was cancelled, and the shown folder stays.
    if (!folder.isEmpty())
        showPath(m_recordFolder, folder);
}

void OptionsDialog::chooseTemplate()
{
    if (m_hooks.chooseTemplate)
        m_hooks.chooseTemplate();
    // The path and its printing options are re-read even when the hook is missing or the choice
    // was cancelled.
    showTemplatePath();
}

void OptionsDialog::editTemplate()
{
    if (m_hooks.editTemplate)
        m_hooks.editTemplate();
}

void OptionsDialog::showTemplatePath()
{
    m_templatePath->setPath(currentTemplate());
    showPrintOptions();
}

// Without a hook the path is empty, which disables the printing options.
QString OptionsDialog::currentTemplate() const { return m_hooks.templatePath ? m_hooks.templatePath() : QString(); }

void OptionsDialog::showPrintOptions()
{
    const QString path = currentTemplate();
    const platform::JobOptions options = TemplatePrintOptions(m_settings).forTemplate(path);
    m_copies->setValue(options.copies);
    // The Sides value is used directly as the item index of the sides box.
    m_sides->setCurrentIndex(int(options.sides));
    // They belong to a template; without one there is nothing to set.
    m_copies->setEnabled(!path.isEmpty());
    m_sides->setEnabled(!path.isEmpty());
}

bool OptionsDialog::savePrintOptions()
{
    platform::JobOptions shown;
    shown.copies = m_copies->value();
    // With no item selected the index is −1. It is clamped to 0, the first Sides value.
    shown.sides = platform::JobOptions::Sides(std::max(0, m_sides->currentIndex()));
    // The options are stored under the template path shown. Its result joins the check in save().
    return TemplatePrintOptions(m_settings).store(currentTemplate(), shown);
}

}  // namespace vorvel
