// Runs started from the main window: the print, preview and export buttons,
// the chosen rows, the window while the office is busy and 停止, and the
// status line under the grid with what the run and the template's fonts tell.
#include "GridInput.h"
#include "MainWindowTest.h"
#include "backends/qt/QtProgress.h"
#include "ui/PreviewWindow.h"
#include "ui/StatusLabel.h"
#include "fakes/FakeFontResolver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace vorvel;
using namespace vorvel::test;

// Checks each run button against the range. The template holds only |2|, and the print assertions
// show each job's text is the record's second column. Record 2 alone is printed, and the first box
// moves on to 3. A preview of record 1 adds no job and opens a copy named after 张三. 按钮2, with a
// yes queued, prints both pasted records.
TEST_F(MainWindowTest, PrintButtonsRunTheirCommandsOnTheRange)
{
    folder.writeBytes(QStringLiteral("t.doc"), QByteArrayLiteral("|2|"));
    SettingsFile settings(folder.path());
    // Written before start() so the application comes up with this template already chosen.
    settings.write(QStringLiteral("模板"), QStringLiteral("路径"), folder.file(QStringLiteral("t.doc")));
    printers->installed = {QStringLiteral("证书打印机")};
    printers->current = QStringLiteral("证书打印机");
    start();
    // Tab-separated cells and CRLF row ends, the form the grid pastes: two records of class and
    // name.
    clipboard->content = QStringLiteral("一班\t张三\r\n二班\t李四\r\n");
    app->rosterGrid().pasteFromClipboard();
    app->range().setSingle(QStringLiteral("2"));

    QTest::mouseClick(control<QAbstractButton>(u"按钮3"), Qt::LeftButton);
    // ASSERT, because the later job counts assume exactly this one job.
    ASSERT_EQ(printers->jobTexts(), QStringList{QStringLiteral("李四")});
    // After a print the range walks on: record 2 was printed, so the first box now reads 3.
    EXPECT_EQ(control<QLineEdit>(u"编辑框1")->text(), QStringLiteral("3"));

    app->range().setSingle(QStringLiteral("1"));
    QTest::mouseClick(control<QAbstractButton>(u"按钮1"), Qt::LeftButton);
    // Still 1: a preview makes a copy and shows it, but sends nothing to the printer.
    EXPECT_EQ(printers->jobs.size(), 1);
    EXPECT_TRUE(window->previewWindow()->isVisible());
    EXPECT_TRUE(window->previewWindow()->copyPath().endsWith(QStringLiteral("张三.doc")));

    // One queued yes for the question the dialogs fake is asked before 按钮2 prints.
    dialogs->answers = {true};
    QTest::mouseClick(control<QAbstractButton>(u"按钮2"), Qt::LeftButton);
    // The earlier job plus one for each of the two records gives 3.
    EXPECT_EQ(printers->jobs.size(), 3);
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    // Counted over the filter's lifetime; callers take a difference around the step they measure.
    int paints = 0;

protected:
    // Returns false so the paint still reaches the widget; the filter only counts and never
    // swallows the event.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Holds the engine inside saveActiveDocument while printing records 1 to 3. It checks that the
// window repaints and that 停止 on the real progress dialog is honoured. The record in hand is
// finished and no later record is started. One message tells of the stop and names records 2 to 3.
TEST_F(MainWindowTest, WindowPaintsAndStopAnswersWhileTheOfficeIsBusy)
{
    folder.writeBytes(QStringLiteral("t.doc"), QByteArrayLiteral("|2|"));
    SettingsFile settings(folder.path());
    settings.write(QStringLiteral("模板"), QStringLiteral("路径"), folder.file(QStringLiteral("t.doc")));
    printers->installed = {QStringLiteral("证书打印机")};
    printers->current = QStringLiteral("证书打印机");
    // The real progress dialog, over the window, with its 停止 button.
    auto qtProgress = std::make_shared<platform::QtProgress>();
    // Built by hand instead of start() so the real QtProgress takes the progress slot in place of
    // the fake.
    Backends backends{dialogs, clipboard, shell, printers, printers, qtProgress, engine, workbooks};
    backends.timing = time.timing();
    app = std::make_unique<Application>(folder.path(), backends);
    window = std::make_unique<MainWindow>(*app);
    // The dialog is parented to the window before show(), so it appears over it during the run.
    qtProgress->setParentWindow(window.get());
    window->show();
    window->onCreated();
    clipboard->content = QStringLiteral("一班\t张三\r\n二班\t李四\r\n三班\t王五\r\n");
    app->rosterGrid().pasteFromClipboard();
    app->range().setFirstText(QStringLiteral("1"));
    app->range().setLastText(QStringLiteral("3"));

    PaintCounter counter;
    window->installEventFilter(&counter);
    // From here the fake engine blocks in that operation until releaseHang() is called.
    engine->hangDuring(QStringLiteral("saveActiveDocument"));
    bool sawBusyOffice = false;
    int paintsWhileBusy = 0;
    QTimer watcher;
    // This callback can only run if the event loop keeps turning while the run waits in the hung
    // call; sawBusyOffice records that it did.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        // Ticks before the engine enters the hung call do nothing, so polling just goes on.
        if (!engine->hanging())
            return;
        // Stopped first, so the body runs once even if later ticks arrive while it is working.
        watcher.stop();
        sawBusyOffice = true;
        // The office is inside a call: the window still paints...
        const int before = counter.paints;
        // repaint() paints at once rather than queueing, so the difference in the counter is the
        // paint made during the hang.
        window->repaint();
        paintsWhileBusy = counter.paints - before;
        // ...and the progress dialog's 停止 can be pressed.
        QProgressDialog* dialog = nullptr;
        // Searches the top-level widgets for a visible QProgressDialog; if there are several, the
        // last one found is used.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<QProgressDialog*>(top); found && found->isVisible())
                dialog = found;
        if (dialog) {
            // The first push button under the dialog is clicked only if its caption is 停止. If it
            // is not, the stop message checks below fail.
            auto* stop = dialog->findChild<QPushButton*>();
            if (stop && stop->text() == QStringLiteral("停止"))
                QTest::mouseClick(stop, Qt::LeftButton);
        }
        // Without this release the hung call never returns, and the click below would never come
        // back.
        engine->releaseHang();
    });
    // Polls every 5 ms until the hang is seen.
    watcher.start(5);
    // Returns only after the whole run ends, so every expectation below sees the finished state.
    QTest::mouseClick(control<QAbstractButton>(u"按钮3"), Qt::LeftButton);

    EXPECT_TRUE(sawBusyOffice);
    EXPECT_GE(paintsWhileBusy, 1);
    // The stop is taken between records: 张三 was already in hand when 停止 was pressed, so it alone
    // is printed.
    EXPECT_EQ(printers->jobTexts(), QStringList{QStringLiteral("张三")}) << "the record in hand is finished, no other";
    ASSERT_EQ(dialogs->messages.size(), 1);
    EXPECT_TRUE(dialogs->messages.front().contains(QStringLiteral("已按要求停止"))) << dialogs->messages.front().toStdString();
    EXPECT_TRUE(dialogs->messages.front().contains(QStringLiteral("第2条至第3条")));
}

