/*
 * Drives the main window as an operator would, over fakes of dialogs, clipboard, shell, printers,
 * progress, workbook reader and document engine. Each fake is a shared pointer, so a test can
 * queue answers before the window opens and read back what was asked, printed or opened. The
 * fixture builds the Application on a fresh program folder and then the window on it, recording
 * pop-up menus instead of showing them. restart() tears both down and builds them again over the
 * same folder, which is how tests check what the settings file carries to the next start. Tests
 * act through clicks, keys and menu actions and check widgets, the roster, printer jobs and
 * recorded messages.
 */
#include "app/Application.h"
#include "backends/qt/QtProgress.h"
#include "ui/MainWindow.h"
#include "ui/PreviewWindow.h"
#include "ui/RosterView.h"
#include "ui/StatusLabel.h"
#include "fakes/FakeClipboard.h"
#include "fakes/FakeDialogs.h"
#include "fakes/FakeDocumentEngine.h"
#include "fakes/FakeFontResolver.h"
#include "fakes/FakePrinters.h"
#include "fakes/FakeProgress.h"
#include "fakes/FakeShell.h"
#include "fakes/FakeWorkbookReader.h"
#include "core/settings/AnsiText.h"
#include "core/word/TemplateKey.h"
#include "support/TempProgramFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputMethodEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace vorvel;
using namespace vorvel::test;

namespace {

// One recorded pop-up: the menu's object name, and the texts of its visible non-separator actions
// in menu order.
struct Popup {
    QString menu;
    QStringList visibleItems;
};

// The fakes are made with the fixture, before start(), so a test can fill in printers, files,
// workbooks and answers that the window reads while it opens.
struct MainWindowTest : ::testing::Test {
    TempProgramFolder folder;
    std::shared_ptr<FakeDialogs> dialogs = std::make_shared<FakeDialogs>();
    std::shared_ptr<FakeClipboard> clipboard = std::make_shared<FakeClipboard>();
    std::shared_ptr<FakeShell> shell = std::make_shared<FakeShell>();
    std::shared_ptr<FakePrinters> printers = std::make_shared<FakePrinters>();
    std::shared_ptr<FakeProgress> progress = std::make_shared<FakeProgress>();
    std::shared_ptr<FakeWorkbookReader> workbooks = std::make_shared<FakeWorkbookReader>();
    std::shared_ptr<FakeDocumentEngine> engine = std::make_shared<FakeDocumentEngine>();
    // Set by start(); a few tests build them by hand to pass a different back end or font
    // resolver.
    std::unique_ptr<Application> app;
    std::unique_ptr<MainWindow> window;
    QList<Popup> popups;

    // The window goes before the application it was built on, the same order restart() uses.
    ~MainWindowTest() override
    {
        window.reset();
        app.reset();
    }

    MainWindow& start()
    {
        // The same printers fake fills both printer places of Backends, so every job lands in one
        // list.
        app = std::make_unique<Application>(
            folder.path(), Backends{dialogs, clipboard, shell, printers, printers, progress, engine, workbooks});
        window = std::make_unique<MainWindow>(*app);
        // Stands in for showing the menu: each request is stored with the items an operator would
        // see, so no menu loop blocks the test.
        window->setPopupHandler([this](QMenu& menu, const QPoint&) {
            Popup popup{menu.objectName(), {}};
            for (QAction* action : menu.actions())
                if (action->isVisible() && !action->isSeparator())
                    popup.visibleItems.append(action->text());
            popups.append(popup);
        });
        window->show();
        // Runs after show(), as on a real start; the first-start warning and the stored roster and
        // range are checked once this has run.
        window->onCreated();
        return *window;
    }

    template <typename T>
    T* control(const char16_t* name) const
    {
        // Found by object name; a missing control is reported as a failure and comes back as
        // nullptr, so a caller that goes on with it checks it first, as the layout test does.
        T* found = window->findChild<T*>(QString::fromUtf16(name));
        if (!found)
            ADD_FAILURE() << "no control " << QString::fromUtf16(name).toStdString();
        return found;
    }

    void restart()
    {
        // Window first, then application, then a new start on the same folder: only what the first
        // run wrote to its files reaches the second.
        window.reset();
        app.reset();
        start();
    }

    // A template printing "|1|:|2|", and the one printer 证书打印机, the default.
    void useTemplate()
    {
        // Going by the jobs the tests expect, |1| and |2| take the record's columns 1 and 2:
        // record 二班, 乙 prints as 二班:乙.
        folder.writeBytes(QStringLiteral("t.doc"), QByteArrayLiteral("|1|:|2|"));
        // Key 路径 in section 模板 is where the program looks for its template, the same entry the
        // set.ini literals below hold.
        SettingsFile(folder.path()).write(QStringLiteral("模板"), QStringLiteral("路径"), folder.file(QStringLiteral("t.doc")));
        printers->installed = {QStringLiteral("证书打印机")};
        printers->current = QStringLiteral("证书打印机");
    }

