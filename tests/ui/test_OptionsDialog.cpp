// Kept whole: one dialog with one Save for its three pages; many cases span pages and share one fixture.
#include "fakes/FakeDialogs.h"
#include "ui/OptionsDialog.h"
#include "core/settings/AnsiText.h"
#include "core/settings/SettingsFile.h"
#include "core/word/TemplateKey.h"
#include "support/Controls.h"
#include "support/TempProgramFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace vorvel;
using namespace vorvel::test;

namespace {

// Shared fixture: a temporary program folder holding set.ini, fake dialogs, and hooks that count
// template edits and choices. open() builds a new dialog each call; assigning to dialog destroys
// the old one, so every open reads the settings afresh.
struct OptionsDialogTest : ::testing::Test {
    TempProgramFolder folder;
    SettingsFile settings{folder.path()};
    FakeDialogs dialogs;
    // The choose hook swaps this path to 优秀班干部, so a test can see the dialog reread it.
    QString templatePath = QStringLiteral("/srv/奖状/三好.doc");
    int chooseCalls = 0;
    int editCalls = 0;
    std::unique_ptr<OptionsDialog> dialog;

    // columnCount defaults to 10; the hooks are, in order, the path getter, the choose action and
    // the edit action.
    OptionsDialog& open(int columnCount = 10)
    {
        OptionsDialog::TemplateHooks hooks{
            [this] { return templatePath; },
            [this] {
                ++chooseCalls;
                templatePath = QStringLiteral("/srv/奖状/优秀班干部.doc");
            },
            [this] { ++editCalls; },
        };
        dialog = std::make_unique<OptionsDialog>(settings, dialogs, columnCount, hooks);
        dialog->show();
        return *dialog;
    }

    template <typename T>
    T* control(const char16_t* name) const
    {
        return findControl<T>(dialog.get(), name);
    }

    void click(const char16_t* button) { QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton); }

    // Writes set.ini bytes directly in the ANSI encoding, bypassing SettingsFile, so tests can fix
    // the exact starting content.
    void store(const QString& iniText) { folder.writeBytes(QStringLiteral("set.ini"), ansi::encode(iniText)); }
    QString stored() const { return ansi::decode(folder.readBytes(QStringLiteral("set.ini"))); }
    // <无> as the default tells a missing key apart from a key stored empty.
    QString photoValue(const QString& key) const
    {
        return settings.read(QStringLiteral("照片设置"), key, QStringLiteral("<无>"));
    }

    QStringList namingItems() const
    {
        QStringList items;
        auto* box = control<QComboBox>(u"组合框2");
        for (int i = 0; i < box->count(); ++i)
            items.append(box->itemText(i));
        return items;
    }
};

}  // namespace

