// Imports a 5,000-row × 10-column .xls roster through the command the button
// runs, once with the office started by the import (cold) and once with it
// already running (warm), and reads cells one by one for comparison. Prints
// "name: value" lines; import times are the median of several runs.
#include "BenchSupport.h"
#include "app/TimerTicker.h"
#include "backends/office/connection/OfficeProcess.h"
#include "backends/office/workbooks/OfficeWorkbookReader.h"
#include "core/platform/CellAddress.h"
#include "core/roster/ExcelRosterImporter.h"
#include "core/roster/PrintRange.h"
#include "core/roster/RosterGrid.h"
#include "core/roster/RosterModel.h"
#include "core/settings/SettingsFile.h"
#include "core/worker/OfficeThread.h"
#include "fakes/FakeClipboard.h"
#include "fakes/FakeDialogs.h"
#include "fakes/FakeProgress.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

using namespace vorvel;
using bench::median;
using bench::print;

namespace {

// Counts data rows only: the workbook also gets a header row, so it holds 5,001 rows, while an
// import must leave exactly kRecords records in the model.
constexpr int kRecords = 5000;
// Matches the ten names of the header; a correct import leaves kColumns + 1 columns in the model.
constexpr int kColumns = 10;
// Odd run counts let median() pick a true middle: values.at(size / 2) is index 1 of 3 here and
// index 2 of 5 below.
constexpr int kColdRuns = 3;
constexpr int kWarmRuns = 5;
// Read in row order over the ten columns, so 500 reads cover rows 1 to 50.
constexpr int kCellReads = 500;

// Texts, numbers, dates and percentages, as rosters hold them.
QString rosterCsv()
{
    QString text = QStringLiteral("班级,姓名,学号,日期,成绩,比例,活动名,组别,项目,名次\n");
    for (int r = 0; r < kRecords; ++r) {
        // Worked for r = 13: "2班,学生13,20260013,2026-09-14,69.1,13%,运动会,男子组,一百米,第6名". Days run 01
        // to 28, so every date exists in September, and scores run from 60 to 99.9.
        text += QStringLiteral("%1班,学生%2,%3,2026-09-%4,%5,%6%,运动会,男子组,一百米,第%7名\n")
                    .arg(r % 12 + 1)
                    .arg(r)
                    .arg(20260000 + r)
                    .arg(r % 28 + 1, 2, 10, QLatin1Char('0'))
                    .arg(60 + (r * 7) % 400 / 10.0)
                    .arg(r % 100)
                    .arg(r % 8 + 1);
    }
    return text;
}

// Writes the CSV, then has a soffice of its own, with a separate convert profile, turn it into
// 名册.xls next to it; false on any failed step.
bool makeWorkbook(const QString& dir, const office::OfficeSettings& settings)
{
    QFile source(dir + QStringLiteral("/名册.csv"));
    if (!source.open(QIODevice::WriteOnly) || source.write(rosterCsv().toUtf8()) < 0)
        return false;
    source.close();
    QProcess soffice;
    soffice.setProcessChannelMode(QProcess::MergedChannels);
    soffice.start(settings.sofficePath(),
                  {QStringLiteral("--headless"),
                   QStringLiteral("-env:UserInstallation=") +
                       QUrl::fromLocalFile(dir + QStringLiteral("/convert-profile")).toString(QUrl::FullyEncoded),
                   QStringLiteral("--infilter=Text - txt - csv (StarCalc):44,34,76,1,,0,false,true"),
                   QStringLiteral("--convert-to"), QStringLiteral("xls"), QStringLiteral("--outdir"), dir, source.fileName()});
    // Success needs the .xls to exist as well as a zero exit code; a conversion still running
    // after 300,000 ms (five minutes) counts as a failure.
    return soffice.waitForFinished(300000) && soffice.exitCode() == 0 && QFile::exists(dir + QStringLiteral("/名册.xls"));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir work;
    if (!work.isValid())
        return 1;
    const QString dir = work.path();
    const office::OfficeSettings settings = bench::benchOffice("bench-import", dir);
    if (!makeWorkbook(dir, settings)) {
        std::fprintf(stderr, "cannot make the workbook\n");
        return 1;
    }
    const QString path = dir + QStringLiteral("/名册.xls");

    SettingsFile programSettings(dir);
    test::FakeClipboard clipboard;
    test::FakeDialogs dialogs;
    PrintRange range;
    RosterModel model;
    TimerTicker saveTicker;
    RosterGrid grid(model, programSettings, clipboard, dialogs, range, saveTicker);
    office::OfficeWorkbookReader reader(settings);
    test::FakeProgress progress;
    OfficeThread office;
    // The importer reads the workbook through the reader on the office thread and fills the model
    // through the grid; the fake dialogs answer its file question from fileAnswers.
    ExcelRosterImporter importer(model, grid, reader, dialogs, progress, office);

    // The first start builds the profile; the figures are for starts on it.
    if (const Result<> started = reader.start(); !started) {
        std::fprintf(stderr, "%s\n", qPrintable(started.error().reason));
        return 1;
    }
    // Ends the office that built the profile, so the first cold import has to start one itself.
    reader.abort();

    int failed = 0;
    // Each run starts from a model with one empty row and queues the path as the dialog's answer;
    // a run with a message or the wrong shape is counted as failed, but its time still enters the
    // median.
    const auto importOnce = [&] {
        model.deleteAllRows();
        model.appendRow();
        dialogs.fileAnswers.push_back(path);
        QElapsedTimer timer;
        timer.start();
        importer.importRoster();
        const double seconds = timer.nsecsElapsed() / 1e9;
        if (!dialogs.messages.isEmpty() || model.recordCount() != kRecords || model.columnCount() != kColumns + 1) {
            std::fprintf(stderr, "import went wrong: %d records, %d columns %s\n", model.recordCount(), model.columnCount(),
                         qPrintable(dialogs.messages.join(u'\n')));
            dialogs.messages.clear();
            ++failed;
        }
        return seconds;
    };

    QList<double> cold;
    for (int i = 0; i < kColdRuns; ++i) {
        // An office still found on the bench's pipe is left from the previous import; ending it
        // makes each of these runs start the office afresh.
        if (office::process::findOffice(settings.pipeName) != 0)
            reader.abort();
        cold.push_back(importOnce());
    }
    print("import_5k_cold_s", median(cold));

    // Nothing ends the office between these runs, so the one left by the last cold import serves
    // all of them.
    QList<double> warm;
    for (int i = 0; i < kWarmRuns; ++i)
        warm.push_back(importOnce());
    print("import_5k_warm_s", median(warm));

    // The same office, cell by cell: what reading without the bulk path costs.
    if (reader.start() && reader.openWorkbook(path) && reader.selectWorksheet(1)) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kCellReads; ++i) {
            // The first argument cycles over columns 1 to 10 and the second steps a row every ten
            // reads: i = 0 gives (1, 1), i = 10 gives (1, 2), i = 499 gives (10, 50).
            if (!reader.readCell(cellAddress(i % kColumns + 1, i / kColumns + 1)))
                ++failed;
        }
        const double perCell = timer.nsecsElapsed() / 1e6 / kCellReads;
        print("read_cell_ms", perCell);
        // Scales the per-cell cost to every cell, header included: at 2 ms a cell, 2 × 5,001 × 10
        // / 1000 ≈ 100 s.
        print("import_5k_cell_by_cell_estimate_s", perCell * (kRecords + 1) * kColumns / 1000);
        reader.closeWorkbook();
    } else {
        ++failed;
    }
    // Runs whether or not the cell reads went through, so no office outlives the bench.
    reader.abort();
    if (failed)
        std::fprintf(stderr, "%d runs failed\n", failed);
    return failed ? 1 : 0;
}