// Exports records 1 and 2 through the options menu's 导出PDF... action while a name cell is still
// being edited. The typed name is used for the file. The run sends nothing to the printer. It ends
// with a line under the grid rather than a message box.
TEST_F(MainWindowTest, ExportItemOfTheOptionsMenuExportsTheRangeAsPdfs)
{
    folder.writeBytes(QStringLiteral("t.doc"), QByteArrayLiteral("|2|"));
    SettingsFile settings(folder.path());
    settings.write(QStringLiteral("模板"), QStringLiteral("路径"), folder.file(QStringLiteral("t.doc")));
    start();
    clipboard->content = QStringLiteral("一班\t张三\r\n二班\t李四\r\n");
    app->rosterGrid().pasteFromClipboard();
    // A name still being typed is exported as typed.
    RosterView* grid = focusGrid();
    // Row 1, column 2 is the name column, so the typed text replaces 张三 in the file name.
    clickCell(grid, 1, 2);
    typeInto(grid, QStringLiteral("Zhang San"));
    // The editor must still be open at trigger time; otherwise the test would not cover
    // uncommitted text.
    ASSERT_TRUE(editing(grid));
    app->range().setFirstText(QStringLiteral("1"));
    app->range().setLastText(QStringLiteral("2"));
    // The folder browse is answered with a pdf folder inside the test folder. Earlier messages are
    // cleared so the check below sees only this run.
    dialogs->folderAnswers = {folder.file(QStringLiteral("pdf"))};
    dialogs->messages.clear();

    window->findChild<QAction*>(QStringLiteral("导出PDF..."))->trigger();
    // Sorted by name, so the typed Latin name comes before 李四.
    EXPECT_EQ(QDir(folder.file(QStringLiteral("pdf"))).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("Zhang San.pdf"), QStringLiteral("李四.pdf")}));
    EXPECT_TRUE(printers->jobs.isEmpty());
    EXPECT_TRUE(dialogs->messages.isEmpty()) << "a run that went through closes with a line, no box";
    // Only the start of the line is fixed; the elapsed time after 用时 varies.
    EXPECT_TRUE(window->statusLine()->text().startsWith(QStringLiteral("已导出 2 份PDF，用时")))
        << window->statusLine()->text().toStdString();
}

