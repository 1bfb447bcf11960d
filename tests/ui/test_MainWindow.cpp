#include "app/Application.h"
#include "ui/MainWindow.h"
#include "ui/PreviewWindow.h"
#include "ui/RosterView.h"
#include "fakes/FakeClipboard.h"
#include "fakes/FakeDialogs.h"
#include "fakes/FakeDocumentEngine.h"
#include "fakes/FakePrinters.h"
#include "fakes/FakeProgress.h"
#include "fakes/FakeShell.h"
#include "fakes/FakeWorkbookReader.h"
#include "core/settings/AnsiText.h"
#include "core/word/TemplateKey.h"
#include "support/TempProgramFolder.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace vorvel;
using namespace vorvel::test;

namespace {

struct Popup {
    QString menu;
    QStringList visibleItems;
};

struct MainWindowTest : ::testing::Test {
    TempProgramFolder folder;
    std::shared_ptr<FakeDialogs> dialogs = std::make_shared<FakeDialogs>();
    std::shared_ptr<FakeClipboard> clipboard = std::make_shared<FakeClipboard>();
    std::shared_ptr<FakeShell> shell = std::make_shared<FakeShell>();
    std::shared_ptr<FakePrinters> printers = std::make_shared<FakePrinters>();
    std::shared_ptr<FakeProgress> progress = std::make_shared<FakeProgress>();
    std::shared_ptr<FakeWorkbookReader> workbooks = std::make_shared<FakeWorkbookReader>();
    std::shared_ptr<FakeDocumentEngine> engine = std::make_shared<FakeDocumentEngine>();
    std::unique_ptr<Application> app;
    std::unique_ptr<MainWindow> window;
    QList<Popup> popups;

    ~MainWindowTest() override
    {
        window.reset();
        app.reset();
    }

    MainWindow& start()
    {
        app = std::make_unique<Application>(
            folder.path(), Backends{dialogs, clipboard, shell, printers, printers, progress, engine, workbooks});
        window = std::make_unique<MainWindow>(*app);
        window->setPopupHandler([this](QMenu& menu, const QPoint&) {
            Popup popup{menu.objectName(), {}};
            for (QAction* action : menu.actions())
                if (action->isVisible())
                    popup.visibleItems.append(action->text());
            popups.append(popup);
        });
        window->show();
        window->onCreated();
        return *window;
    }

    template <typename T>
    T* control(const char16_t* name) const
    {
        T* found = window->findChild<T*>(QString::fromUtf16(name));
        if (!found)
            ADD_FAILURE() << "no control " << QString::fromUtf16(name).toStdString();
        return found;
    }

    void restart()
    {
        window.reset();
        app.reset();
        start();
    }
};

}  // namespace

TEST_F(MainWindowTest, LayoutHasEveryControlWithItsCaptionAndPlace)
{
    start();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Vorvel-制作：Tamsen"));
    EXPECT_EQ(window->size(), QSize(891, 600));
    EXPECT_EQ(window->pos(), QPoint(50, 50));

    const struct {
        const char16_t* name;
        const char16_t* caption;  // nullptr: not a captioned control
        QRect place;
    } controls[] = {
        {u"标签3", u"当前使用模板：", {15, 8, 88, 24}},
        {u"模板标签", nullptr, {112, 8, 408, 24}},
        {u"按钮5", u"选项设置...", {530, 8, 88, 24}},
        {u"按钮6", u"导入名册...", {624, 8, 88, 24}},
        {u"按钮4", u"清除名册", {718, 8, 88, 24}},
        {u"标签6", u"打印机：", {15, 42, 65, 24}},
        {u"组合框1", nullptr, {76, 44, 168, 20}},
        {u"标签4", u"打印范围：", {262, 42, 67, 24}},
        {u"标签2", u"第", {325, 42, 32, 24}},
        {u"编辑框1", nullptr, {349, 42, 48, 24}},
        {u"标签1", u"条至第", {405, 42, 56, 24}},
        {u"编辑框2", nullptr, {448, 42, 48, 24}},
        {u"标签5", u"条", {501, 42, 48, 24}},
        {u"按钮1", u"预览指定", {530, 42, 88, 24}},
        {u"按钮3", u"打印指定", {624, 42, 88, 24}},
        {u"按钮2", u"全部打印", {718, 42, 88, 24}},
        {u"超级按钮2", u"关于", {814, 42, 59, 24}},
        {u"高级表格1", nullptr, {11, 79, 863, 481}},
    };
    for (const auto& c : controls) {
        QWidget* widget = control<QWidget>(c.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), c.place) << QString::fromUtf16(c.name).toStdString();
        if (!c.caption)
            continue;
        QString caption;
        if (auto* label = qobject_cast<QLabel*>(widget))
            caption = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            caption = button->text();
        EXPECT_EQ(caption, QString::fromUtf16(c.caption));
    }
}

