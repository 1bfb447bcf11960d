/*
 * Drives the main window end to end against a real office engine and CUPS print queues, with only
 * dialogs, clipboard, shell, progress and workbook reader faked. The fixture writes a settings
 * file into a temporary program folder naming the template and the queue to use for it, then
 * builds the Application and MainWindow and waits for the window to become active. Each test
 * pastes a tab-separated roster through the fake clipboard and acts on the grid or the preview as
 * a user would. It then collects the PDFs the queue wrote since the action and checks which
 * records' marks their text holds.
 */
#include "PdfOutput.h"
#include "PrintRig.h"
#include "app/Application.h"
#include "backends/cups/CupsPrinters.h"
#include "backends/office/documents/OfficeDocumentEngine.h"
#include "backends/office/OfficeTestRun.h"
#include "core/word/TemplateKey.h"
#include "fakes/FakeClipboard.h"
#include "fakes/FakeDialogs.h"
#include "fakes/FakeProgress.h"
#include "fakes/FakeShell.h"
#include "fakes/FakeWorkbookReader.h"
#include "ui/MainWindow.h"
#include "ui/PreviewWindow.h"
#include "ui/RosterView.h"
#include "ui/StatusLabel.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

using namespace vorvel;
using namespace vorvel::test;

namespace {

// SetUp skips every test when CUPS has no queue of this name, and the settings pair the template
// with it.
const QString kPrinter = QStringLiteral("证书打印机");

// Registered during static initialization, so the isolated CUPS user is in place before any test
// runs; the variable only forces the call.
[[maybe_unused]] const auto* const registered = ::testing::AddGlobalTestEnvironment(isolatedCupsUser());

// The program as the teacher has it, on the real office and printers; only
// her boxes, clipboard and the progress window are fakes.
struct WindowRunTest : ::testing::Test {
    // Holds the settings file the Application reads; it is deleted with the fixture.
    QTemporaryDir programFolder;
    std::shared_ptr<FakeDialogs> dialogs = std::make_shared<FakeDialogs>();
    std::shared_ptr<FakeClipboard> clipboard = std::make_shared<FakeClipboard>();
    std::unique_ptr<Application> app;
    std::unique_ptr<MainWindow> window;
    // The process id goes into every mark, so PDFs another run left in the queue never match this
    // run's records.
    QString tag = QString::number(::getpid());

