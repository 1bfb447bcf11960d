/*
 * Tests that imports which cannot or should not reach the office leave the roster unchanged and
 * tell why. ImportGuardTest builds every part itself and runs on real time: limits of a few
 * hundred milliseconds, a watchdog that ends the office by aborting the fake reader, a pasted
 * roster as the state to keep, and a real workbook file. Stopping is tested with a QTimer that
 * presses stop once the reader hangs and a QElapsedTimer that measures how long the import takes
 * to end after that.
 */
#include "core/printing/PrintRange.h"
#include "core/roster/ExcelRosterImporter.h"
#include "core/roster/RosterGrid.h"
#include "core/roster/RosterModel.h"
#include "core/settings/SettingsFile.h"
#include "core/worker/OfficeThread.h"
#include "fakes/FakeClipboard.h"
#include "fakes/FakeDialogs.h"
#include "fakes/FakeProgress.h"
#include "fakes/FakeWorkbookReader.h"
#include "support/RosterCells.h"
#include "support/TempProgramFolder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace vorvel;
using namespace vorvel::test;

namespace {

struct ImportGuardTest : ::testing::Test {
    TempProgramFolder folder;
    SettingsFile settings{folder.path()};
    FakeClipboard clipboard;
    FakeDialogs dialogs;
    PrintRange range;
    RosterModel model;
    // The grid writes into model and reads and writes the same settings, clipboard and dialogs the
    // importer's messages go to.
    RosterGrid grid{model, settings, clipboard, dialogs, range};
    FakeWorkbookReader reader;
    FakeProgress progress;
    OfficeThread office;
    // The importer runs its office calls on office, whose watchdog is set up in the constructor.
    ExcelRosterImporter importer{model, grid, reader, dialogs, progress, office};
    QString book;
    QList<QStringList> before;

    ImportGuardTest()
    {
        platform::OfficeTimeLimits limits;
        // Real milliseconds: a hung call is ended after 300 ms, and a stop gets 200 ms of grace,
        // checked every 20 ms.
        limits.startMs = 500;
        limits.callMs = 300;
        limits.stopGraceMs = 200;
        limits.tickMs = 20;
        office.watchdog().setLimits(limits);
        // The watchdog ends a hung office by aborting the fake reader, which counts the aborts.
        office.watchdog().setEndOffice([this] { reader.abort(); });
        grid.writeDefaultHeader();
        clipboard.content = QStringLiteral("一班\t张三\r\n二班\t李四\r\n");
        grid.pasteFromClipboard();
        // The pasted roster that every failing import must leave unchanged.
        before = rosterCells(model);
        dialogs.messages.clear();
        // A real, non-empty file, so the checks on the file before the office is reached pass.
        folder.writeBytes(QStringLiteral("名册.xls"), QByteArrayLiteral("workbook bytes"));
        book = folder.file(QStringLiteral("名册.xls"));
        reader.workbooks[book] = {{{QStringLiteral("姓名")}, {QStringLiteral("王五")}}};
    }
    void importBook()
    {
        dialogs.fileAnswers.push_back(book);
        importer.importRoster();
    }
};

}  // namespace

TEST_F(ImportGuardTest, AFileThatIsEmptyOrNoFileNeverReachesTheOffice)
{
    struct Case {
        const char* name;
        std::function<void()> spoil;
        QString reason;
    };
    const Case cases[] = {
        {"empty", [&] { folder.writeBytes(QStringLiteral("名册.xls"), {}); }, QStringLiteral("文件是空的（0 字节）")},
        {"a pipe", [&] {
             // A FIFO at the same path exists but is not a regular file.
             QFile::remove(book);
             ::mkfifo(QFile::encodeName(book).constData(), 0600);
         }, QStringLiteral("不是普通文件")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil();
        reader.calls.clear();
        dialogs.messages.clear();
        importBook();
        EXPECT_TRUE(reader.calls.isEmpty()) << reader.calls.join(u',').toStdString();
        ASSERT_EQ(dialogs.messages.size(), 1);
        const QString told = dialogs.messages.front();
        // Only the first line of failureMessage with an empty reason is compared, so the wording
        // of that line is defined in one place.
        EXPECT_TRUE(told.startsWith(ExcelRosterImporter::failureMessage(book, {}).section(u'\n', 0, 0))) << told.toStdString();
        EXPECT_TRUE(told.contains(c.reason)) << told.toStdString();
        EXPECT_EQ(rosterCells(model), before) << "the roster is kept";
    }
}

TEST_F(ImportGuardTest, AHungOfficeIsEndedAndTheRosterKept)
{
    // The 300 ms call limit, not a stop, must end this hang.
    reader.hangDuring(QStringLiteral("openWorkbook"));
    importBook();
    EXPECT_EQ(reader.aborts(), 1);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.front().contains(QStringLiteral("办公软件没有响应"))) << dialogs.messages.front().toStdString();
    EXPECT_EQ(rosterCells(model), before);

    // The next import gets a fresh office.
    dialogs.messages.clear();
    // Needs a fresh office after the abort, or this import would fail too.
    importBook();
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(model.cell(1, 1), QStringLiteral("王五"));
}

TEST_F(ImportGuardTest, StopEndsTheImportWithinASecond)
{
    reader.hangDuring(QStringLiteral("readUsedArea"));
    platform::OfficeTimeLimits limits = office.watchdog().limits();
    // A minute-long call limit, so only the stop can end the hang within the second.
    limits.callMs = 60000;
    office.watchdog().setLimits(limits);
    QElapsedTimer clock;
    auto* poll = new QTimer;
    // Runs only while importBook lets the event loop turn; on the first tick that sees the hang it
    // presses stop and starts the clock.
    QObject::connect(poll, &QTimer::timeout, [&] {
        if (!reader.hanging())
            return;
        poll->stop();
        progress.stopped = true;
        clock.start();
    });
    poll->start(5);
    importBook();
    delete poll;
    // The time from pressing stop to the end of the import, measured in real time.
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(progress.busy.size(), 1) << "the busy indicator, which has the stop button";
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("已停止导入 %1\n表格中的名册没有改变。").arg(book)});
    EXPECT_EQ(rosterCells(model), before);
}