TEST_F(MainWindowTest, FirstStartShowsTheDefaultHeaderEmptyBoxesAndWarnsOnce)
{
    start();
    RosterView* grid = window->grid();
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("姓名|2|"));
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("序号"));
    EXPECT_TRUE(control<QLineEdit>(u"编辑框1")->text().isEmpty());
    EXPECT_TRUE(control<QLineEdit>(u"编辑框2")->text().isEmpty());
    EXPECT_EQ(dialogs->messages, QStringList{QStringLiteral("请用Word2003先制作一个模板!")});
}

TEST_F(MainWindowTest, StoredTemplateIsShownAndNoWarningGiven)
{
    folder.writeBytes(QStringLiteral("set.ini"), ansi::encode(QStringLiteral("[模板]\r\n路径=/srv/奖状/三好.doc\r\n")));
    start();
    EXPECT_EQ(control<QLabel>(u"模板标签")->text(), QStringLiteral("/srv/奖状/三好.doc"));
    EXPECT_TRUE(dialogs->messages.isEmpty());
}

TEST_F(MainWindowTest, StartUpSelectsTheTemplatesPrinterAndOnlyAPickIsRemembered)
{
    printers->installed = {QStringLiteral("办公室"), QStringLiteral("证书打印机")};
    printers->current = QStringLiteral("办公室");
    const QString path = QStringLiteral("/srv/奖状/三好.doc");
    SettingsFile settings(folder.path());
    settings.write(QStringLiteral("模板"), QStringLiteral("路径"), path);
    settings.write(QStringLiteral("模板所用打印机"), templateKey(path), QStringLiteral("证书打印机"));
    const QByteArray before = folder.readBytes(QStringLiteral("set.ini"));
    start();

    auto* list = control<QComboBox>(u"组合框1");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentText(), QStringLiteral("证书打印机"));
    EXPECT_EQ(folder.readBytes(QStringLiteral("set.ini")), before) << "the program's own selection is not written";

    list->setCurrentIndex(0);
    Q_EMIT list->activated(0);
    EXPECT_EQ(settings.read(QStringLiteral("模板所用打印机"), templateKey(path)), QStringLiteral("办公室"));
}

TEST_F(MainWindowTest, EditTemplateItemWarnsThenOpensTheTemplate)
{
    folder.writeBytes(QStringLiteral("set.ini"), ansi::encode(QStringLiteral("[模板]\r\n路径=/srv/奖状/三好.doc\r\n")));
    start();
    window->findChild<QAction*>(QStringLiteral("修改此模板"))->trigger();
    EXPECT_EQ(dialogs->messages, QStringList{QStringLiteral("修改好模板后，请保存并关闭WORD，否则打印会错乱！")});
    EXPECT_EQ(shell->opened, QStringList{QStringLiteral("/srv/奖状/三好.doc")});
}

TEST_F(MainWindowTest, EachRightClickPopsUpItsMenuWithItsItems)
{
    start();
    QTest::mousePress(control<QLabel>(u"模板标签"), Qt::RightButton);
    QTest::mousePress(window->grid()->viewport(), Qt::RightButton);
    QTest::mousePress(window.get(), Qt::RightButton, {}, QPoint(600, 570));
    QTest::mousePress(window->grid()->horizontalHeader(), Qt::RightButton);
    QTest::mousePress(control<QLabel>(u"标签3"), Qt::RightButton);

    ASSERT_EQ(popups.size(), 4) << "a plain label is no surface of the window";
    EXPECT_EQ(popups[0].menu, QStringLiteral("编辑"));
    EXPECT_EQ(popups[0].visibleItems, QStringList{QStringLiteral("修改此模板")});
    EXPECT_EQ(popups[1].visibleItems, QStringList{QStringLiteral("粘贴名单")});
    EXPECT_EQ(popups[2].menu, QStringLiteral("选项"));
    EXPECT_EQ(popups[2].visibleItems, (QStringList{QStringLiteral("设置"), QStringLiteral("导出PDF...")}));
    EXPECT_EQ(popups[3].visibleItems, QStringList{QStringLiteral("粘贴名单")});
}