    // The window active and its grid holding the keyboard, as after a click.
    RosterView* focusGrid()
    {
        // Key clicks go to QApplication::focusWidget(), which belongs to the active window, so the
        // test waits for activation before putting the focus on the grid.
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->grid()->setFocus();
        return window->grid();
    }
};

}  // namespace

TEST_F(MainWindowTest, LayoutHasEveryControlWithItsCaptionAndPlace)
{
    start();
    // Size and position are compared exactly, in pixels.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Vorvel-制作：Tamsen"));
    EXPECT_EQ(window->size(), QSize(891, 600));
    EXPECT_EQ(window->pos(), QPoint(50, 50));

    const struct {
        const char16_t* name;
        // A control with no caption here has only its geometry checked.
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
        // Stops at the first missing control, since the geometry check below would use a null
        // pointer.
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), c.place) << QString::fromUtf16(c.name).toStdString();
        if (!c.caption)
            continue;
        QString caption;
        // Labels and buttons keep their text in different classes; an expected caption on any
        // other widget leaves caption empty and fails the comparison.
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
    // Header captions carry their column number between bars, while column 0 is plain 序号.
    EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("姓名|2|"));
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("序号"));
    EXPECT_TRUE(control<QLineEdit>(u"编辑框1")->text().isEmpty());
    EXPECT_TRUE(control<QLineEdit>(u"编辑框2")->text().isEmpty());
    // Exactly one box on a first start with no settings file, the template warning.
    ASSERT_EQ(dialogs->messages, QStringList{TemplateBinding::missingTemplateMessage()});
    EXPECT_TRUE(dialogs->messages.front().startsWith(QStringLiteral("请用Word2003先制作一个模板!\n")));
    EXPECT_TRUE(dialogs->messages.front().contains(QStringLiteral("“选项设置...”，在“模板设置”页点“更换模板...”")))
        << "the same box tells where a template is chosen";
}

TEST_F(MainWindowTest, StoredTemplateIsShownAndNoWarningGiven)
{
    // The settings file is written as ansi::encode gives it, with CRLF line ends, the form a
    // stored file has.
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
    // The printer per template is stored in section 模板所用打印机, keyed by templateKey of the
    // template's path.
    settings.write(QStringLiteral("模板所用打印机"), templateKey(path), QStringLiteral("证书打印机"));
    // A byte copy of the settings file from before start, to show that selecting the stored
    // printer on start-up writes nothing.
    const QByteArray before = folder.readBytes(QStringLiteral("set.ini"));
    start();

    auto* list = control<QComboBox>(u"组合框1");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentText(), QStringLiteral("证书打印机"));
    EXPECT_EQ(folder.readBytes(QStringLiteral("set.ini")), before) << "the program's own selection is not written";

    // QComboBox emits activated only on an operator's choice, not on setCurrentIndex, so the test
    // emits it by hand as a pick would; only then is 办公室 stored.
    list->setCurrentIndex(0);
    Q_EMIT list->activated(0);
    EXPECT_EQ(settings.read(QStringLiteral("模板所用打印机"), templateKey(path)), QStringLiteral("办公室"));
}

TEST_F(MainWindowTest, EditTemplateItemWarnsThenOpensTheTemplate)
{
    folder.writeBytes(QStringLiteral("set.ini"), ansi::encode(QStringLiteral("[模板]\r\n路径=/srv/奖状/三好.doc\r\n")));
    start();
    // The item is found by its object name and triggered directly, as the 编辑 menu would do.
    window->findChild<QAction*>(QStringLiteral("修改此模板"))->trigger();
    EXPECT_EQ(dialogs->messages, QStringList{QStringLiteral("修改好模板后，请保存并关闭WORD，否则打印会错乱！")});
    EXPECT_EQ(shell->opened, QStringList{QStringLiteral("/srv/奖状/三好.doc")});
}

TEST_F(MainWindowTest, EachRightClickPopsUpItsMenuWithItsItems)
{
    start();
    // Five right presses give four menus: the template label gives 编辑, the grid body and its
    // header give the same grid menu, and (600, 570) lies below the grid, which ends at y 560, so
    // it hits the window's surface and gives 选项.
    QTest::mousePress(control<QLabel>(u"模板标签"), Qt::RightButton);
    QTest::mousePress(window->grid()->viewport(), Qt::RightButton);
    QTest::mousePress(window.get(), Qt::RightButton, {}, QPoint(600, 570));
    QTest::mousePress(window->grid()->horizontalHeader(), Qt::RightButton);
    QTest::mousePress(control<QLabel>(u"标签3"), Qt::RightButton);

    ASSERT_EQ(popups.size(), 4) << "a plain label is no surface of the window";
    EXPECT_EQ(popups[0].menu, QStringLiteral("编辑"));
    EXPECT_EQ(popups[0].visibleItems, QStringList{QStringLiteral("修改此模板")});
    // With nothing selected the counts in the item texts read 0.
    const QStringList gridItems = {QStringLiteral("粘贴名单"),       QStringLiteral("打印选中的 0 条"),
                                   QStringLiteral("预览选中的 0 条"), QStringLiteral("插入一行"),
                                   QStringLiteral("在末尾添加一行"), QStringLiteral("删除选中的 0 行"),
                                   QStringLiteral("撤销"),           QStringLiteral("重做")};
    EXPECT_EQ(popups[1].visibleItems, gridItems);
    EXPECT_EQ(popups[2].menu, QStringLiteral("选项"));
    EXPECT_EQ(popups[2].visibleItems, (QStringList{QStringLiteral("设置"), QStringLiteral("导出PDF...")}));
    EXPECT_EQ(popups[3].visibleItems, gridItems);
}

