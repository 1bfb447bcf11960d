// Paste, fit and reload of a 10,000-record roster, and start-up with it as
// the last snapshot. Prints each figure as "name: value" (seconds, best of 3).
#include "app/Application.h"
#include "app/TimerTicker.h"
#include "core/roster/PrintRange.h"
#include "core/roster/RosterGrid.h"
#include "core/roster/RosterModel.h"
#include "core/settings/SettingsFile.h"
#include "fakes/FakeClipboard.h"
#include "fakes/FakeDialogs.h"
#include "fakes/FakeDocumentEngine.h"
#include "fakes/FakePrinters.h"
#include "fakes/FakeProgress.h"
#include "fakes/FakeShell.h"
#include "fakes/FakeWorkbookReader.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

using namespace vorvel;

namespace {

// Builds tab-separated rows with no header row. Column 2 holds a name unique to each record, such
// as 学生1. Every other column holds 第c项内容(r % 97), so row 98, column 3 gives 第3项内容1, the same text
// as row 1.
QString rosterText(int records, int columns)
{
    QString text;
    for (int r = 1; r <= records; ++r) {
        for (int c = 1; c <= columns; ++c) {
            // A tab goes before every column but the first, so each row holds columns - 1 tabs.
            if (c > 1)
                text += u'\t';
            text += (c == 2) ? QStringLiteral("学生%1").arg(r) : QStringLiteral("第%1项内容%2").arg(c).arg(r % 97);
        }
        // CRLF ends every row, the last one included.
        text += QStringLiteral("\r\n");
    }
    return text;
}

// A figure of a run that lost records would measure nothing.
void expectRecords(int records)
{
    // A short count ends the whole process with status 1, so a bad run never yields a figure.
    if (records != 10000) {
        std::fprintf(stderr, "expected 10000 records, got %d\n", records);
        std::exit(1);
    }
}

double bestOf3(const std::function<void()>& run)
{
    // Starting at 1e9 seconds makes the first run the best so far.
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        best = std::min(best, timer.nsecsElapsed() / 1e9);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv)
{
    // With neither a platform nor a display set, offscreen lets the QApplication and the window be
    // built headless.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    auto clipboard = std::make_shared<test::FakeClipboard>();
    auto dialogs = std::make_shared<test::FakeDialogs>();
    SettingsFile settings(folder.path());
    // 10,000 records of 10 columns, kept on one clipboard that all three paste runs read.
    clipboard->content = rosterText(10000, 10);

    // Each run builds its own model, range and grid, so no run begins with the records of an
    // earlier one. Only the settings folder is shared between runs.
    const double paste = bestOf3([&] {
        RosterModel model;
        PrintRange range;
        TimerTicker saveTicker;
        RosterGrid grid(model, settings, *clipboard, *dialogs, range, saveTicker);
        grid.writeDefaultHeader();
        grid.pasteFromClipboard();
        expectRecords(model.recordCount());
    });

    // Has to run after the paste runs: a fresh model can reach 10,000 records only through what
    // they left in the shared folder.
    const double reload = bestOf3([&] {
        RosterModel model;
        PrintRange range;
        TimerTicker saveTicker;
        RosterGrid grid(model, settings, *clipboard, *dialogs, range, saveTicker);
        grid.writeDefaultHeader();
        grid.reloadLast();
        expectRecords(model.recordCount());
    });

    // Times the application's construction on the same folder with fake back ends, plus showing
    // the window, onCreated and one pass of the event loop.
    const double startup = bestOf3([&] {
        Application application(
            folder.path(),
            Backends{dialogs, clipboard, std::make_shared<test::FakeShell>(), std::make_shared<test::FakePrinters>(),
                     std::make_shared<test::FakePrinters>(), std::make_shared<test::FakeProgress>(),
                     std::make_shared<test::FakeDocumentEngine>(), std::make_shared<test::FakeWorkbookReader>()});
        MainWindow window(application);
        window.show();
        window.onCreated();
        // Handles events queued by show and onCreated before the records are counted.
        QApplication::processEvents();
        expectRecords(application.roster().recordCount());
    });

    std::printf("paste_fit_10k_s: %.3f\n", paste);
    std::printf("reload_10k_s: %.3f\n", reload);
    std::printf("startup_10k_s: %.3f\n", startup);
    return 0;
}