TEST_F(MainWindowTest, TypingTheFirstBoxCopiesItIntoTheSecondOnly)
{
    start();
    auto* first = control<QLineEdit>(u"编辑框1");
    auto* last = control<QLineEdit>(u"编辑框2");
    QTest::keyClicks(first, QStringLiteral("7"));
    EXPECT_EQ(last->text(), QStringLiteral("7"));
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
    app->range().setFirstText(QStringLiteral("2"));
    app->range().setLastText(QStringLiteral("3"));
    ASSERT_EQ(last->text(), QStringLiteral("3"));
    first->setFocus();
    first->selectAll();
    QTest::keyClicks(first, QStringLiteral("2"));
    EXPECT_EQ(first->text(), QStringLiteral("2"));
    EXPECT_EQ(last->text(), QStringLiteral("2")) << "the range is record 2 alone, ready for the one-record walk";
}

TEST_F(MainWindowTest, PastedRosterComesBackAfterARestartWithTheStoredRange)
{
    start();
    clipboard->content = QStringLiteral("一班\t张三\r\n二班\t李四\r\n三班\t王五\r\n四班\t赵六\r\n五班\t孙七\r\n");
    window->findChild<QAction*>(QStringLiteral("粘贴名单"))->trigger();
    RosterView* grid = window->grid();
    ASSERT_EQ(grid->model()->rowCount(), 5);

    // Clicking a cell of record 5 makes the range that record.
    const QModelIndex cell = grid->model()->index(4, 2);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    EXPECT_EQ(control<QLineEdit>(u"编辑框1")->text(), QStringLiteral("5"));
    EXPECT_EQ(control<QLineEdit>(u"编辑框2")->text(), QStringLiteral("5"));
    // The header row changes nothing.
    QTest::mouseClick(grid->horizontalHeader(), Qt::LeftButton, {}, QPoint(100, 10));
    EXPECT_EQ(control<QLineEdit>(u"编辑框1")->text(), QStringLiteral("5"));

    app->settings().write(QStringLiteral("记录"), QStringLiteral("最后打铃条目"), QStringLiteral("4"));
    restart();
    grid = window->grid();
    ASSERT_EQ(grid->model()->rowCount(), 5);
    EXPECT_EQ(grid->model()->data(grid->model()->index(3, 2)).toString(), QStringLiteral("赵六"));
    EXPECT_EQ(grid->model()->data(grid->model()->index(3, 0)).toString(), QStringLiteral("4"));
    EXPECT_EQ(control<QLineEdit>(u"编辑框1")->text(), QStringLiteral("4"));
    EXPECT_EQ(control<QLineEdit>(u"编辑框2")->text(), QStringLiteral("4"));
    EXPECT_EQ(grid->columnWidth(1), 64) << "班级|1| is 7 bytes";
    EXPECT_EQ(grid->columnWidth(5), 82);
}

TEST_F(MainWindowTest, ClearButtonEmptiesTheGridAndWidensEveryColumnToEighty)
{
    start();
    clipboard->content = QStringLiteral("a\tb\r\n");
    app->rosterGrid().pasteFromClipboard();
    QTest::mouseClick(control<QAbstractButton>(u"按钮4"), Qt::LeftButton);
    EXPECT_EQ(window->grid()->model()->rowCount(), 0);
    EXPECT_EQ(window->grid()->columnWidth(3), 80);
    EXPECT_EQ(window->grid()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("班级|1|"));
}

TEST_F(MainWindowTest, ImportButtonPutsTheChosenWorkbookIntoTheGrid)
{
    start();
    const QString path = QStringLiteral("/srv/名册/三年级.xls");
    workbooks->workbooks[path] = {{{QStringLiteral("班级"), QStringLiteral("姓名")}, {QStringLiteral("一班"), QStringLiteral("张三")}}};
    dialogs->fileAnswers.push_back(path);
    QTest::mouseClick(control<QAbstractButton>(u"按钮6"), Qt::LeftButton);

    ASSERT_EQ(dialogs->fileRequests.size(), 1);
    EXPECT_EQ(dialogs->fileRequests.front().title, QStringLiteral("请选择名册文件"));
    QAbstractItemModel* grid = window->grid()->model();
    ASSERT_EQ(grid->columnCount(), 3);
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->headerData(1, Qt::Horizontal).toString(), QStringLiteral("班级"));
    EXPECT_EQ(grid->data(grid->index(0, 0)).toString(), QStringLiteral("1"));
    EXPECT_EQ(grid->data(grid->index(0, 2)).toString(), QStringLiteral("张三"));
    EXPECT_FALSE(workbooks->isRunning());
}