TEST_F(MainWindowTest, TypingTheFirstBoxCopiesItIntoTheSecondOnly)
{
    start();
    auto* first = control<QLineEdit>(u"编辑框1");
    auto* last = control<QLineEdit>(u"编辑框2");
    // Typing 7 into the first box copies it into the second; typing 9 into the second leaves the
    // first alone, and the range object follows the second box.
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
    // The range is set through the model, and the boxes follow it, as the ASSERT checks before any
    // typing.
    app->range().setFirstText(QStringLiteral("2"));
    app->range().setLastText(QStringLiteral("3"));
    ASSERT_EQ(last->text(), QStringLiteral("3"));
    first->setFocus();
    first->selectAll();
    // The first box already held 2, so its value does not change, yet the second box still takes
    // it: the copy follows typing, not a changed value.
    QTest::keyClicks(first, QStringLiteral("2"));
    EXPECT_EQ(first->text(), QStringLiteral("2"));
    EXPECT_EQ(last->text(), QStringLiteral("2")) << "the range is record 2 alone, ready for the one-record walk";
}

TEST_F(MainWindowTest, PastedRosterComesBackAfterARestartWithTheStoredRange)
{
    start();
    // Five tab-separated lines become five records with columns 1 and 2 filled.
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

    // Written after the click, so the next start shows record 4 in both boxes, not the 5 the click
    // chose.
    app->settings().write(QStringLiteral("记录"), QStringLiteral("最后打铃条目"), QStringLiteral("4"));
    restart();
    grid = window->grid();
    // Roster, numbering and column widths all come back from what the first run stored.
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
    // With no answer queued, the fake's reply keeps the roster, as the row count shows; with true
    // queued the second click clears it.
    EXPECT_EQ(dialogs->questions, QStringList{RosterGrid::clearQuestion()});
    EXPECT_EQ(window->grid()->model()->rowCount(), 1) << "No keeps the roster";
    dialogs->answers = {true};
    QTest::mouseClick(control<QAbstractButton>(u"按钮4"), Qt::LeftButton);
    EXPECT_EQ(window->grid()->model()->rowCount(), 0);
    // Clearing also puts back the default header, 班级|1| in column 1.
    EXPECT_EQ(window->grid()->columnWidth(3), 80);
    EXPECT_EQ(window->grid()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("班级|1|"));
}

TEST_F(MainWindowTest, ImportButtonPutsTheChosenWorkbookIntoTheGrid)
{
    start();
    const QString path = QStringLiteral("/srv/名册/三年级.xls");
    // The fake workbook at that path has a header row and one record; the grid takes the header
    // with column numbers added and the record numbered 1 in column 0.
    workbooks->workbooks[path] = {test::FakeWorkbookReader::textCells({{QStringLiteral("班级"), QStringLiteral("姓名")}, {QStringLiteral("一班"), QStringLiteral("张三")}})};
    dialogs->fileAnswers.push_back(path);
    QTest::mouseClick(control<QAbstractButton>(u"按钮6"), Qt::LeftButton);

    ASSERT_EQ(dialogs->fileRequests.size(), 1);
    EXPECT_EQ(dialogs->fileRequests.front().title, QStringLiteral("请选择名册文件"));
    QAbstractItemModel* grid = window->grid()->model();
    ASSERT_EQ(grid->columnCount(), 3);
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->headerData(1, Qt::Horizontal).toString(), QStringLiteral("班级|1|"));
    EXPECT_EQ(grid->data(grid->index(0, 0)).toString(), QStringLiteral("1"));
    EXPECT_EQ(grid->data(grid->index(0, 2)).toString(), QStringLiteral("张三"));
    // The reader is not left running once the import ends.
    EXPECT_FALSE(workbooks->isRunning());

    // The imported roster is the one the next start shows.
    restart();
    grid = window->grid()->model();
    ASSERT_EQ(grid->columnCount(), 3);
    EXPECT_EQ(grid->headerData(2, Qt::Horizontal).toString(), QStringLiteral("姓名|2|"));
    EXPECT_EQ(grid->data(grid->index(0, 2)).toString(), QStringLiteral("张三"));
}