// A class cell still open for typing is printed as typed. useTemplate's jobs read class:name, so
// the job text becomes Class 7:张三.
TEST_F(MainWindowTest, ACellBeingTypedIsPrintedAsTyped)
{
    useTemplate();
    start();
    clipboard->content = QStringLiteral("一班\t张三\r\n");
    app->rosterGrid().pasteFromClipboard();
    RosterView* grid = focusGrid();
    clickCell(grid, 1, 1);
    typeInto(grid, QStringLiteral("Class 7"));
    ASSERT_TRUE(editing(grid));
    QTest::mouseClick(control<QAbstractButton>(u"按钮3"), Qt::LeftButton);
    EXPECT_EQ(printers->jobTexts(), QStringList{QStringLiteral("Class 7:张三")});
}

// Selects rows by shift and ctrl clicks and checks the grid's pop-up. A right click inside the
// selection keeps it and acts on those records. A right click outside chooses that single row.
// Model row r is record r+1: index(3,2) is record 4 and index(4,2) is record 5.
TEST_F(MainWindowTest, TheGridsPopUpPrintsAndPreviewsExactlyTheSelectedRecords)
{
    useTemplate();
    start();
    clipboard->content = QStringLiteral("一班\t甲\r\n二班\t乙\r\n三班\t丙\r\n四班\t丁\r\n五班\t戊\r\n");
    app->rosterGrid().pasteFromClipboard();
    RosterView* grid = window->grid();

    clickCell(grid, 1, 2);
    clickCell(grid, 3, 2, Qt::ShiftModifier);
    EXPECT_EQ(grid->selectedGridRows(), (QList<int>{1, 2, 3}));
    clickCell(grid, 4, 2);
    // A ctrl click in column 1 still adds the whole row, so the selection is rows 2 and 4 rather
    // than a cell set.
    clickCell(grid, 2, 1, Qt::ControlModifier);
    EXPECT_EQ(grid->selectedGridRows(), (QList<int>{2, 4}));

    // A right click on a selected row keeps the selection.
    QTest::mousePress(grid->viewport(), Qt::RightButton, {}, grid->visualRect(grid->model()->index(3, 2)).center());
    ASSERT_EQ(popups.size(), 1);
    EXPECT_TRUE(popups.front().visibleItems.contains(QStringLiteral("打印选中的 2 条")));
    EXPECT_TRUE(popups.front().visibleItems.contains(QStringLiteral("预览选中的 2 条")));
    window->findChild<QAction*>(QStringLiteral("打印选中的"))->trigger();
    // Records 2 and 4, in grid order, with none in between.
    EXPECT_EQ(printers->jobTexts(), (QStringList{QStringLiteral("二班:乙"), QStringLiteral("四班:丁")}));
    EXPECT_TRUE(window->statusLine()->text().startsWith(QStringLiteral("已发送 2 张到 证书打印机，用时")))
        << window->statusLine()->text().toStdString();
    // The selected run also ends with the status line only, with no box.
    EXPECT_TRUE(dialogs->messages.isEmpty());

    // A right click on a row outside the selection chooses that row.
    QTest::mousePress(grid->viewport(), Qt::RightButton, {}, grid->visualRect(grid->model()->index(4, 2)).center());
    EXPECT_TRUE(popups.back().visibleItems.contains(QStringLiteral("预览选中的 1 条")));
    window->findChild<QAction*>(QStringLiteral("预览选中的"))->trigger();
    EXPECT_TRUE(window->previewWindow()->copyPath().endsWith(QStringLiteral("戊.doc")));
    // The status line names the single record by its number, 5.
    EXPECT_EQ(window->statusLine()->text(), QStringLiteral("已预览第 5 条"));
}

