// An export of 200 records to PDF files, as 导出PDF... and `vorvel export` do
// it: the real commands, lanes and offices (one per core unless
// VORVEL_BENCH_OFFICES says otherwise), with and without the merged PDF,
// and a run with photos on the certificates. The copies drawn together in
// batches and drawn one by one are timed in the same run, round for round
// in turn, so that their ratio holds however busy the machine is. Prints
// "name: value" lines.

#include "BenchOffices.h"
#include "backends/pdf/QpdfJoiner.h"
#include "fakes/FakePrinters.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <unistd.h>

using namespace vorvel;
using bench::median;
using bench::print;

namespace {

constexpr int kRecords = 200;
constexpr int kPhotoRecords = 100;
constexpr int kRounds = 3;
// Batched and one by one in turn: the machine's speed drifts from one round
// to the next by more than a third, so the ratio's median takes five pairs.
constexpr int kPairs = 5;

struct StepTimesByWay {
    bench::StepTimes batched, unbatched;
};

QList<int> firstRows(int count)
{
    QList<int> rows;
    for (int row = 1; row <= count; ++row)
        rows.append(row);
    return rows;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir work;
    if (!work.isValid())
        return 1;
    const QString dir = work.path();
    office::OfficeSettings officeSettings =
        office::withSharedMemoryLimit(bench::benchOffice("bench-export", dir), bench::benchOfficeCount());
    // VORVEL_BENCH_RESTART_MB: the memory past which each office is restarted.
    if (const int limitMb = qEnvironmentVariableIntValue("VORVEL_BENCH_RESTART_MB"); limitMb > 0)
        officeSettings.restartAboveBytes = qint64(limitMb) * 1024 * 1024;
    const QString templatePath = bench::makeTemplate(dir, officeSettings);
    if (templatePath.isEmpty())
        return 1;
    const QString programFolder = bench::makeProgramFolder(dir);
    test::FakePrinters printers;  // an export needs none
    bench::BenchCommands run(programFolder, printers, printers, officeSettings);
    SettingsFile& settings = run.settings;
    test::FakeDialogs& dialogs = run.dialogs;
    bench::BenchOffices& offices = run.offices;
    PrintCommands& commands = run.commands;
    settings.write(QStringLiteral("模板"), QStringLiteral("路径"), templatePath);
    run.binding.loadTemplateBinding();
    platform::QpdfJoiner joiner;
    commands.setPdfJoiner(&joiner);
    bench::fillRoster(run.roster, kRecords);

    int round = 0;
    // One export into a fresh folder; its seconds, or a negative number when
    // a record did not go through.
    const auto exportRun = [&](int records, bool merged) {
        const QString out = dir + QStringLiteral("/out%1").arg(++round);
        QElapsedTimer timer;
        timer.start();
        const Refusable<RunOutcome> outcome =
            commands.batchExport(firstRows(records), {out, merged ? out + QStringLiteral("/全部.pdf") : QString()});
        const double seconds = timer.nsecsElapsed() / 1e9;
        if (!outcome || !outcome->allDone() || QDir(out).entryList(QDir::Files).size() != records + (merged ? 1 : 0)) {
            std::fprintf(stderr, "the export did not go through: %s\n", qPrintable(dialogs.messages.join(u'\n')));
            return -1.0;
        }
        dialogs.messages.clear();
        // Memory over the run, round by round, on standard error.
        QStringList memory;
        for (const double size : offices.residentMb())
            memory.append(QString::number(size, 'f', 0));
        std::fprintf(stderr, "round %d: %d records%s, %.1f records/s, offices %s MB, program %.0f MB\n", round, records,
                     merged ? " and the merged PDF" : "", records / seconds, qPrintable(memory.join(u'/')),
                     bench::residentMb(::getpid()));
        // The last round's PDFs stay for the join figure below.
        return seconds;
    };

    // VORVEL_BENCH_BATCH: records per batch to try instead of the program's.
    const int perBatch = qEnvironmentVariableIntValue("VORVEL_BENCH_BATCH") > 0
                             ? qEnvironmentVariableIntValue("VORVEL_BENCH_BATCH")
                             : RecordRunner::kRecordsPerBatch;
    // Starts the offices, loads the template and joins its copies in each,
    // so the figures are for running offices; the memory figures start
    // after it.
    commands.setRecordsPerBatch(perBatch);
    commands.setBatchesFrom(0);
    if (exportRun(kRecords, false) < 0)
        return 1;
    const QList<double> officeStart = offices.residentMb();
    const double programStart = bench::residentMb(::getpid());
    offices.resetTimes();
    // Batched and one by one in turn: each round's records/s and the
    // offices' CPU ms per record.
    QList<double> batched, unbatched, ratios, batchedCpu, unbatchedCpu;
    StepTimesByWay times;
    qint64 splitNs = 0;
    for (int i = 0; i < kPairs; ++i) {
        for (const bool together : {true, false}) {
            commands.setRecordsPerBatch(together ? perBatch : 1);
            // As asked, whatever the number of offices.
            commands.setBatchesFrom(0);
            const double cpuBefore = offices.cpuMs();
            offices.resetTimes();
            const double seconds = exportRun(kRecords, false);
            if (seconds < 0)
                return 1;
            (together ? batched : unbatched).append(kRecords / seconds);
            (together ? batchedCpu : unbatchedCpu).append((offices.cpuMs() - cpuBefore) / kRecords);
            (together ? times.batched : times.unbatched) += offices.times();
            splitNs += offices.splitter.ns();
        }
        ratios.append(batched.back() / unbatched.back());
    }
    commands.setRecordsPerBatch(perBatch);
    QList<double> merged;
    for (int i = 0; i < kRounds; ++i) {
        const double seconds = exportRun(kRecords, true);
        if (seconds < 0)
            return 1;
        merged.append(kRecords / seconds);
    }
    // Joining the last round's 200 PDFs on its own.
    QList<double> joins;
    QStringList pdfs;
    for (int row = 1; row <= kRecords; ++row)
        pdfs.append(dir + QStringLiteral("/out%1/学生%2.pdf").arg(round).arg(row));
    for (int i = 0; i < kRounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!joiner.join(pdfs, dir + QStringLiteral("/joined.pdf")))
            return 1;
        joins.append(timer.nsecsElapsed() / 1e9);
    }