TEST_F(MainWindowTest, OptionsOpenModallyFromTheButtonAndTheMenuWithTheTemplateShown)
{
    folder.writeBytes(QStringLiteral("set.ini"), ansi::encode(QStringLiteral("[模板]\r\n路径=/srv/奖状/三好.doc\r\n")));
    start();
    QStringList opened;
    // Stands in for running the dialog: the lambda checks the dialog is modal and reads the
    // template label inside it, once for the button and once for the 设置 item.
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
    // The template prints only |2|, so each job's text is the record's name.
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
    // After printing record 2 the first box moves on to 3, the next record.
    EXPECT_EQ(control<QLineEdit>(u"编辑框1")->text(), QStringLiteral("3"));

    app->range().setSingle(QStringLiteral("1"));
    QTest::mouseClick(control<QAbstractButton>(u"按钮1"), Qt::LeftButton);
    // A preview sends no job; the shown copy is named after the record, 张三.doc.
    EXPECT_EQ(printers->jobs.size(), 1);
    EXPECT_TRUE(window->previewWindow()->isVisible());
    EXPECT_TRUE(window->previewWindow()->copyPath().endsWith(QStringLiteral("张三.doc")));

    // 全部打印 asks first; with yes it prints both records, so three jobs in all.
    dialogs->answers = {true};
    QTest::mouseClick(control<QAbstractButton>(u"按钮2"), Qt::LeftButton);
    EXPECT_EQ(printers->jobs.size(), 3);
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    // Paint events seen since the filter was installed; a test compares the count before and after
    // a repaint.
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returns false so the event still reaches the widget: the filter only counts.
        return false;
    }
};

TEST_F(MainWindowTest, WindowPaintsAndStopAnswersWhileTheOfficeIsBusy)
{
    folder.writeBytes(QStringLiteral("t.doc"), QByteArrayLiteral("|2|"));
    SettingsFile settings(folder.path());
    settings.write(QStringLiteral("模板"), QStringLiteral("路径"), folder.file(QStringLiteral("t.doc")));
    printers->installed = {QStringLiteral("证书打印机")};
    printers->current = QStringLiteral("证书打印机");
    // The real progress dialog, over the window, with its 停止 button.
    auto qtProgress = std::make_shared<platform::QtProgress>();
    // Built by hand rather than by start() so the real progress dialog can be given the window as
    // its parent.
    app = std::make_unique<Application>(
        folder.path(), Backends{dialogs, clipboard, shell, printers, printers, qtProgress, engine, workbooks});
    window = std::make_unique<MainWindow>(*app);
    qtProgress->setParentWindow(window.get());
    window->show();
    window->onCreated();
    clipboard->content = QStringLiteral("一班\t张三\r\n二班\t李四\r\n三班\t王五\r\n");
    app->rosterGrid().pasteFromClipboard();
    app->range().setFirstText(QStringLiteral("1"));
    app->range().setLastText(QStringLiteral("3"));

    PaintCounter counter;
    window->installEventFilter(&counter);
    // saveActiveDocument blocks until releaseHang(), so the run sits inside an office call while
    // the test's event loop keeps going.
    engine->hangDuring(QStringLiteral("saveActiveDocument"));
    bool sawBusyOffice = false;
    int paintsWhileBusy = 0;
    QTimer watcher;
    // Polls every 5 ms and stops itself once the engine hangs, so its body runs a single time.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (!engine->hanging())
            return;
        watcher.stop();
        sawBusyOffice = true;
        // The office is inside a call: the window still paints...
        const int before = counter.paints;
        // repaint() paints at once, so the count rises only if the window can still paint during
        // the hung call.
        window->repaint();
        paintsWhileBusy = counter.paints - before;
        // ...and the progress dialog's 停止 can be pressed.
        QProgressDialog* dialog = nullptr;
        // The progress dialog is a top-level widget; the visible one is taken.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<QProgressDialog*>(top); found && found->isVisible())
                dialog = found;
        if (dialog) {
            auto* stop = dialog->findChild<QPushButton*>();
            if (stop && stop->text() == QStringLiteral("停止"))
                QTest::mouseClick(stop, Qt::LeftButton);
        }
        // Released whether or not 停止 was found, so the click below returns either way.
        engine->releaseHang();
    });
    watcher.start(5);
    // Returns only when the run ends; the watcher does its work while this call is still in
    // progress.
    QTest::mouseClick(control<QAbstractButton>(u"按钮3"), Qt::LeftButton);

    EXPECT_TRUE(sawBusyOffice);
    EXPECT_GE(paintsWhileBusy, 1);
    EXPECT_EQ(printers->jobTexts(), QStringList{QStringLiteral("张三")}) << "the record in hand is finished, no other";
    ASSERT_EQ(dialogs->messages.size(), 1);
    EXPECT_TRUE(dialogs->messages.front().contains(QStringLiteral("已按要求停止"))) << dialogs->messages.front().toStdString();
    // Record 1 was in hand and finished, so the message names what was left, records 2 to 3.
    EXPECT_TRUE(dialogs->messages.front().contains(QStringLiteral("第2条至第3条")));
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
    // The folder box is answered with a pdf folder inside the program folder; each PDF is named
    // after the record's |2| value.
    dialogs->folderAnswers = {folder.file(QStringLiteral("pdf"))};
    // Drops any message from start-up, so the check below sees only what the export shows.
    dialogs->messages.clear();

    window->findChild<QAction*>(QStringLiteral("导出PDF..."))->trigger();
    EXPECT_EQ(QDir(folder.file(QStringLiteral("pdf"))).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("张三.pdf"), QStringLiteral("李四.pdf")}));
    EXPECT_TRUE(printers->jobs.isEmpty());
    EXPECT_TRUE(dialogs->messages.isEmpty()) << "a run that went through closes with a line, no box";
    EXPECT_TRUE(window->statusLine()->text().startsWith(QStringLiteral("已导出 2 份PDF，用时"))) << window->statusLine()->text().toStdString();
}