// The template |1|:|2| yields class:name. A printer chosen in the window's box is used for the
// preview's 打印这张 without changing the current printer. The status line stays empty until a run and
// has a fixed place. A right click on the line opens the window's 选项 menu.
TEST_F(MainWindowTest, ARunEndsWithALineUnderTheGridAndThePreviewPrintsItsCopy)
{
    folder.writeBytes(QStringLiteral("t.doc"), QByteArrayLiteral("|1|:|2|"));
    SettingsFile settings(folder.path());
    settings.write(QStringLiteral("模板"), QStringLiteral("路径"), folder.file(QStringLiteral("t.doc")));
    printers->installed = {QStringLiteral("办公室"), QStringLiteral("证书打印机")};
    printers->current = QStringLiteral("办公室");
    start();
    // setCurrentIndex does not emit QComboBox::activated, so the signal is emitted by hand, as a
    // user pick would.
    control<QComboBox>(u"组合框1")->setCurrentIndex(1);
    Q_EMIT control<QComboBox>(u"组合框1")->activated(1);
    clipboard->content = QStringLiteral("一班\t甲\r\n二班\t乙\r\n");
    app->rosterGrid().pasteFromClipboard();
    EXPECT_TRUE(window->statusLine()->text().isEmpty());
    // Fixed place under the grid; the point used for the right click below lies within it.
    EXPECT_EQ(window->statusLine()->geometry(), QRect(11, 566, 863, 24));

    app->range().setSingle(QStringLiteral("2"));
    QTest::mouseClick(control<QAbstractButton>(u"按钮1"), Qt::LeftButton);
    EXPECT_EQ(window->statusLine()->text(), QStringLiteral("已预览第 2 条"));
    PreviewWindow* preview = window->previewWindow();
    ASSERT_TRUE(preview->isVisible());
    // Prints only the previewed copy; the job count of 1 shows the preview itself sent nothing.
    QTest::mouseClick(preview->findChild<QAbstractButton*>(QStringLiteral("打印这张")), Qt::LeftButton);
    ASSERT_EQ(printers->jobs.size(), 1);
    EXPECT_EQ(printers->jobs.front().printer, QStringLiteral("证书打印机"));
    EXPECT_EQ(printers->jobs.front().text, QStringLiteral("二班:乙"));
    // The chosen printer is used for the job, but the current printer is left as it was.
    EXPECT_EQ(printers->current, QStringLiteral("办公室"));
    EXPECT_TRUE(window->statusLine()->text().startsWith(QStringLiteral("已发送 1 张到 证书打印机")));
    EXPECT_TRUE(dialogs->messages.isEmpty());

    // A right click on the line is a right click on the window's surface.
    QTest::mousePress(window.get(), Qt::RightButton, {}, QPoint(400, 578));
    ASSERT_FALSE(popups.isEmpty());
    EXPECT_EQ(popups.back().menu, QStringLiteral("选项"));
}

// Template fonts with no installed match are listed with their print substitutes in one status
// line when a template is chosen, and again in the preview's 字体提示 label. No message box is shown.
// Times New Roman is installed, so it is left out. The fonts are read only once.
TEST_F(MainWindowTest, FontsTheTemplateLacksAreToldInOneLineOnChoosingAndInThePreview)
{
    folder.writeBytes(QStringLiteral("t.doc"), QByteArrayLiteral("|2|"));
    printers->installed = {QStringLiteral("证书打印机")};
    printers->current = QStringLiteral("证书打印机");
    auto fonts = std::make_shared<FakeFontResolver>();
    fonts->installed = {QStringLiteral("Times New Roman")};
    fonts->printsAs = {{QStringLiteral("华文行楷"), QStringLiteral("霞鹜文楷")},
                       {QStringLiteral("宋体"), QStringLiteral("Noto Serif CJK SC")}};
    // The template is read from a copy of it in the temporary folder.
    const QString read = QDir::temp().filePath(QStringLiteral("vorvel-template-%1.doc").arg(QCoreApplication::applicationPid()));
    // The fake engine returns these fonts only for the copy's path, so a read of the original
    // would report none.
    engine->fontsOf[read] = {QStringLiteral("华文行楷"), QStringLiteral("Times New Roman"), QStringLiteral("宋体")};
    Backends backends{dialogs, clipboard, shell, printers, printers, progress, engine, workbooks, fonts};
    backends.timing = time.timing();
    app = std::make_unique<Application>(folder.path(), backends);
    window = std::make_unique<MainWindow>(*app);
    window->show();
    window->onCreated();
    // Messages from start-up are cleared so the check after choosing sees only what choosing
    // produced.
    dialogs->messages.clear();

    // Queued as the answer to the file dialog that chooseTemplate opens.
    dialogs->fileAnswers.push_back(folder.file(QStringLiteral("t.doc")));
    app->chooseTemplate();
    // Substitutes are listed in the template's font order, with the installed font left out.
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
    // A second read for the preview would make this 2; the chooser's result is reused.
    EXPECT_EQ(engine->operations().count(QStringLiteral("documentFontNames")), 1) << "read once for both";
}

