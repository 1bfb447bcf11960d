// The main window's own controls: their captions and places, the pop-up
// menus, what start-up shows, the range boxes, the options and the about box.
#include "MainWindowTest.h"
#include "app/Version.h"
#include "core/settings/AnsiText.h"
#include "core/word/TemplateBinding.h"
#include "core/word/TemplateKey.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace vorvel;
using namespace vorvel::test;

// Checks each named control against a table of expected geometry. Labels and buttons are also
// checked for their caption; entries with a null caption, such as the edit boxes, the combo box
// and the grid, are checked for place only.
TEST_F(MainWindowTest, LayoutHasEveryControlWithItsCaptionAndPlace)
{
    start();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Vorvel-制作：Tamsen"));
    // The window's size and position are fixed values, so a change to them fails here, before the
    // loop over the controls runs.
    EXPECT_EQ(window->size(), QSize(891, 600));
    EXPECT_EQ(window->pos(), QPoint(50, 50));

    // Each entry gives the object name that the fixture's control lookup searches for, the
    // expected caption or nullptr, and the geometry relative to the parent as QWidget::geometry
    // reports it.
    const struct {
        const char16_t* name;
        const char16_t* caption;  // nullptr: not a captioned control
        QRect place;
    } controls[] = {
        {u"标签3", u"当前使用模板：", {15, 8, 88, 24}}, {u"模板标签", nullptr, {112, 8, 408, 24}},
        {u"按钮5", u"选项设置...", {530, 8, 88, 24}},   {u"按钮6", u"导入名册...", {624, 8, 88, 24}},
        {u"按钮4", u"清除名册", {718, 8, 88, 24}},      {u"标签6", u"打印机：", {15, 42, 65, 24}},
        {u"组合框1", nullptr, {76, 44, 168, 20}},       {u"标签4", u"打印范围：", {262, 42, 67, 24}},
        {u"标签2", u"第", {325, 42, 32, 24}},           {u"编辑框1", nullptr, {349, 42, 48, 24}},
        {u"标签1", u"条至第", {405, 42, 56, 24}},       {u"编辑框2", nullptr, {448, 42, 48, 24}},
        {u"标签5", u"条", {501, 42, 48, 24}},           {u"按钮1", u"预览指定", {530, 42, 88, 24}},
        {u"按钮3", u"打印指定", {624, 42, 88, 24}},     {u"按钮2", u"全部打印", {718, 42, 88, 24}},
        {u"超级按钮2", u"关于", {814, 42, 59, 24}},     {u"高级表格1", nullptr, {11, 79, 863, 481}},
    };
    for (const auto& c : controls) {
        QWidget* widget = control<QWidget>(c.name);
        // ASSERT stops the test at the first control that is not found, so a renamed object shows
        // up as a null lookup instead of a crash in geometry().
        ASSERT_NE(widget, nullptr);
        // The control's name is streamed into the failure message, so a geometry mismatch says
        // which of the eighteen entries failed.
        EXPECT_EQ(widget->geometry(), c.place) << QString::fromUtf16(c.name).toStdString();
        if (!c.caption)
            continue;
        // A captioned entry that is neither a QLabel nor a QAbstractButton leaves caption empty
        // and fails the comparison below, so every captioned entry must be one of those two kinds.
        QString caption;
        if (auto* label = qobject_cast<QLabel*>(widget))
            caption = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            caption = button->text();
        EXPECT_EQ(caption, QString::fromUtf16(c.caption));
    }
}

// On a first start with no stored settings, the grid has no records but still carries its default
// header. Column 0 is the 序号 number column, and each roster column shows its name and a |n| field
// tag; for example, column 2 shows 姓名|2|.
TEST_F(MainWindowTest, FirstStartShowsTheDefaultHeaderEmptyBoxesAndWarnsOnce)
{
    start();
    RosterView* grid = window->grid();
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("姓名|2|"));
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("序号"));
    EXPECT_TRUE(control<QLineEdit>(u"编辑框1")->text().isEmpty());
    EXPECT_TRUE(control<QLineEdit>(u"编辑框2")->text().isEmpty());
    // ASSERT_EQ on the whole list demands exactly one message, so a second start-up warning fails
    // here before the later checks read front().
    ASSERT_EQ(dialogs->messages, QStringList{TemplateBinding::missingTemplateMessage()});
    EXPECT_TRUE(dialogs->messages.front().startsWith(QStringLiteral("请用Word2003先制作一个模板!\n")));
    EXPECT_TRUE(dialogs->messages.front().contains(QStringLiteral("“选项设置...”，在“模板设置”页点“更换模板...”")))
        << "the same box tells where a template is chosen";
}

TEST_F(MainWindowTest, StoredTemplateIsShownAndNoWarningGiven)
{
    // The settings file is written as ANSI-encoded bytes with CRLF line ends before start(), so
    // the start-up read of the stored template path is what this test exercises. The empty message
    // list then ties the missing-template warning to the absence of that path.
    folder.writeBytes(QStringLiteral("set.ini"), ansi::encode(QStringLiteral("[模板]\r\n路径=/srv/奖状/三好.doc\r\n")));
    start();
    EXPECT_EQ(control<QLabel>(u"模板标签")->text(), QStringLiteral("/srv/奖状/三好.doc"));
    EXPECT_TRUE(dialogs->messages.isEmpty());
}