TEST_F(MainWindowTest, AboutBoxShowsProductAndVersion)
{
    start();
    // Drops start-up messages, so the one left is the about box's.
    dialogs->messages.clear();
    QTest::mouseClick(control<QAbstractButton>(u"超级按钮2"), Qt::LeftButton);
    ASSERT_EQ(dialogs->messages.size(), 1);
    EXPECT_EQ(dialogs->messages.front(), QStringLiteral("              Vorvel            \r\n\r\n    版本：V2.0"));
}

namespace {

// A click on the cell of grid row `row` (record number) and column `column`.
void clickCell(RosterView* grid, int row, int column, Qt::KeyboardModifiers modifiers = {})
{
    // Grid rows are record numbers from 1 and model rows count from 0, so record 2 is model row 1.
    const QModelIndex cell = grid->model()->index(row - 1, column);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, grid->visualRect(cell).center());
}

// Keys as the keyboard sends them: each to the widget that has the focus,
// which is the cell's editor once the first key has opened it.
void typeInto(RosterView* grid, const QString& text)
{
    for (const QChar c : text) {
        // Before the first key no editor is open and the focus may be on the grid or nowhere, so
        // the grid takes the key then.
        QWidget* focus = QApplication::focusWidget();
        // toLatin1 means only Latin-1 text can be typed this way; Chinese goes in through an
        // input-method event, as a test below does.
        QTest::keyClick(focus ? focus : grid, c.toLatin1());
    }
}

// Return in a cell's editor: the editor takes the text once the events
// queued by the key have run.
void pressReturn()
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Runs the queued events, so the cell holds the text by the time the caller checks it.
    QCoreApplication::processEvents();
}

// True while an editor of the grid has the keyboard.
bool editing(RosterView* grid)
{
    QWidget* focus = QApplication::focusWidget();
    // A line edit inside the grid is its cell editor; focus elsewhere, or none, is not editing.
    return qobject_cast<QLineEdit*>(focus) && grid->isAncestorOf(focus);
}

}  // namespace

TEST_F(MainWindowTest, APastedHeaderLineNamesTheColumnsAfterARestartToo)
{
    start();
    clipboard->content = QStringLiteral("班级\t姓名\t学年\t荣誉\r\n一班\t张三\t2025\t一等奖\r\n");
    // Answering yes to 第一行是标题吗？ makes the first pasted line the column names: four names plus 序号
    // give five columns, and 荣誉 becomes 荣誉|4|.
    dialogs->answers = {true};
    window->findChild<QAction*>(QStringLiteral("粘贴名单"))->trigger();
    EXPECT_EQ(dialogs->questions, QStringList{QStringLiteral("第一行是标题吗？")});
    QAbstractItemModel* grid = window->grid()->model();
    ASSERT_EQ(grid->rowCount(), 1) << "the header line is no record";
    ASSERT_EQ(grid->columnCount(), 5);
    EXPECT_EQ(grid->headerData(4, Qt::Horizontal).toString(), QStringLiteral("荣誉|4|"));

    restart();
    grid = window->grid()->model();
    // The header names are stored with the roster and come back on the next start.
    EXPECT_EQ(grid->headerData(4, Qt::Horizontal).toString(), QStringLiteral("荣誉|4|"));
    EXPECT_EQ(grid->data(grid->index(0, 4)).toString(), QStringLiteral("一等奖"));
}