// Pins the dialog's title, size and modality, its three tabs and the Save button. Each control is
// checked for its page, its place relative to the tab control, its visibility inside the page and,
// where given, its caption.
TEST_F(OptionsDialogTest, LayoutHasEveryControlWithItsCaptionAndPlace)
{
    open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("选项"));
    EXPECT_EQ(dialog->size(), QSize(351, 275));
    EXPECT_TRUE(dialog->isModal());

    auto* tabs = control<QTabWidget>(u"选择夹1");
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->geometry(), QRect(12, 10, 320, 192));
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("照片设置"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("模板设置"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("记录设置"));
    auto* save = control<QPushButton>(u"按钮1");
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->geometry(), QRect(229, 212, 104, 28));
    EXPECT_EQ(save->text(), QStringLiteral("保存"));

    // Places inside the tab control count from its own top-left corner.
    const struct {
        int tab;
        const char16_t* name;
        const char16_t* caption;  // nullptr: not a captioned control
        QRect place;
    } controls[] = {
        {0, u"选择框1", u"添加照片", {20, 29, 80, 24}},
        {0, u"照片存放目录标签", u"照片存放目录：", {20, 54, 80, 24}},
        {0, u"标签11", nullptr, {108, 54, 128, 24}},
        {0, u"按钮4", u"更改", {236, 52, 66, 24}},
        {0, u"照片名标签", u"照片名为第           项", {20, 86, 144, 24}},
        {0, u"组合框2", nullptr, {87, 86, 56, 20}},
        {0, u"照片形状标签", u"照片形状:", {174, 86, 64, 24}},
        {0, u"组合框1", nullptr, {236, 86, 66, 24}},
        {0, u"左边位置标签", u"左边位置:", {20, 118, 64, 24}},
        {0, u"编辑框1", nullptr, {78, 118, 72, 24}},
        {0, u"顶边位置标签", u"顶边位置:", {164, 118, 64, 24}},
        {0, u"编辑框2", nullptr, {228, 118, 72, 24}},
        {0, u"照片高度标签", u"照片高度:", {20, 150, 64, 24}},
        {0, u"编辑框3", nullptr, {78, 150, 72, 24}},
        {0, u"照片宽度标签", u"照片宽度:", {164, 150, 64, 24}},
        {0, u"编辑框4", nullptr, {228, 150, 72, 24}},
        {1, u"模板标题标签", u"模板:", {12, 38, 32, 24}},
        {1, u"标签1", nullptr, {60, 38, 248, 24}},
        {1, u"按钮2", u"更换模板...", {204, 86, 96, 24}},
        {1, u"按钮3", u"修改模板...", {204, 120, 96, 24}},
        {2, u"保存位置标签", u"打印文档保存位置：", {20, 38, 120, 24}},
        {2, u"更改目录按钮", u"更改...", {228, 36, 80, 26}},
        {2, u"历史文档标签", nullptr, {28, 70, 272, 32}},
    };
    for (const auto& c : controls) {
        const std::string name = QString::fromUtf16(c.name).toStdString();
        QWidget* widget = control<QWidget>(c.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parentWidget(), tabs->widget(c.tab)) << name;
        // Only the current page's widgets are visible, so each control's tab is shown before
        // isVisible is checked.
        tabs->setCurrentIndex(c.tab);
        // Maps the widget's origin into the tab control, so places count from its top-left and not
        // from the page.
        const QRect relativeToTabs(widget->mapTo(tabs, QPoint(0, 0)), widget->size());
        EXPECT_EQ(relativeToTabs, c.place) << name;
        EXPECT_TRUE(widget->isVisible()) << name << " lies within its page";
        // Fails if the control reaches past its page, where it would be clipped.
        EXPECT_TRUE(widget->parentWidget()->rect().contains(widget->geometry())) << name;
        if (c.caption) {
            EXPECT_EQ(captionOf(widget), QString::fromUtf16(c.caption)) << name;
        }
    }
    EXPECT_TRUE(control<QComboBox>(u"组合框2")->isEditable());
    EXPECT_FALSE(control<QComboBox>(u"组合框1")->isEditable());
}

// Renders the dialog and counts dark pixels, gray below 110, in the caption's row 86..110 of the
// tab control. Ink is required left of the naming box at 87 and right of it at 143. None may
// appear from 164, where the caption ends, to 174, where the shape caption starts.
TEST_F(OptionsDialogTest, NamingBoxSitsInTheGapOfItsCaption)
{
    open();
    auto* tabs = control<QTabWidget>(u"选择夹1");
    const QImage shot = dialog->grab().toImage();
    // Text pixels of the caption within a stretch of the tab control's row 86..110.
    const auto inked = [&](int left, int right) {
        int count = 0;
        for (int x = left; x < right; ++x)
            for (int y = 86; y < 110; ++y)
                if (qGray(shot.pixel(tabs->mapTo(dialog.get(), QPoint(x, y)))) < 110)
                    ++count;
        return count;
    };
    EXPECT_GT(inked(20, 86), 0) << "照片名为第 before the box";
    EXPECT_GT(inked(144, 164), 0) << "项 after the box";
    EXPECT_EQ(inked(164, 174), 0) << "nothing beyond the caption";
}