// With two rows selected, the buttons read 选中 2 条, act on exactly those records and disable the
// range boxes. Pressing print twice repeats the same two records. A single row click restores the
// range captions and sets the range to that record. Pasting a new roster drops the selection.
TEST_F(MainWindowTest, TheButtonsFollowSeveralSelectedRowsAndSayHowMany)
{
    useTemplate();
    start();
    clipboard->content = QStringLiteral("一班\t甲\r\n二班\t乙\r\n三班\t丙\r\n四班\t丁\r\n五班\t戊\r\n");
    app->rosterGrid().pasteFromClipboard();
    RosterView* grid = window->grid();
    auto* print = control<QPushButton>(u"按钮3");
    auto* preview = control<QPushButton>(u"按钮1");
    auto* firstBox = control<QLineEdit>(u"编辑框1");

    clickCell(grid, 2, 2);
    // The ctrl click leaves rows 2 and 4 selected, not 2 to 4.
    clickCell(grid, 4, 2, Qt::ControlModifier);
    EXPECT_EQ(print->text(), QStringLiteral("打印选中 2 条"));
    EXPECT_EQ(preview->text(), QStringLiteral("预览选中 2 条"));
    EXPECT_FALSE(firstBox->isEnabled()) << "the range boxes do not count while rows are selected";

    // Pressed twice: the same two records each time, never the next one.
    QTest::mouseClick(print, Qt::LeftButton);
    QTest::mouseClick(print, Qt::LeftButton);
    EXPECT_EQ(printers->jobTexts(), (QStringList{QStringLiteral("二班:乙"), QStringLiteral("四班:丁"), QStringLiteral("二班:乙"),
                                                 QStringLiteral("四班:丁")}));
    QTest::mouseClick(preview, Qt::LeftButton);
    // With two rows selected, the preview ends on the last selected record's copy, 丁.
    EXPECT_TRUE(window->previewWindow()->copyPath().endsWith(QStringLiteral("丁.doc")));

    // One row clicked: the buttons are the range's again, and walk on.
    clickCell(grid, 3, 2);
    EXPECT_EQ(print->text(), QStringLiteral("打印指定"));
    EXPECT_EQ(preview->text(), QStringLiteral("预览指定"));
    EXPECT_TRUE(firstBox->isEnabled());
    QTest::mouseClick(print, Qt::LeftButton);
    // The clicked row's record 3 is printed, and the first box then walks on to 4.
    EXPECT_EQ(printers->jobTexts().last(), QStringLiteral("三班:丙"));
    EXPECT_EQ(firstBox->text(), QStringLiteral("4"));

    // A new roster drops the selection, and the captions with it.
    clickCell(grid, 1, 2);
    clickCell(grid, 2, 2, Qt::ShiftModifier);
    ASSERT_EQ(print->text(), QStringLiteral("打印选中 2 条"));
    clipboard->content = QStringLiteral("一班\t甲\r\n");
    // A one-record paste replaces the roster, and the captions go back to the range's.
    app->rosterGrid().pasteFromClipboard();
    EXPECT_EQ(print->text(), QStringLiteral("打印指定"));
}