TEST_F(MainWindowTest, CellsAreEditedInPlaceAndCtrlZAndCtrlYUndoAndRedo)
{
    start();
    clipboard->content = QStringLiteral("一班\t张三\r\n二班\t李四\r\n");
    app->rosterGrid().pasteFromClipboard();
    RosterView* grid = focusGrid();

    // Typing replaces the cell's text; Enter takes it.
    clickCell(grid, 2, 2);
    typeInto(grid, QStringLiteral("Li Si"));
    pressReturn();
    EXPECT_EQ(app->roster().cell(2, 2), QStringLiteral("Li Si"));

    // Chinese comes through the input method.
    clickCell(grid, 1, 2);
    // The commit string is sent to the grid as an input method would send it, opening the editor
    // with 王五 in cell 1, 2.
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("王五"));
    QApplication::sendEvent(grid, &typed);
    pressReturn();
    EXPECT_EQ(app->roster().cell(1, 2), QStringLiteral("王五"));

    // 序号 is not edited, neither by typing nor by a double-click.
    clickCell(grid, 1, 0);
    typeInto(grid, QStringLiteral("9"));
    // Column 0 is drawn by the frozen column's own view, so the double-click goes to its viewport.
    QTest::mouseDClick(grid->frozenColumn()->viewport(), Qt::LeftButton, {},
                       grid->frozenColumn()->visualRect(grid->model()->index(0, 0)).center());
    EXPECT_EQ(app->roster().cell(1, 0), QStringLiteral("1"));
    EXPECT_FALSE(editing(grid));

    // Focus goes back to the grid before the shortcuts, which are sent to the window.
    grid->setFocus();
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    // Undo goes back newest first: 王五 was the last edit, so the first Ctrl+Z restores 张三 and the
    // second 李四; Ctrl+Y puts Li Si back.
    EXPECT_EQ(app->roster().cell(1, 2), QStringLiteral("张三"));
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(app->roster().cell(2, 2), QStringLiteral("李四"));
    QTest::keyClick(window.get(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(app->roster().cell(2, 2), QStringLiteral("Li Si"));

    // The edit is the roster of the next start.
    restart();
    EXPECT_EQ(app->roster().cell(2, 2), QStringLiteral("Li Si"));
}

TEST_F(MainWindowTest, ACellBeingTypedIsPrintedAsTyped)
{
    useTemplate();
    start();
    clipboard->content = QStringLiteral("一班\t张三\r\n");
    app->rosterGrid().pasteFromClipboard();
    RosterView* grid = focusGrid();
    clickCell(grid, 1, 1);
    // Typing replaces 一班, and the editor is still open when printing starts.
    typeInto(grid, QStringLiteral("Class 7"));
    ASSERT_TRUE(editing(grid));
    QTest::mouseClick(control<QAbstractButton>(u"按钮3"), Qt::LeftButton);
    // The job carries the open editor's text, so the text in hand is taken before the record is
    // printed.
    EXPECT_EQ(printers->jobTexts(), QStringList{QStringLiteral("Class 7:张三")});
}

TEST_F(MainWindowTest, TheGridsPopUpPrintsAndPreviewsExactlyTheSelectedRecords)
{
    useTemplate();
    start();
    clipboard->content = QStringLiteral("一班\t甲\r\n二班\t乙\r\n三班\t丙\r\n四班\t丁\r\n五班\t戊\r\n");
    app->rosterGrid().pasteFromClipboard();
    RosterView* grid = window->grid();

    clickCell(grid, 1, 2);
    // A shift-click selects records 1 to 3; a plain click then chooses record 4 alone, and a
    // ctrl-click adds record 2, giving 2 and 4.
    clickCell(grid, 3, 2, Qt::ShiftModifier);
    EXPECT_EQ(grid->selectedGridRows(), (QList<int>{1, 2, 3}));
    clickCell(grid, 4, 2);
    clickCell(grid, 2, 1, Qt::ControlModifier);
    EXPECT_EQ(grid->selectedGridRows(), (QList<int>{2, 4}));

    // A right click on a selected row keeps the selection.
    QTest::mousePress(grid->viewport(), Qt::RightButton, {}, grid->visualRect(grid->model()->index(3, 2)).center());
    ASSERT_EQ(popups.size(), 1);
    EXPECT_TRUE(popups.front().visibleItems.contains(QStringLiteral("打印选中的 2 条")));
    EXPECT_TRUE(popups.front().visibleItems.contains(QStringLiteral("预览选中的 2 条")));
    // The item's object name stays 打印选中的 while its text carries the count.
    window->findChild<QAction*>(QStringLiteral("打印选中的"))->trigger();
    EXPECT_EQ(printers->jobTexts(), (QStringList{QStringLiteral("二班:乙"), QStringLiteral("四班:丁")}));
    // A run that went through reports on the status line, with no box.
    EXPECT_TRUE(window->statusLine()->text().startsWith(QStringLiteral("已发送 2 张到 证书打印机，用时")))
        << window->statusLine()->text().toStdString();
    EXPECT_TRUE(dialogs->messages.isEmpty());

    // A right click on a row outside the selection chooses that row.
    QTest::mousePress(grid->viewport(), Qt::RightButton, {}, grid->visualRect(grid->model()->index(4, 2)).center());
    EXPECT_TRUE(popups.back().visibleItems.contains(QStringLiteral("预览选中的 1 条")));
    window->findChild<QAction*>(QStringLiteral("预览选中的"))->trigger();
    EXPECT_TRUE(window->previewWindow()->copyPath().endsWith(QStringLiteral("戊.doc")));
    EXPECT_EQ(window->statusLine()->text(), QStringLiteral("已预览第 5 条"));
}

TEST_F(MainWindowTest, RowsAreAddedAndDeletedFromThePopUpAndComeBackByUndo)
{
    start();
    clipboard->content = QStringLiteral("一班\t甲\r\n二班\t乙\r\n三班\t丙\r\n");
    app->rosterGrid().pasteFromClipboard();
    RosterView* grid = window->grid();
    auto* undo = window->findChild<QAction*>(QStringLiteral("撤销"));
    auto* redo = window->findChild<QAction*>(QStringLiteral("重做"));
    // The paste made an undo step, and nothing is there to redo yet.
    EXPECT_TRUE(undo->isEnabled()) << "the paste can be undone";
    EXPECT_FALSE(redo->isEnabled());

    clickCell(grid, 1, 2);
    clickCell(grid, 3, 2, Qt::ControlModifier);
    // Opens the grid menu directly; it is recorded like any other pop-up.
    window->showGridMenu({});
    EXPECT_TRUE(popups.back().visibleItems.contains(QStringLiteral("删除选中的 2 行")));
    window->findChild<QAction*>(QStringLiteral("删除选中的"))->trigger();
    ASSERT_EQ(app->roster().recordCount(), 1);
    // Deleting records 1 and 3 leaves 乙, numbered again as record 1.
    EXPECT_EQ(app->roster().cell(1, 0), QStringLiteral("1"));
    EXPECT_EQ(app->roster().cell(1, 2), QStringLiteral("乙"));

    window->findChild<QAction*>(QStringLiteral("在末尾添加一行"))->trigger();
    ASSERT_EQ(app->roster().recordCount(), 2);
    // The appended record becomes current at column 1, and the first box follows it to 2.
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, 1)) << "the new record is ready to be typed in";
    EXPECT_EQ(control<QLineEdit>(u"编辑框1")->text(), QStringLiteral("2"));

    clickCell(grid, 1, 2);
    window->findChild<QAction*>(QStringLiteral("插入一行"))->trigger();
    // Inserting at record 1 pushes 乙 down to record 2, and the numbering follows to 3.
    EXPECT_EQ(app->roster().cell(2, 2), QStringLiteral("乙"));
    EXPECT_EQ(app->roster().cell(3, 0), QStringLiteral("3"));

    // Three undos take back the insert, the append and the delete, newest first, leaving the three
    // pasted records.
    undo->trigger();
    undo->trigger();
    undo->trigger();
    EXPECT_EQ(app->roster().recordCount(), 3);
    EXPECT_EQ(app->roster().cell(3, 2), QStringLiteral("丙"));
    EXPECT_TRUE(redo->isEnabled());
}