// Shows every default when set.ini is missing: photos off, left 100, top 0, height 150, width 200,
// and folders under the program folder. The naming box is empty. The shape list holds 34 entries,
// with the first, 矩形, chosen. Opening writes no file.
TEST_F(OptionsDialogTest, FirstOpeningOnEmptySettingsShowsEveryDefault)
{
    open();
    EXPECT_EQ(control<QLabel>(u"标签1")->text(), QStringLiteral("/srv/奖状/三好.doc"));
    EXPECT_FALSE(control<QCheckBox>(u"选择框1")->isChecked());
    EXPECT_EQ(control<QLineEdit>(u"编辑框1")->text(), QStringLiteral("100"));
    EXPECT_EQ(control<QLineEdit>(u"编辑框2")->text(), QStringLiteral("0"));
    EXPECT_EQ(control<QLineEdit>(u"编辑框3")->text(), QStringLiteral("150")) << "beside 照片高度:";
    EXPECT_EQ(control<QLineEdit>(u"编辑框4")->text(), QStringLiteral("200")) << "beside 照片宽度:";
    EXPECT_EQ(control<QLabel>(u"历史文档标签")->text(), folder.path() + QStringLiteral("/打印记录/"));
    EXPECT_EQ(control<QLabel>(u"标签11")->text(), folder.path() + QStringLiteral("/照片"));
    EXPECT_EQ(control<QComboBox>(u"组合框2")->currentText(), QString());
    auto* shape = control<QComboBox>(u"组合框1");
    EXPECT_EQ(shape->count(), 34);
    EXPECT_EQ(shape->currentIndex(), 0);
    EXPECT_EQ(shape->currentText(), QStringLiteral("矩形"));
    EXPECT_FALSE(QFile::exists(settings.path())) << "opening writes nothing";
}

// An immediate Save writes nine 照片设置 entries plus 历史文档 under 打印记录, CRLF-ended, in this exact
// order. Width comes before height, and shape index 0 stores code 1. The dialog then shows one
// message and closes as accepted.
TEST_F(OptionsDialogTest, SaveAtOnceWritesTheNineEntriesAndTheShapeCode)
{
    open();
    click(u"按钮1");
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("已经保存好设置")});
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(stored(), QStringLiteral("[照片设置]\r\n添加照片=假\r\n左边=100\r\n顶边=0\r\n宽度=200\r\n高度=150\r\n"
                                       "所选图形索引=0\r\n照片目录=%1/照片\r\n命名规则=\r\n使用的图形代码=1\r\n"
                                       "[打印记录]\r\n历史文档=%1/打印记录/\r\n")
                            .arg(folder.path()));
}

// Naming box index 1 stores 2 because the list starts at 1. 顶边 is stored as abc without any number
// check. Reopening reads every value back into its control.
TEST_F(OptionsDialogTest, EditedValuesAreSavedAndShownAtTheNextOpening)
{
    open();
    control<QCheckBox>(u"选择框1")->setChecked(true);
    control<QLineEdit>(u"编辑框1")->setText(QStringLiteral("36"));
    control<QLineEdit>(u"编辑框2")->setText(QStringLiteral("abc"));
    control<QLineEdit>(u"编辑框3")->setText(QStringLiteral("160"));
    control<QLineEdit>(u"编辑框4")->setText(QStringLiteral("120"));
    control<QComboBox>(u"组合框2")->setCurrentIndex(1);
    click(u"按钮1");
    EXPECT_EQ(photoValue(QStringLiteral("添加照片")), QStringLiteral("真"));
    EXPECT_EQ(photoValue(QStringLiteral("左边")), QStringLiteral("36"));
    EXPECT_EQ(photoValue(QStringLiteral("顶边")), QStringLiteral("abc")) << "stored as typed";
    EXPECT_EQ(photoValue(QStringLiteral("高度")), QStringLiteral("160"));
    EXPECT_EQ(photoValue(QStringLiteral("宽度")), QStringLiteral("120"));
    EXPECT_EQ(photoValue(QStringLiteral("命名规则")), QStringLiteral("2"));

    open();
    EXPECT_TRUE(control<QCheckBox>(u"选择框1")->isChecked());
    EXPECT_EQ(control<QLineEdit>(u"编辑框2")->text(), QStringLiteral("abc"));
    EXPECT_EQ(control<QLineEdit>(u"编辑框3")->text(), QStringLiteral("160"));
    EXPECT_EQ(control<QLineEdit>(u"编辑框4")->text(), QStringLiteral("120"));
    EXPECT_EQ(control<QComboBox>(u"组合框2")->currentText(), QStringLiteral("2"));
}