// 导出PDF... is a button in view from the start and exports the one clicked record. In the grid's
// pop-up, 导出选中的 N 条为PDF... sits two items below 打印选中的 N 条. It exports exactly the selected records
// and sends no print job.
TEST_F(MainWindowTest, ExportToPdfIsBesideTheOtherRunsAndInTheGridsPopUp)
{
    useTemplate();
    start();
    clipboard->content = QStringLiteral("一班\t甲\r\n二班\t乙\r\n三班\t丙\r\n");
    app->rosterGrid().pasteFromClipboard();
    RosterView* grid = window->grid();
    const QString pdfs = folder.file(QStringLiteral("pdf"));
    // File names sorted by name, so the order compared does not depend on the export order.
    const auto exported = [&] { return QDir(pdfs).entryList(QDir::Files, QDir::Name); };

    // The window's own button, in view from the start.
    auto* button = control<QPushButton>(u"导出PDF按钮");
    ASSERT_TRUE(button->isVisible());
    EXPECT_EQ(button->text(), QStringLiteral("导出PDF..."));
    clickCell(grid, 2, 2);
    dialogs->folderAnswers = {pdfs};
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(exported(), QStringList{QStringLiteral("乙.pdf")});

    // The grid's pop-up, beside 打印选中的 N 条: exactly the selected records.
    QDir(pdfs).removeRecursively();
    clickCell(grid, 1, 2);
    clickCell(grid, 3, 2, Qt::ControlModifier);
    QTest::mousePress(grid->viewport(), Qt::RightButton, {}, grid->visualRect(grid->model()->index(2, 2)).center());
    ASSERT_FALSE(popups.isEmpty());
    const QStringList items = popups.back().visibleItems;
    const qsizetype print = items.indexOf(QStringLiteral("打印选中的 2 条"));
    ASSERT_GE(print, 0);
    // Two items after the print item, so exactly one item lies between them; on failure the whole
    // item list is printed.
    EXPECT_EQ(items.indexOf(QStringLiteral("导出选中的 2 条为PDF...")), print + 2) << items.join(u'|').toStdString();
    dialogs->folderAnswers = {pdfs};
    window->findChild<QAction*>(QStringLiteral("导出选中的"))->trigger();
    // Records 1 and 3 only, listed in name order, 丙 before 甲.
    EXPECT_EQ(exported(), (QStringList{QStringLiteral("丙.pdf"), QStringLiteral("甲.pdf")}));
    EXPECT_TRUE(printers->jobs.isEmpty());
}

// After a print run, the status line reports the printer queue. The fake's phases are keyed by
// copy file name. Each tick rereads them, counting jobs still waiting and naming failed ones. Once
// none wait, the line counts received jobs, here 3 sent less 1 failed is 2, and the ticker stops.
TEST_F(MainWindowTest, AfterARunTheLineCountsDownThePrintersQueueAndNamesWhatFailed)
{
    useTemplate();
    start();
    clipboard->content = QStringLiteral("一班\t甲\r\n二班\t乙\r\n三班\t丙\r\n");
    app->rosterGrid().pasteFromClipboard();
    using Phase = platform::PrintJobState::Phase;
    printers->phases = {{QStringLiteral("甲.doc"), Phase::Waiting},
                        {QStringLiteral("乙.doc"), Phase::Waiting},
                        {QStringLiteral("丙.doc"), Phase::Waiting}};
    dialogs->answers = {true};
    QTest::mouseClick(control<QAbstractButton>(u"按钮2"), Qt::LeftButton);
    ASSERT_EQ(printers->jobs.size(), 3);
    const QString line = window->statusLine()->text();
    EXPECT_TRUE(line.startsWith(QStringLiteral("已发送 3 张到 证书打印机，用时"))) << line.toStdString();
    EXPECT_TRUE(line.endsWith(QStringLiteral("；打印机还有 3 张在排队"))) << line.toStdString();

    // A removed entry is a job that left the queue; 乙 is marked failed, so one job still waits.
    printers->phases.remove(QStringLiteral("甲.doc"));
    printers->phases[QStringLiteral("乙.doc")] = Phase::Failed;
    // ASSERT_TRUE stops the test if the tick reports false; the line checked below is what this
    // tick wrote.
    ASSERT_TRUE(ticker->tick());
    EXPECT_TRUE(window->statusLine()->text().endsWith(QStringLiteral("；打印机还有 1 张在排队，没有打印成功 1 张：乙.doc")))
        << window->statusLine()->text().toStdString();
    printers->phases.remove(QStringLiteral("丙.doc"));
    ASSERT_TRUE(ticker->tick());
    EXPECT_TRUE(window->statusLine()->text().endsWith(QStringLiteral("；打印机已收到 2 张，没有打印成功 1 张：乙.doc")))
        << window->statusLine()->text().toStdString();
    // Nothing is left waiting, so the ticker stops on its own.
    EXPECT_FALSE(ticker->running());
}