TEST_F(MainWindowTest, ARunEndsWithALineUnderTheGridAndThePreviewPrintsItsCopy)
{
    folder.writeBytes(QStringLiteral("t.doc"), QByteArrayLiteral("|1|:|2|"));
    SettingsFile settings(folder.path());
    settings.write(QStringLiteral("模板"), QStringLiteral("路径"), folder.file(QStringLiteral("t.doc")));
    printers->installed = {QStringLiteral("办公室"), QStringLiteral("证书打印机")};
    printers->current = QStringLiteral("办公室");
    start();
    // The pick goes through activated(), so the template's printer becomes 证书打印机 while the
    // system's current printer stays 办公室.
    control<QComboBox>(u"组合框1")->setCurrentIndex(1);
    Q_EMIT control<QComboBox>(u"组合框1")->activated(1);
    clipboard->content = QStringLiteral("一班\t甲\r\n二班\t乙\r\n");
    app->rosterGrid().pasteFromClipboard();
    EXPECT_TRUE(window->statusLine()->text().isEmpty());
    // The status line lies under the grid, which ends at y 560.
    EXPECT_EQ(window->statusLine()->geometry(), QRect(11, 566, 863, 24));

    app->range().setSingle(QStringLiteral("2"));
    QTest::mouseClick(control<QAbstractButton>(u"按钮1"), Qt::LeftButton);
    EXPECT_EQ(window->statusLine()->text(), QStringLiteral("已预览第 2 条"));
    PreviewWindow* preview = window->previewWindow();
    ASSERT_TRUE(preview->isVisible());
    // The preview's button prints the copy on the template's printer and leaves the system's
    // current printer as it was.
    QTest::mouseClick(preview->findChild<QAbstractButton*>(QStringLiteral("打印这张")), Qt::LeftButton);
    ASSERT_EQ(printers->jobs.size(), 1);
    EXPECT_EQ(printers->jobs.front().printer, QStringLiteral("证书打印机"));
    EXPECT_EQ(printers->jobs.front().text, QStringLiteral("二班:乙"));
    EXPECT_EQ(printers->current, QStringLiteral("办公室"));
    EXPECT_TRUE(window->statusLine()->text().startsWith(QStringLiteral("已发送 1 张到 证书打印机")));
    EXPECT_TRUE(dialogs->messages.isEmpty());

    // A right click on the line is a right click on the window's surface.
    QTest::mousePress(window.get(), Qt::RightButton, {}, QPoint(400, 578));
    ASSERT_FALSE(popups.isEmpty());
    EXPECT_EQ(popups.back().menu, QStringLiteral("选项"));
}