TEST_F(OptionsDialogTest, ChecksOfAddedPhotosStopTheSaveWithNothingWritten)
{
    const struct {
        const char16_t* photoFolder;
        const char16_t* namingRule;
        const char16_t* message;
    } cases[] = {
        {u"", u"", u"请选择照片存放的文件夹!"},
        {u"", u"2", u"请选择照片存放的文件夹!"},
        {u"/srv/照片", u"", u"请选择照片文件名的规则!"},
    };
    for (const auto& c : cases) {
        const QString before = QStringLiteral("[照片设置]\r\n添加照片=真\r\n照片目录=%1\r\n命名规则=%2\r\n")
                                   .arg(QString::fromUtf16(c.photoFolder), QString::fromUtf16(c.namingRule));
        store(before);
        dialogs.messages.clear();
        open();
        control<QLineEdit>(u"编辑框1")->setText(QStringLiteral("50"));
        click(u"按钮1");
        EXPECT_EQ(dialogs.messages, QStringList{QString::fromUtf16(c.message)});
        EXPECT_EQ(stored(), before);
        EXPECT_TRUE(dialog->isVisible());
    }
}

// With photos off, an empty folder and an empty naming rule pass the checks and are saved as empty
// values.
TEST_F(OptionsDialogTest, WithoutPhotosEmptyFolderAndNamingAreSaved)
{
    store(QStringLiteral("[照片设置]\r\n添加照片=假\r\n照片目录=\r\n"));
    open();
    click(u"按钮1");
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("已经保存好设置")});
    EXPECT_EQ(photoValue(QStringLiteral("照片目录")), QString());
    EXPECT_EQ(photoValue(QStringLiteral("命名规则")), QString());
}

// Saving stores the row as 所选图形索引 and a shape code. Rows 27 and 12 both give 103, so the code does
// not follow from the row number alone. Each reopening reselects the saved row.
TEST_F(OptionsDialogTest, ChosenShapeStoresItsRowAndTheCodeOfItsName)
{
    const struct {
        int row;
        const char16_t* index;
        const char16_t* code;
    } cases[] = {{28, u"28", u"104"}, {27, u"27", u"103"}, {12, u"12", u"103"}, {33, u"33", u"137"}};
    for (const auto& c : cases) {
        open();
        control<QComboBox>(u"组合框1")->setCurrentIndex(c.row);
        click(u"按钮1");
        EXPECT_EQ(photoValue(QStringLiteral("所选图形索引")), QString::fromUtf16(c.index));
        EXPECT_EQ(photoValue(QStringLiteral("使用的图形代码")), QString::fromUtf16(c.code));

        open();
        EXPECT_EQ(control<QComboBox>(u"组合框1")->currentIndex(), c.row) << "reselected at the next opening";
    }
}

// 34 is one past the last row, and -1 is before the first. Either selects nothing, saves -1 and
// keeps the stored code 21. Text and a number past the integer range both read as row 0.
TEST_F(OptionsDialogTest, StoredIndexOutsideTheTableSelectsNothingAndKeepsTheCode)
{
    for (const char16_t* index : {u"34", u"-1"}) {
        store(QStringLiteral("[照片设置]\r\n所选图形索引=%1\r\n使用的图形代码=21\r\n").arg(QString::fromUtf16(index)));
        open();
        EXPECT_EQ(control<QComboBox>(u"组合框1")->currentIndex(), -1) << QString::fromUtf16(index).toStdString();
        click(u"按钮1");
        EXPECT_EQ(photoValue(QStringLiteral("所选图形索引")), QStringLiteral("-1"));
        EXPECT_EQ(photoValue(QStringLiteral("使用的图形代码")), QStringLiteral("21"));
    }
    // No number reads as 0, and so does one beyond the integer range: the first shape.
    for (const char16_t* index : {u"心形", u"99999999999"}) {
        store(QStringLiteral("[照片设置]\r\n所选图形索引=%1\r\n").arg(QString::fromUtf16(index)));
        open();
        EXPECT_EQ(control<QComboBox>(u"组合框1")->currentIndex(), 0) << QString::fromUtf16(index).toStdString();
    }
}

