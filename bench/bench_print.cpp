// A print run of 200 records to the PDF printer 证书打印机, as 打印指定 does it:
// the real merge, commands and lanes (one office per core unless
// VORVEL_BENCH_OFFICES says otherwise), the real offices and CUPS; only the
// operator's boxes are answered by the bench. Prints "name: value" lines.

#include "BenchOffices.h"
#include "backends/cups/CupsPrinters.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <pwd.h>
#include <unistd.h>

using namespace vorvel;
using bench::print;

namespace {

constexpr int kRecords = 200;
// VORVEL_BENCH_PRINTER names another PDF printer to print on.
QString benchPrinter()
{
    const QString chosen = qEnvironmentVariable("VORVEL_BENCH_PRINTER");
    return chosen.isEmpty() ? QStringLiteral("证书打印机") : chosen;
}

// Stops the office process (SIGSTOP) as record `at` begins and asks to stop
// `delayMs` later; measures from that request to the end of the run.
class HangAndStopProgress : public test::FakeProgress {
public:
    HangAndStopProgress(office::OfficeDocumentEngine& office, int at, int delayMs)
        : m_office(office)
        , m_at(at)
        , m_delayMs(delayMs)
    {
    }
    bool advance(int index, const QString& name) override
    {
        if (const qint64 pid = index == m_at ? m_office.diagnostics().office.pid : 0; pid > 0) {
            ::kill(pid_t(pid), SIGSTOP);
            QTimer::singleShot(m_delayMs, [this] {
                stopped = true;
                m_sinceStop.start();
            });
        }
        return FakeProgress::advance(index, name);
    }
    void finish() override
    {
        if (m_sinceStop.isValid())
            m_stopToEndMs = m_sinceStop.elapsed();
        FakeProgress::finish();
    }
    qint64 stopToEndMs() const { return m_stopToEndMs; }

private:
    office::OfficeDocumentEngine& m_office;
    int m_at;
    int m_delayMs;
    QElapsedTimer m_sinceStop;
    qint64 m_stopToEndMs = -1;
};

bool queueExists(const QString& printer)
{
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-p"), printer});
    return lpstat.waitForFinished(10000) && lpstat.exitCode() == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString kPrinter = benchPrinter();
    QTemporaryDir work;
    if (!work.isValid())
        return 1;
    const QString dir = work.path();
    if (!queueExists(kPrinter)) {
        std::fprintf(stderr, "no printer %s: run scripts/start-cups.sh first\n", qPrintable(kPrinter));
        return 1;
    }
    // The run switches the user's default printer: do it in a home of our own.
    QDir().mkpath(dir + QStringLiteral("/home/.cups"));
    qputenv("HOME", QFile::encodeName(dir + QStringLiteral("/home")));
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");

    const office::OfficeSettings officeSettings =
        office::withSharedMemoryLimit(bench::benchOffice("bench-print", dir), bench::benchOfficeCount());
    const QString templatePath = bench::makeTemplate(dir, officeSettings);
    if (templatePath.isEmpty())
        return 1;
    const QString programFolder = bench::makeProgramFolder(dir);
    platform::CupsPrinters printers;
    platform::CupsPrinters queuePrinters;
    bench::BenchCommands run(programFolder, printers, queuePrinters, officeSettings);
    SettingsFile& settings = run.settings;
    TemplateBinding& binding = run.binding;
    RosterModel& roster = run.roster;
    PrintRange& range = run.range;
    bench::BenchOffices& offices = run.offices;
    PrintCommands& commands = run.commands;
    // VORVEL_BENCH_BATCH: records per batch to try instead of the program's
    // (1 draws each certificate alone), whatever the number of offices.
    commands.setBatchesFrom(0);
    if (const int perBatch = qEnvironmentVariableIntValue("VORVEL_BENCH_BATCH"); perBatch > 0)
        commands.setRecordsPerBatch(perBatch);

    settings.write(QStringLiteral("模板"), QStringLiteral("路径"), templatePath);
    binding.readStartupDefaultPrinter();
    binding.loadTemplateBinding();
    binding.rememberPrinter(binding.printerList().indexOf(kPrinter));
    bench::fillRoster(roster, kRecords);

    // Start the offices and load the template in each first, so the figures
    // are for running offices and the memory figures start after it.
    const int warmUp = OfficeLanes::kRecordsPerOffice * int(offices.lanes.maxLanes());
    const QDateTime warmStarted = QDateTime::currentDateTime();
    range.setFirstText(QStringLiteral("1"));
    range.setLastText(QString::number(warmUp));
    commands.printRange();
    range.setLastText(QString::number(kRecords));
    const QList<double> officeStart = offices.residentMb();
    const double programStart = bench::residentMb(::getpid());
    // Against the watchdog's limits: the offices' starts, the longest call.
    const double coldConnectMs = offices.times().connectNs / 1e6 / double(offices.all().size());
    const double officeCpuStart = offices.cpuMs();
    offices.resetTimes();

    const QDateTime started = QDateTime::currentDateTime();
    QElapsedTimer timer;
    timer.start();
    commands.printRange();
    const qint64 runNs = timer.nsecsElapsed();
    const double officeCpu = offices.cpuMs() - officeCpuStart;
    if (!run.dialogs.messages.isEmpty()) {
        std::fprintf(stderr, "the run told: %s\n", qPrintable(run.dialogs.messages.join(u'\n')));
        return 1;
    }

    print("offices", offices.all().size());
    print("print_records_per_s", kRecords / (runNs / 1e9));
    // With one office, what the program itself spends per record.
    if (offices.all().size() == 1)
        print("copy_ms", (runNs - offices.times().total()) * 1e-6 / kRecords);
    bench::printSteps(offices.times(), kRecords, "print_ms");
    print("cold_connect_ms", coldConnectMs);
    print("max_call_ms", offices.maxCallNs() / 1e6);
    print("office_cpu_ms", officeCpu / kRecords);
    offices.printMemory(officeStart);
    print("program_rss_start_mb", programStart);
    print("program_rss_end_mb", bench::residentMb(::getpid()));

    // Let cups-pdf finish the warm-up's jobs and the run's, count what it
    // wrote, and clear it away.
    const QString pdfFolder = QString::fromLocal8Bit(::getpwuid(::getuid())->pw_dir) + QStringLiteral("/PDF");
    QStringList pdfs;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 600000) {
        pdfs.clear();
        for (const QFileInfo& file : QDir(pdfFolder).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
            if (file.lastModified() >= warmStarted.addSecs(-1) && file.size() > 0)
                pdfs.append(file.filePath());
        if (pdfs.size() >= warmUp + kRecords)
            break;
        QThread::msleep(500);
    }
    print("pdfs_written", pdfs.size() - warmUp);
    print("pdfs_done_s", started.msecsTo(QDateTime::currentDateTime()) / 1000.0);
    for (const QString& pdf : pdfs)
        QFile::remove(pdf);

    // 停止 while the office hangs: it is stopped (SIGSTOP) as record 2 of a
    // run of one office starts, and 停止 is pressed half a second later.
    HangAndStopProgress stopping(offices.firstOffice.office(), 2, 500);
    PrintCommands stoppedCommands(
        {roster, range, binding, offices.jobs, offices.producer, settings, run.dialogs, stopping, offices.thread, run.printJobs});
    const QDateTime stopRun = QDateTime::currentDateTime().addSecs(-1);
    range.setFirstText(QStringLiteral("1"));
    range.setLastText(QStringLiteral("5"));
    stoppedCommands.printRange();
    print("stop_hung_office_ms", double(stopping.stopToEndMs()));
    // The one record printed before the stop.
    QThread::msleep(2000);
    for (const QFileInfo& file : QDir(pdfFolder).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
        if (file.lastModified() >= stopRun)
            QFile::remove(file.filePath());
    return pdfs.size() >= warmUp + kRecords ? 0 : 1;
}