TEST_F(MainWindowTest, AChosenTemplateIsCheckedAgainstTheRoster)
{
    start();
    // The new template uses |5|, but the roster pasted with a header has columns only up to 2.
    folder.writeBytes(QStringLiteral("新模板.doc"), QByteArrayLiteral("|1| |2| |5|"));
    clipboard->content = QStringLiteral("班级\t姓名\r\n一班\t张三\r\n");
    dialogs->answers = {true};
    app->rosterGrid().pasteFromClipboard();
    dialogs->messages.clear();
    dialogs->fileAnswers.push_back(folder.file(QStringLiteral("新模板.doc")));
    // The options dialog is not run; instead its 按钮2 is clicked, which the test expects to ask for
    // a template file with a Word 文档 filter.
    window->setDialogRunner([](QDialog& dialog) {
        QTest::mouseClick(dialog.findChild<QAbstractButton*>(QStringLiteral("按钮2")), Qt::LeftButton);
    });
    QTest::mouseClick(control<QAbstractButton>(u"按钮5"), Qt::LeftButton);
    ASSERT_EQ(dialogs->fileRequests.size(), 1);
    EXPECT_EQ(dialogs->fileRequests.front().filters.front().description, QStringLiteral("Word 文档"));
    EXPECT_EQ(dialogs->messages, QStringList{QStringLiteral("模板中的 |5| 在名册中没有对应的列")});
    // The warning does not stop the choice: the label shows the new template's path.
    EXPECT_EQ(control<QLabel>(u"模板标签")->text(), folder.file(QStringLiteral("新模板.doc")));
}

TEST_F(MainWindowTest, FontsTheTemplateLacksAreToldInOneLineOnChoosingAndInThePreview)
{
    folder.writeBytes(QStringLiteral("t.doc"), QByteArrayLiteral("|2|"));
    printers->installed = {QStringLiteral("证书打印机")};
    printers->current = QStringLiteral("证书打印机");
    auto fonts = std::make_shared<FakeFontResolver>();
    // Only Times New Roman is installed; the two other fonts print as the faces in printsAs.
    fonts->installed = {QStringLiteral("Times New Roman")};
    fonts->printsAs = {{QStringLiteral("华文行楷"), QStringLiteral("霞鹜文楷")}, {QStringLiteral("宋体"), QStringLiteral("Noto Serif CJK SC")}};
    // The template is read from a copy of it in the temporary folder.
    const QString read = QDir::temp().filePath(QStringLiteral("vorvel-template-%1.doc").arg(QCoreApplication::applicationPid()));
    // fontsOf is keyed by the path the engine opens, the copy in the temporary folder named with
    // this process's id, not t.doc itself.
    engine->fontsOf[read] = {QStringLiteral("华文行楷"), QStringLiteral("Times New Roman"), QStringLiteral("宋体")};
    app = std::make_unique<Application>(
        folder.path(), Backends{dialogs, clipboard, shell, printers, printers, progress, engine, workbooks, fonts});
    window = std::make_unique<MainWindow>(*app);
    window->show();
    window->onCreated();
    dialogs->messages.clear();

    dialogs->fileAnswers.push_back(folder.file(QStringLiteral("t.doc")));
    app->chooseTemplate();
    // The line names only the replaced fonts, in the template's order, leaving out the installed
    // Times New Roman.
    const QString line = QStringLiteral("模板字体替换：华文行楷 → 霞鹜文楷，宋体 → Noto Serif CJK SC");
    EXPECT_EQ(window->statusLine()->text(), line);
    EXPECT_TRUE(dialogs->messages.isEmpty()) << "no box for fonts";

    clipboard->content = QStringLiteral("一班\t张三\r\n");
    app->rosterGrid().pasteFromClipboard();
    app->range().setSingle(QStringLiteral("1"));
    QTest::mouseClick(control<QAbstractButton>(u"按钮1"), Qt::LeftButton);
    auto* note = window->previewWindow()->findChild<QLabel*>(QStringLiteral("字体提示"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), line);
    // The fonts are read once and the same line serves both the status line and the preview's
    // note.
    EXPECT_EQ(engine->operations().count(QStringLiteral("documentFontNames")), 1) << "read once for both";
}