// Both closing by the window and Escape reject the dialog. set.ini is left unchanged, even though
// controls were edited and both folder buttons browsed to new folders. No message is shown.
TEST_F(OptionsDialogTest, ClosingAnyOtherWayWritesNothing)
{
    const QString before = QStringLiteral("[照片设置]\r\n左边=10\r\n");
    store(before);
    for (const bool escape : {false, true}) {
        open();
        control<QCheckBox>(u"选择框1")->setChecked(true);
        control<QLineEdit>(u"编辑框1")->setText(QStringLiteral("300"));
        control<QComboBox>(u"组合框1")->setCurrentIndex(5);
        dialogs.folderAnswers = {QStringLiteral("/srv/新照片"), QStringLiteral("/srv/新记录")};
        click(u"按钮4");
        click(u"更改目录按钮");
        if (escape)
            QTest::keyClick(dialog.get(), Qt::Key_Escape);
        else
            dialog->close();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_EQ(stored(), before);
    }
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// Offers naming numbers 1 to columnCount-1: 10 columns give 9, and 1 column gives none. A stored
// 15 stays as the box's text even when it is not in the list.
TEST_F(OptionsDialogTest, NamingListFollowsTheColumnCount)
{
    const struct {
        int columnCount;
        int items;
    } cases[] = {{10, 9}, {13, 12}, {2, 1}, {1, 0}};
    store(QStringLiteral("[照片设置]\r\n命名规则=15\r\n"));
    for (const auto& c : cases) {
        open(c.columnCount);
        QStringList expected;
        for (int n = 1; n <= c.items; ++n)
            expected.append(QString::number(n));
        EXPECT_EQ(namingItems(), expected) << c.columnCount << " columns";
        EXPECT_EQ(control<QComboBox>(u"组合框2")->currentText(), QStringLiteral("15")) << "kept as stored";
    }
}

// Folder answers are used in order; an empty answer is a cancel and keeps the label. Each browse
// starts from the label's current folder, so the second starts at /srv/照片2. Nothing is written
// until Save, which stores both folders.
TEST_F(OptionsDialogTest, FolderButtonsTakeTheBrowsedFolderAndKeepItOnCancel)
{
    open();
    dialogs.folderAnswers = {QStringLiteral("/srv/照片2"), QString(), QStringLiteral("/srv/记录")};
    click(u"按钮4");
    EXPECT_EQ(control<QLabel>(u"标签11")->text(), QStringLiteral("/srv/照片2"));
    click(u"按钮4");
    EXPECT_EQ(control<QLabel>(u"标签11")->text(), QStringLiteral("/srv/照片2")) << "cancelled";
    click(u"更改目录按钮");
    EXPECT_EQ(control<QLabel>(u"历史文档标签")->text(), QStringLiteral("/srv/记录"));

    ASSERT_EQ(dialogs.folderRequests.size(), 3);
    EXPECT_EQ(dialogs.folderRequests[0].startFolder, folder.path() + QStringLiteral("/照片"));
    EXPECT_EQ(dialogs.folderRequests[1].startFolder, QStringLiteral("/srv/照片2"));
    EXPECT_EQ(dialogs.folderRequests[2].startFolder, folder.path() + QStringLiteral("/打印记录/"));
    EXPECT_FALSE(QFile::exists(settings.path())) << "browsing writes nothing";

    click(u"按钮1");
    EXPECT_EQ(photoValue(QStringLiteral("照片目录")), QStringLiteral("/srv/照片2"));
    EXPECT_EQ(settings.read(QStringLiteral("打印记录"), QStringLiteral("历史文档")), QStringLiteral("/srv/记录"));
}

// The label is plain text, so a folder name with markup is shown literally and saved unchanged.
TEST_F(OptionsDialogTest, FolderWithMarkupIsShownAsPlainText)
{
    open();
    dialogs.folderAnswers = {QStringLiteral("/srv/<b>照片</b>")};
    click(u"按钮4");
    auto* label = control<QLabel>(u"标签11");
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    click(u"按钮1");
    EXPECT_EQ(photoValue(QStringLiteral("照片目录")), QStringLiteral("/srv/<b>照片</b>"));
}

// 修改模板... calls only the edit hook, leaving the path as it was. 更换模板... calls the choose hook and
// shows the new path. The dialog stays open and no message is shown.
TEST_F(OptionsDialogTest, TemplateButtonsCallTheBindingAndRefreshThePath)
{
    open();
    click(u"按钮3");
    EXPECT_EQ(editCalls, 1);
    EXPECT_EQ(chooseCalls, 0);
    EXPECT_EQ(control<QLabel>(u"标签1")->text(), QStringLiteral("/srv/奖状/三好.doc"));
    click(u"按钮2");
    EXPECT_EQ(chooseCalls, 1);
    EXPECT_EQ(control<QLabel>(u"标签1")->text(), QStringLiteral("/srv/奖状/优秀班干部.doc"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(OptionsDialogTest, FailedWriteIsToldOnceAndTheWindowStaysOpen)
{
    // Points at a folder that does not exist, so Save's write fails.
    SettingsFile missing(folder.path() + QStringLiteral("/不存在"));
    // Default-constructed hooks supply no path getter, hence the empty template label.
    dialog = std::make_unique<OptionsDialog>(missing, dialogs, 10, OptionsDialog::TemplateHooks{});
    dialog->show();
    click(u"按钮1");
    EXPECT_EQ(dialogs.messages, QStringList{missing.writeFailedMessage()});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(control<QLabel>(u"标签1")->text().isEmpty()) << "no template binding given";
}

// The naming rule is saved as text, whether stored past the columns, typed past them, typed with a
// leading zero, or 0. Photos are on with a folder set, so only the rule decides the checks.
TEST_F(OptionsDialogTest, NamingNumberNotInTheListIsSavedAsItStands)
{
    const struct {
        const char* name;
        const char16_t* storedRule;  // 命名规则 in set.ini before opening
        const char* typed;           // typed over the naming box; nullptr: nothing typed
        const char16_t* saved;
    } cases[] = {
        {"stored beyond the columns", u"15", nullptr, u"15"},
        {"typed beyond the columns", u"", "12", u"12"},
        {"typed with a leading zero", u"2", "02", u"02"},
        {"typed 0", u"3", "0", u"0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store(QStringLiteral("[照片设置]\r\n添加照片=真\r\n照片目录=/srv/照片\r\n命名规则=%1\r\n")
                  .arg(QString::fromUtf16(c.storedRule)));
        dialogs.messages.clear();
        open(10);
        if (c.typed) {
            QLineEdit* edit = control<QComboBox>(u"组合框2")->lineEdit();
            // Selecting everything first makes the typed keys replace the stored rule instead of
            // adding to it.
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        }
        click(u"按钮1");
        EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("已经保存好设置")});
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(photoValue(QStringLiteral("命名规则")), QString::fromUtf16(c.saved));
        EXPECT_EQ(photoValue(QStringLiteral("添加照片")), QStringLiteral("真"));
    }
}

// Checks the photos-on-prints box, enabled only while photos are on, and each template's copies
// and sides, stored under templateKey in 模板打印选项 as copies,sides. Choosing another template shows
// defaults, and saving them writes no entry. With no template both controls are disabled and
// nothing is written.
TEST_F(OptionsDialogTest, PhotosOnPrintsAndEachTemplatesCopiesAndSides)
{
    open();
    auto* tabs = control<QTabWidget>(u"选择夹1");
    const struct {
        int tab;
        const char16_t* name;
        const char16_t* caption;
        QRect place;
    } controls[] = {
        {0, u"选择框2", u"打印时也添加照片", {120, 29, 180, 24}},
        {1, u"份数标签", u"打印份数:", {12, 86, 64, 24}},
        {1, u"份数框", nullptr, {76, 86, 64, 24}},
        {1, u"单双面标签", u"单双面:", {12, 120, 64, 24}},
        {1, u"单双面框", nullptr, {76, 120, 120, 24}},
    };
    for (const auto& c : controls) {
        QWidget* widget = control<QWidget>(c.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parentWidget(), tabs->widget(c.tab));
        tabs->setCurrentIndex(c.tab);
        EXPECT_EQ(QRect(widget->mapTo(tabs, QPoint(0, 0)), widget->size()), c.place) << QString::fromUtf16(c.name).toStdString();
        if (c.caption) {
            EXPECT_EQ(captionOf(widget), QString::fromUtf16(c.caption));
        }
    }
    auto* onPrints = control<QCheckBox>(u"选择框2");
    auto* copies = control<QSpinBox>(u"份数框");
    auto* sides = control<QComboBox>(u"单双面框");
    EXPECT_FALSE(onPrints->isChecked());
    EXPECT_FALSE(onPrints->isEnabled()) << "photos on prints only mean something with photos";
    EXPECT_EQ(copies->value(), 1);
    EXPECT_EQ(sides->currentText(), QStringLiteral("单面"));

    control<QCheckBox>(u"选择框1")->setChecked(true);
    EXPECT_TRUE(onPrints->isEnabled());
    onPrints->setChecked(true);
    // Photos are now on, so a naming rule is given to let the photo checks pass the save.
    control<QComboBox>(u"组合框2")->setEditText(QStringLiteral("2"));
    copies->setValue(2);
    sides->setCurrentIndex(1);
    click(u"按钮1");
    EXPECT_EQ(photoValue(QStringLiteral("打印时也添加照片")), QStringLiteral("真"));
    EXPECT_EQ(settings.read(QStringLiteral("模板打印选项"), templateKey(templatePath)), QStringLiteral("2,双面长边"));

    // Shown again for that template; another template shows its own.
    open();
    EXPECT_TRUE(control<QCheckBox>(u"选择框2")->isChecked());
    EXPECT_EQ(control<QSpinBox>(u"份数框")->value(), 2);
    EXPECT_EQ(control<QComboBox>(u"单双面框")->currentIndex(), 1);
    // The new template has no stored entry, so copies and sides show 1 and 单面.
    click(u"按钮2");
    EXPECT_EQ(control<QSpinBox>(u"份数框")->value(), 1);
    EXPECT_EQ(control<QComboBox>(u"单双面框")->currentIndex(), 0);
    click(u"按钮1");
    EXPECT_EQ(settings.read(QStringLiteral("模板打印选项"), templateKey(templatePath), QStringLiteral("<无>")),
              QStringLiteral("<无>"))
        << "a template never set up gets no entry";
    EXPECT_EQ(settings.read(QStringLiteral("模板打印选项"), templateKey(QStringLiteral("/srv/奖状/三好.doc"))),
              QStringLiteral("2,双面长边"));

    // Without a template there is nothing to set them for.
    templatePath.clear();
    open();
    EXPECT_FALSE(control<QSpinBox>(u"份数框")->isEnabled());
    EXPECT_FALSE(control<QComboBox>(u"单双面框")->isEnabled());
    control<QSpinBox>(u"份数框")->setValue(5);
    click(u"按钮1");
    EXPECT_EQ(settings.read(QStringLiteral("模板打印选项"), templateKey(QString()), QStringLiteral("<无>")),
              QStringLiteral("<无>"));
    open();
    // Choosing a template in the dialog enables the controls without reopening.
    click(u"按钮2");
    EXPECT_TRUE(control<QSpinBox>(u"份数框")->isEnabled()) << "a template chosen in the dialog can be set up at once";
}