TEST_F(MainWindowTest, OptionsOpenModallyFromTheButtonAndTheMenuWithTheTemplateShown)
{
    folder.writeBytes(QStringLiteral("set.ini"), ansi::encode(QStringLiteral("[模板]\r\n路径=/srv/奖状/三好.doc\r\n")));
    start();
    QStringList opened;
    window->setDialogRunner([&](QDialog& dialog) {
        EXPECT_TRUE(dialog.isModal() || dialog.windowModality() != Qt::NonModal);
        auto* templateLabel = dialog.findChild<QLabel*>(QStringLiteral("标签1"));
        opened.append(dialog.windowTitle() + u':' + (templateLabel ? templateLabel->text() : QString()));
    });
    QTest::mouseClick(control<QAbstractButton>(u"按钮5"), Qt::LeftButton);
    window->findChild<QAction*>(QStringLiteral("设置"))->trigger();
    EXPECT_EQ(opened, QStringList(2, QStringLiteral("选项:/srv/奖状/三好.doc")));
}

TEST_F(MainWindowTest, PrintButtonsRunTheirCommandsOnTheRange)
{
    folder.writeBytes(QStringLiteral("t.doc"), QByteArrayLiteral("|2|"));
    SettingsFile settings(folder.path());
    settings.write(QStringLiteral("模板"), QStringLiteral("路径"), folder.file(QStringLiteral("t.doc")));
    printers->installed = {QStringLiteral("证书打印机")};
    printers->current = QStringLiteral("证书打印机");
    start();
    clipboard->content = QStringLiteral("一班\t张三\r\n二班\t李四\r\n");
    app->rosterGrid().pasteFromClipboard();
    app->range().setSingle(QStringLiteral("2"));

    QTest::mouseClick(control<QAbstractButton>(u"按钮3"), Qt::LeftButton);
    ASSERT_EQ(printers->jobTexts(), QStringList{QStringLiteral("李四")});
    EXPECT_EQ(control<QLineEdit>(u"编辑框1")->text(), QStringLiteral("3"));

    app->range().setSingle(QStringLiteral("1"));
    QTest::mouseClick(control<QAbstractButton>(u"按钮1"), Qt::LeftButton);
    EXPECT_EQ(printers->jobs.size(), 1);
    EXPECT_TRUE(window->previewWindow()->isVisible());
    EXPECT_TRUE(window->previewWindow()->copyPath().endsWith(QStringLiteral("张三.doc")));

    dialogs->answers = {true};
    QTest::mouseClick(control<QAbstractButton>(u"按钮2"), Qt::LeftButton);
    EXPECT_EQ(printers->jobs.size(), 3);
}

TEST_F(MainWindowTest, ExportItemOfTheOptionsMenuExportsTheRangeAsPdfs)
{
    folder.writeBytes(QStringLiteral("t.doc"), QByteArrayLiteral("|2|"));
    SettingsFile settings(folder.path());
    settings.write(QStringLiteral("模板"), QStringLiteral("路径"), folder.file(QStringLiteral("t.doc")));
    start();
    clipboard->content = QStringLiteral("一班\t张三\r\n二班\t李四\r\n");
    app->rosterGrid().pasteFromClipboard();
    app->range().setFirstText(QStringLiteral("1"));
    app->range().setLastText(QStringLiteral("2"));
    dialogs->folderAnswers = {folder.file(QStringLiteral("pdf"))};
    dialogs->messages.clear();

    window->findChild<QAction*>(QStringLiteral("导出PDF..."))->trigger();
    EXPECT_EQ(QDir(folder.file(QStringLiteral("pdf"))).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("张三.pdf"), QStringLiteral("李四.pdf")}));
    EXPECT_TRUE(printers->jobs.isEmpty());
    ASSERT_EQ(dialogs->messages.size(), 1);
    EXPECT_TRUE(dialogs->messages.front().startsWith(QStringLiteral("已把 2 份证书导出为PDF")));
}

TEST_F(MainWindowTest, AboutBoxShowsProductAndVersion)
{
    start();
    dialogs->messages.clear();
    QTest::mouseClick(control<QAbstractButton>(u"超级按钮2"), Qt::LeftButton);
    ASSERT_EQ(dialogs->messages.size(), 1);
    EXPECT_EQ(dialogs->messages.front(), QStringLiteral("              Vorvel            \r\n\r\n    版本：V2.0"));
}