TEST_F(MainWindowTest, StartUpSelectsTheTemplatesPrinterAndOnlyAPickIsRemembered)
{
    // The printer list comes from the fake printer service. The printer stored for this template
    // under templateKey(path) wins over the service's current printer.
    printers->installed = {QStringLiteral("办公室"), QStringLiteral("证书打印机")};
    printers->current = QStringLiteral("办公室");
    const QString path = QStringLiteral("/srv/奖状/三好.doc");
    SettingsFile settings(folder.path());
    settings.write(QStringLiteral("模板"), QStringLiteral("路径"), path);
    settings.write(QStringLiteral("模板所用打印机"), templateKey(path), QStringLiteral("证书打印机"));
    // A byte snapshot of set.ini lets the test prove that selecting 证书打印机 at start-up writes
    // nothing back.
    const QByteArray before = folder.readBytes(QStringLiteral("set.ini"));
    start();

    auto* list = control<QComboBox>(u"组合框1");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentText(), QStringLiteral("证书打印机"));
    EXPECT_EQ(folder.readBytes(QStringLiteral("set.ini")), before) << "the program's own selection is not written";

    // setCurrentIndex alone changes the selection in code. Emitting activated mimics a user's
    // pick, and that signal is what stores the printer under the template's key.
    list->setCurrentIndex(0);
    Q_EMIT list->activated(0);
    EXPECT_EQ(settings.read(QStringLiteral("模板所用打印机"), templateKey(path)), QStringLiteral("办公室"));
}

TEST_F(MainWindowTest, EditTemplateItemWarnsThenOpensTheTemplate)
{
    folder.writeBytes(QStringLiteral("set.ini"), ansi::encode(QStringLiteral("[模板]\r\n路径=/srv/奖状/三好.doc\r\n")));
    start();
    // The action first shows the reminder to save and close Word, then asks the shell fake to open
    // the stored path; each list must hold exactly that one entry.
    window->findChild<QAction*>(QStringLiteral("修改此模板"))->trigger();
    EXPECT_EQ(dialogs->messages, QStringList{QStringLiteral("修改好模板后，请保存并关闭WORD，否则打印会错乱！")});
    EXPECT_EQ(shell->opened, QStringList{QStringLiteral("/srv/奖状/三好.doc")});
}

TEST_F(MainWindowTest, EachRightClickPopsUpItsMenuWithItsItems)
{
    start();
    // Five right-clicks are sent but only four menus are expected. The template label, grid
    // viewport, window surface at (600,570) and grid header each pop up a menu, while the plain
    // label 标签3 pops up none.
    QTest::mousePress(control<QLabel>(u"模板标签"), Qt::RightButton);
    QTest::mousePress(window->grid()->viewport(), Qt::RightButton);
    QTest::mousePress(window.get(), Qt::RightButton, {}, QPoint(600, 570));
    QTest::mousePress(window->grid()->horizontalHeader(), Qt::RightButton);
    QTest::mousePress(control<QLabel>(u"标签3"), Qt::RightButton);

    ASSERT_EQ(popups.size(), 4) << "a plain label is no surface of the window";
    EXPECT_EQ(popups[0].menu, QStringLiteral("编辑"));
    EXPECT_EQ(popups[0].visibleItems, QStringList{QStringLiteral("修改此模板")});
    // The counts in these captions read 0 because nothing is selected. The same grid menu is
    // expected from both the viewport and the horizontal header.
    const QStringList gridItems = {QStringLiteral("粘贴名单"),
                                   QStringLiteral("打印选中的 0 条"),
                                   QStringLiteral("预览选中的 0 条"),
                                   QStringLiteral("导出选中的 0 条为PDF..."),
                                   QStringLiteral("插入一行"),
                                   QStringLiteral("在末尾添加一行"),
                                   QStringLiteral("删除选中的 0 行"),
                                   QStringLiteral("撤销"),
                                   QStringLiteral("重做")};
    EXPECT_EQ(popups[1].visibleItems, gridItems);
    EXPECT_EQ(popups[2].menu, QStringLiteral("选项"));
    EXPECT_EQ(popups[2].visibleItems, (QStringList{QStringLiteral("设置"), QStringLiteral("导出PDF...")}));
    EXPECT_EQ(popups[3].visibleItems, gridItems);
}

// Typing into the first range box mirrors its text into the second box. Editing the second box
// does not flow back, and its text reaches the application's range object.
TEST_F(MainWindowTest, TypingTheFirstBoxCopiesItIntoTheSecondOnly)
{
    start();
    auto* first = control<QLineEdit>(u"编辑框1");
    auto* last = control<QLineEdit>(u"编辑框2");
    QTest::keyClicks(first, QStringLiteral("7"));
    EXPECT_EQ(last->text(), QStringLiteral("7"));
    // selectAll makes the typed 9 replace 7 instead of being appended to it.
    last->selectAll();
    QTest::keyClicks(last, QStringLiteral("9"));
    EXPECT_EQ(first->text(), QStringLiteral("7"));
    EXPECT_EQ(last->text(), QStringLiteral("9"));
    EXPECT_EQ(app->range().lastText(), QStringLiteral("9"));
}