    void SetUp() override
    {
        if (!hasQueue(kPrinter))
            GTEST_SKIP() << "no queue 证书打印机: run scripts/start-cups.sh first";
        const QString templatePath = certificateTemplate();
        SettingsFile settings(programFolder.path());
        settings.write(QStringLiteral("模板"), QStringLiteral("路径"), templatePath);
        // Keyed by templateKey of the same path written above, so the template and its printer
        // stay paired.
        settings.write(QStringLiteral("模板所用打印机"), templateKey(templatePath), kPrinter);
        const office::OfficeSettings office = OfficeTestRun::instance().settings();
        // Two separate CupsPrinters fill both printer slots; the office engine is the real one
        // from OfficeTestRun.
        app = std::make_unique<Application>(
            programFolder.path(),
            Backends{dialogs, clipboard, std::make_shared<FakeShell>(), std::make_shared<platform::CupsPrinters>(),
                     std::make_shared<platform::CupsPrinters>(), std::make_shared<FakeProgress>(),
                     std::make_shared<office::OfficeDocumentEngine>(office), std::make_shared<FakeWorkbookReader>()});
        window = std::make_unique<MainWindow>(*app);
        // The grid pop-up shows nothing, so it never blocks, and tests trigger its actions by
        // object name instead.
        window->setPopupHandler([](QMenu&, const QPoint&) {});
        window->show();
        window->onCreated();
        window->activateWindow();
        // Key clicks later go to QApplication::focusWidget, which needs the window active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void TearDown() override
    {
        // The window is destroyed before the Application it was built on.
        window.reset();
        app.reset();
    }

    // For example, record 3 in process 4711 gives "R3x4711".
    QString mark(int record) const { return QStringLiteral("R%1x%2").arg(record).arg(tag); }
    // Records count from 1 and model rows from 0, so record 2 is row 1.
    QModelIndex cell(int record, int column) const { return window->grid()->model()->index(record - 1, column); }
    void click(int record, int column, Qt::KeyboardModifiers modifiers = {})
    {
        RosterView* grid = window->grid();
        // Clicks the centre of the cell's rect in viewport coordinates; Ctrl adds the row to the
        // selection instead of replacing it.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, grid->visualRect(cell(record, column)).center());
    }
};

TEST_F(WindowRunTest, AnEditedCellAndTwoChosenRowsArePrintedAsTheGridShowsThem)
{
    QString roster;
    // Each line is mark, name and award separated by tabs and ended by CRLF.
    for (int record = 1; record <= 4; ++record)
        roster += QStringLiteral("%1\t学生%2\t一等奖\r\n").arg(mark(record)).arg(record);
    clipboard->content = roster;
    window->findChild<QAction*>(QStringLiteral("粘贴名单"))->trigger();
    ASSERT_EQ(app->roster().recordCount(), 4);

    // She corrects record 2's first cell in the grid: type, Enter.
    const QString corrected = QStringLiteral("Fixed%1").arg(tag);
    RosterView* grid = window->grid();
    grid->setFocus();
    // The click selects the cell; typing then opens an editor there.
    click(2, 1);
    for (const QChar c : corrected) {
        QWidget* focus = QApplication::focusWidget();
        // The first key may reach the grid before any editor exists, so the target is looked up
        // per key; toLatin1 suffices because the corrected text is ASCII.
        QTest::keyClick(focus ? focus : grid, c.toLatin1());
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Lets the committed edit reach the roster before it is read.
    QCoreApplication::processEvents();
    ASSERT_EQ(app->roster().cell(2, 1), corrected);

    // Records 2 and 4 chosen, then 打印选中的 2 条 from the grid's pop-up.
    click(2, 2);
    // Ctrl keeps record 2 selected, so the selection is records 2 and 4.
    click(4, 2, Qt::ControlModifier);
    ASSERT_EQ(grid->selectedGridRows(), (QList<int>{2, 4}));
    // Builds the pop-up so its print-selected action exists to be triggered.
    window->showGridMenu({});
    // One second back, so a PDF stamped in the same second as the click still counts.
    const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
    window->findChild<QAction*>(QStringLiteral("打印选中的"))->trigger();
    EXPECT_TRUE(dialogs->messages.isEmpty()) << dialogs->messages.join(u'\n').toStdString();
    EXPECT_TRUE(window->statusLine()->text().startsWith(QStringLiteral("已发送 2 张到 证书打印机，用时")))
        << window->statusLine()->text().toStdString();

    const QStringList pdfs = pdfsSince(kPrinter, start, 2);
    QStringList texts;
    for (const QString& pdf : pdfs)
        texts.append(pdfText(pdf));
    const QString all = texts.join(u'\n');
    ASSERT_EQ(pdfs.size(), 2) << all.toStdString();
    // Record 2 is printed with its corrected first cell.
    EXPECT_EQ(texts.filter(corrected).size(), 1) << all.toStdString();
    EXPECT_EQ(texts.filter(mark(4)).size(), 1) << all.toStdString();
    // Record 2's mark must be absent too, since the correction replaced the cell that held it.
    for (int record : {1, 2, 3})
        EXPECT_FALSE(all.contains(mark(record))) << "record " << record << " was not chosen, or was corrected";
    // Setting VORVEL_KEEP_PDFS keeps the PDFs for inspection.
    for (const QString& pdf : pdfs)
        if (qEnvironmentVariableIsEmpty("VORVEL_KEEP_PDFS"))
            QFile::remove(pdf);
}

TEST_F(WindowRunTest, ThePreviewedCertificateIsPrintedByItsOwnButton)
{
    clipboard->content = QStringLiteral("%1\t学生1\t一等奖\r\n%2\t学生2\t二等奖\r\n").arg(mark(1), mark(2));
    window->findChild<QAction*>(QStringLiteral("粘贴名单"))->trigger();
    // Makes record 2 alone the range, so the preview shows that record.
    app->range().setSingle(QStringLiteral("2"));
    QTest::mouseClick(window->findChild<QAbstractButton*>(QStringLiteral("按钮1")), Qt::LeftButton);
    PreviewWindow* preview = window->previewWindow();
    ASSERT_TRUE(preview->isVisible()) << dialogs->messages.join(u'\n').toStdString();
    EXPECT_EQ(window->statusLine()->text(), QStringLiteral("已预览第 2 条"));

    const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
    QTest::mouseClick(preview->findChild<QAbstractButton*>(QStringLiteral("打印这张")), Qt::LeftButton);
    EXPECT_TRUE(dialogs->messages.isEmpty()) << dialogs->messages.join(u'\n').toStdString();
    const QStringList pdfs = pdfsSince(kPrinter, start, 1);
    ASSERT_EQ(pdfs.size(), 1);
    const QString text = pdfText(pdfs.front());
    EXPECT_TRUE(text.contains(mark(2))) << text.toStdString();
    // The preview's button prints only the previewed record, not the whole roster.
    EXPECT_FALSE(text.contains(mark(1)));
    EXPECT_TRUE(window->statusLine()->text().startsWith(QStringLiteral("已发送 1 张到 证书打印机")));
    for (const QString& pdf : pdfs)
        if (qEnvironmentVariableIsEmpty("VORVEL_KEEP_PDFS"))
            QFile::remove(pdf);
}

}  // namespace