    print("offices", offices.all().size());
    print("records_per_batch", perBatch);
    print("export_records_per_s", median(batched));
    print("export_unbatched_records_per_s", median(unbatched));
    print("batch_speedup", median(ratios));
    print("office_cpu_ms", median(batchedCpu));
    print("office_cpu_unbatched_ms", median(unbatchedCpu));
    print("export_merged_records_per_s", median(merged));
    print("join_200_s", median(joins));
    int joinedDocuments = 0;
    for (bench::TimedOffice* office : offices.all())
        joinedDocuments += office->office().diagnostics().joinedDocuments;
    print("joined_documents_built", joinedDocuments);
    // The steps of the batched way; drawing is what batches change.
    bench::printSteps(times.batched, kRecords * kPairs);
    // The program's own work of batches: cutting each into the records' PDFs.
    print("split_ms", splitNs * 1e-6 / (kRecords * kPairs));
    print("pdf_unbatched_ms", times.unbatched.pdfNs * 1e-6 / (kRecords * kPairs));
    offices.printMemory(officeStart);
    print("program_rss_start_mb", programStart);
    print("program_rss_end_mb", bench::residentMb(::getpid()));

    // Photos on the certificates: a document that got a photo is loaded
    // afresh for the next record.
    const QString photos = programFolder + QStringLiteral("/照片");
    QDir().mkpath(photos);
    QProcess::execute(QStringLiteral("/usr/bin/convert"),
                      {QStringLiteral("-size"), QStringLiteral("300x400"), QStringLiteral("gradient:red-blue"),
                       photos + QStringLiteral("/photo.jpg")});
    for (int row = 1; row <= kPhotoRecords; ++row)
        QFile::copy(photos + QStringLiteral("/photo.jpg"), photos + QStringLiteral("/学生%1.jpg").arg(row));
    settings.write(QStringLiteral("照片设置"), QStringLiteral("添加照片"), QStringLiteral("真"));
    settings.write(QStringLiteral("照片设置"), QStringLiteral("打印时也添加照片"), QStringLiteral("真"));
    settings.write(QStringLiteral("照片设置"), QStringLiteral("命名规则"), QStringLiteral("2"));
    settings.write(QStringLiteral("照片设置"), QStringLiteral("使用的图形代码"), QStringLiteral("9"));
    offices.resetTimes();
    const double photoSeconds = exportRun(kPhotoRecords, false);
    if (photoSeconds < 0)
        return 1;
    print("export_photo_records_per_s", kPhotoRecords / photoSeconds);
    print("photo_open_ms", offices.times().openNs * 1e-6 / kPhotoRecords);
    print("photo_close_ms", offices.times().closeNs * 1e-6 / kPhotoRecords);
    return 0;
}