TEST_F(MainWindowTest, RetypingTheFirstBoxsOwnNumberStillCopiesItIntoTheSecond)
{
    start();
    auto* first = control<QLineEdit>(u"编辑框1");
    auto* last = control<QLineEdit>(u"编辑框2");
    // The range is set through the application to 2..3. Retyping the same 2 in the first box must
    // still copy it, so the copy follows typing even when the first box's text ends unchanged.
    app->range().setFirstText(QStringLiteral("2"));
    app->range().setLastText(QStringLiteral("3"));
    ASSERT_EQ(last->text(), QStringLiteral("3"));
    first->setFocus();
    // Focus plus a full selection make keyClicks replace 2 with 2 instead of producing 22.
    first->selectAll();
    QTest::keyClicks(first, QStringLiteral("2"));
    EXPECT_EQ(first->text(), QStringLiteral("2"));
    EXPECT_EQ(last->text(), QStringLiteral("2")) << "the range is record 2 alone, ready for the one-record walk";
}

TEST_F(MainWindowTest, OptionsOpenModallyFromTheButtonAndTheMenuWithTheTemplateShown)
{
    folder.writeBytes(QStringLiteral("set.ini"), ansi::encode(QStringLiteral("[模板]\r\n路径=/srv/奖状/三好.doc\r\n")));
    start();
    QStringList opened;
    // The runner replaces actually running the dialog. For each opening it checks modality and
    // records the title plus the text of the dialog's 标签1 label.
    window->setDialogRunner([&](QDialog& dialog) {
        // Either setModal or a window modality other than NonModal counts as modal.
        EXPECT_TRUE(dialog.isModal() || dialog.windowModality() != Qt::NonModal);
        auto* templateLabel = dialog.findChild<QLabel*>(QStringLiteral("标签1"));
        opened.append(dialog.windowTitle() + u':' + (templateLabel ? templateLabel->text() : QString()));
    });
    QTest::mouseClick(control<QAbstractButton>(u"按钮5"), Qt::LeftButton);
    window->findChild<QAction*>(QStringLiteral("设置"))->trigger();
    // Two identical entries show that the button and the 设置 menu action open the same dialog, with
    // the same template shown.
    EXPECT_EQ(opened, QStringList(2, QStringLiteral("选项:/srv/奖状/三好.doc")));
}

// Pastes a two-column roster with a header line, then chooses a template through the options
// dialog's 按钮2. The template text names fields |1|, |2| and |5|, and only |5| has no matching
// roster column.
TEST_F(MainWindowTest, AChosenTemplateIsCheckedAgainstTheRoster)
{
    start();
    folder.writeBytes(QStringLiteral("新模板.doc"), QByteArrayLiteral("|1| |2| |5|"));
    clipboard->content = QStringLiteral("班级\t姓名\r\n一班\t张三\r\n");
    dialogs->answers = {true};
    app->rosterGrid().pasteFromClipboard();
    // The yes answer made 班级 and 姓名 the header. The paste's messages are then cleared, so only the
    // template check's message is compared.
    dialogs->messages.clear();
    dialogs->fileAnswers.push_back(folder.file(QStringLiteral("新模板.doc")));
    window->setDialogRunner(
        [](QDialog& dialog) { QTest::mouseClick(dialog.findChild<QAbstractButton*>(QStringLiteral("按钮2")), Qt::LeftButton); });
    QTest::mouseClick(control<QAbstractButton>(u"按钮5"), Qt::LeftButton);
    ASSERT_EQ(dialogs->fileRequests.size(), 1);
    EXPECT_EQ(dialogs->fileRequests.front().filters.front().description, QStringLiteral("Word 文档"));
    EXPECT_EQ(dialogs->messages, QStringList{QStringLiteral("模板中的 |5| 在名册中没有对应的列")});
    // The warning does not block the choice: the label still shows the newly chosen file.
    EXPECT_EQ(control<QLabel>(u"模板标签")->text(), folder.file(QStringLiteral("新模板.doc")));
}

TEST_F(MainWindowTest, AboutBoxShowsProductVersionAndProgramFolder)
{
    start();
    dialogs->messages.clear();
    QTest::mouseClick(control<QAbstractButton>(u"超级按钮2"), Qt::LeftButton);
    ASSERT_EQ(dialogs->messages.size(), 1);
    // The about text is compared character for character, including the padding spaces and CRLF
    // line ends. It uses kVersion and the test folder as the program folder.
    EXPECT_EQ(dialogs->messages.front(),
              QStringLiteral("              Vorvel            \r\n\r\n    版本：V%1\r\n    程序文件夹：%2")
                  .arg(QString::fromLatin1(kVersion), folder.path()));
}
