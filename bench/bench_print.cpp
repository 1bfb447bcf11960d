// A print run of 200 records to the PDF printer 证书打印机, as 打印指定 does it:
// the real merge and commands, the real office and CUPS; only the operator's
// boxes are answered by the bench. Prints "name: value" lines.

#include "BenchSupport.h"
#include "core/printing/PrintRange.h"
#include "fakes/FakeDialogs.h"
#include "fakes/FakeProgress.h"
#include "fakes/FakeShell.h"
#include "backends/cups/CupsPrinters.h"
#include "backends/office/OfficeDocumentEngine.h"
#include "core/printing/PrintCommands.h"
#include "core/printing/PrintJobQueue.h"
#include "core/printing/RecordMerger.h"
#include "core/roster/RosterModel.h"
#include "core/roster/RosterText.h"
#include "core/settings/SettingsFile.h"
#include "core/word/TemplateBinding.h"
#include "core/word/WordSession.h"
#include "core/worker/OfficeThread.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <csignal>
#include <QUrl>
#include <cstdio>
#include <pwd.h>
#include <unistd.h>

using namespace vorvel;
using bench::median;
using bench::print;

namespace {

constexpr int kRecords = 200;
// VORVEL_BENCH_PRINTER names another PDF printer to print on.
QString benchPrinter()
{
    const QString chosen = qEnvironmentVariable("VORVEL_BENCH_PRINTER");
    return chosen.isEmpty() ? QStringLiteral("证书打印机") : chosen;
}

double residentMb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// CPU time a process has used, user and system, in milliseconds: unlike the
// wall clock it hardly depends on what else the machine runs.
double cpuMs(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // Fields 14 and 15 of the line are the 12th and 13th after the name.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? (fields.at(11).toDouble() + fields.at(12).toDouble()) * 1000.0 / ::sysconf(_SC_CLK_TCK) : 0;
}

// Times every call the merge makes into the office, by operation.
class TimedEngine : public platform::DocumentEngine {
public:
    explicit TimedEngine(platform::DocumentEngine& inner) : m_inner(inner) {}

    qint64 openNs = 0, replaceNs = 0, saveNs = 0, printNs = 0, connectNs = 0, closeNs = 0, otherNs = 0;
    qint64 total() const { return openNs + replaceNs + saveNs + printNs + connectNs + closeNs + otherNs; }

    bool connect() override { return timed(connectNs, [&] { return m_inner.connect(); }); }
    platform::DocumentRef openDocument(const QString& path) override
    {
        return timed(openNs, [&] { return m_inner.openDocument(path); });
    }
    bool activateDocument(platform::DocumentRef document) override
    {
        return timed(openNs, [&] { return m_inner.activateDocument(document); });
    }
    std::optional<bool> replaceText(platform::DocumentRef document, const QString& find, const QString& replacement) override
    {
        return timed(replaceNs, [&] { return m_inner.replaceText(document, find, replacement); });
    }
    std::optional<QString> readText(platform::DocumentRef document) override
    {
        return timed(otherNs, [&] { return m_inner.readText(document); });
    }
    bool saveActiveDocument() override { return timed(saveNs, [&] { return m_inner.saveActiveDocument(); }); }
    bool exportPdf(const QString& pdf) override { return timed(printNs, [&] { return m_inner.exportPdf(pdf); }); }
    bool closeDocument(platform::DocumentRef document) override
    {
        return timed(closeNs, [&] { return m_inner.closeDocument(document); });
    }
    bool addPictureShape(const platform::PictureShape& shape) override
    {
        return timed(otherNs, [&] { return m_inner.addPictureShape(shape); });
    }
    bool renderFirstPage(const QString& png, int width) override
    {
        return timed(otherNs, [&] { return m_inner.renderFirstPage(png, width); });
    }
    QStringList documentFontNames(platform::DocumentRef document) override
    {
        return timed(otherNs, [&] { return m_inner.documentFontNames(document); });
    }
    QString lastError() const override { return m_inner.lastError(); }
    void abort() override { m_inner.abort(); }

    // The longest single call apart from connect, against the watchdog's limit.
    qint64 maxCallNs = 0;
    QString takeNotice() override { return m_inner.takeNotice(); }

private:
    template <typename Call>
    auto timed(qint64& sum, Call call) -> decltype(call())
    {
        QElapsedTimer timer;
        timer.start();
        auto result = call();
        const qint64 ns = timer.nsecsElapsed();
        sum += ns;
        if (&sum != &connectNs)
            maxCallNs = std::max(maxCallNs, ns);
        return result;
    }
    platform::DocumentEngine& m_inner;
};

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
        if (index == m_at && m_office.officePid() > 0) {
            ::kill(pid_t(m_office.officePid()), SIGSTOP);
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

// Set in 宋体 as real certificates are: the office prints it in the Song face
// its typeface map gives. VORVEL_BENCH_FONT names another font to compare.
QString certificateFodt()
{
    const QString chosen = qEnvironmentVariable("VORVEL_BENCH_FONT");
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:font-face-decls><style:font-face style:name="F" svg:font-family="&apos;%1&apos;"/></office:font-face-decls>
 <office:styles>
  <style:default-style style:family="paragraph"><style:text-properties style:font-name="F" style:font-name-asian="F"/></style:default-style>
 </office:styles>
 <office:body><office:text>
  <text:h>荣誉证书</text:h>
  <text:p>|2| 同学（|1|）：</text:p>
  <text:p>在 |3| 学年 |4| 学期 |5| |6| |7| 中荣获 |8|，特发此证，以资鼓励。</text:p>
 </office:text></office:body>
</office:document>
)").arg(chosen.isEmpty() ? QStringLiteral("宋体") : chosen.toHtmlEscaped());
}

bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    return process.waitForFinished(300000) && process.exitCode() == 0;
}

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

    const office::OfficeSettings officeSettings = bench::benchOffice("bench-print", dir);

    QFile source(dir + QStringLiteral("/证书.fodt"));
    if (!source.open(QIODevice::WriteOnly) || source.write(certificateFodt().toUtf8()) < 0)
        return 1;
    source.close();
    const QString convertProfile = QUrl::fromLocalFile(dir + QStringLiteral("/convert-profile")).toString(QUrl::FullyEncoded);
    if (!run(officeSettings.sofficePath(), {QStringLiteral("--headless"), QStringLiteral("-env:UserInstallation=") + convertProfile,
                                            QStringLiteral("--convert-to"), QStringLiteral("doc"), QStringLiteral("--outdir"), dir,
                                            source.fileName()})) {
        std::fprintf(stderr, "cannot make the template\n");
        return 1;
    }

    const QString programFolder = dir + QStringLiteral("/program");
    QDir().mkpath(programFolder);
    SettingsFile settings(programFolder);
    test::FakeDialogs dialogs;
    test::FakeShell shell;
    test::FakeProgress progress;
    platform::CupsPrinters printers;
    platform::CupsPrinters queuePrinters;
    PrintJobQueue printJobs(queuePrinters);
    office::OfficeDocumentEngine office(officeSettings);
    TimedEngine engine(office);
    WordSession session(engine);
    OfficeThread officeThread;
    TemplateBinding binding(settings, printers, dialogs, shell);
    RosterModel roster;
    PrintRange range;
    RecordMerger merger(settings, session, [&binding] { return binding.templatePath(); });
    PrintCommands commands({roster, range, binding, merger, settings, dialogs, progress, officeThread, printJobs});

    settings.write(QStringLiteral("模板"), QStringLiteral("路径"), dir + QStringLiteral("/证书.doc"));
    binding.readStartupDefaultPrinter();
    binding.loadTemplateBinding();
    binding.rememberPrinter(binding.printerList().indexOf(kPrinter));
    QString text;
    for (int r = 1; r <= kRecords; ++r)
        text += QStringLiteral("三年级%1班\t学生%2\t2025-2026\t一\t运动会\t男子组\t一百米\t第%3名\r\n").arg(r % 7).arg(r).arg(r % 8 + 1);
    appendRosterRows(roster, text);

    // Start the office and print one record first, so the figures are for a
    // running office and the start figures are taken after one record.
    range.setSingle(QStringLiteral("1"));
    commands.printRange();
    const double officeStart = residentMb(office.officePid());
    const double programStart = residentMb(::getpid());
    const double coldConnectMs = engine.connectNs / 1e6;
    const double officeCpuStart = cpuMs(office.officePid());
    engine.openNs = engine.replaceNs = engine.saveNs = engine.printNs = engine.connectNs = engine.closeNs = engine.otherNs = 0;

    const QDateTime started = QDateTime::currentDateTime();
    range.setFirstText(QStringLiteral("1"));
    range.setLastText(QString::number(kRecords));
    QElapsedTimer timer;
    timer.start();
    commands.printRange();
    const qint64 runNs = timer.nsecsElapsed();
    const double officeCpu = cpuMs(office.officePid()) - officeCpuStart;
    if (!dialogs.messages.isEmpty()) {
        std::fprintf(stderr, "the run told: %s\n", qPrintable(dialogs.messages.join(u'\n')));
        return 1;
    }

    const double perRecordMs = 1e-6 / kRecords;
    print("print_records_per_s", kRecords / (runNs / 1e9));
    print("copy_ms", (runNs - engine.total()) * perRecordMs);
    print("open_ms", engine.openNs * perRecordMs);
    print("replace_ms", engine.replaceNs * perRecordMs);
    print("save_ms", engine.saveNs * perRecordMs);
    print("print_ms", engine.printNs * perRecordMs);
    print("connect_ms", engine.connectNs * perRecordMs);
    print("close_ms", engine.closeNs * perRecordMs);
    // Against the watchdog's limits: the office's start, and the longest
    // single call of any record (the first one's cold load included).
    print("cold_connect_ms", coldConnectMs);
    print("max_call_ms", engine.maxCallNs / 1e6);
    print("office_cpu_ms", officeCpu / kRecords);
    print("office_rss_start_mb", officeStart);
    print("office_rss_end_mb", residentMb(office.officePid()));
    print("program_rss_start_mb", programStart);
    print("program_rss_end_mb", residentMb(::getpid()));

    // Let cups-pdf finish, count what it wrote, and clear it away.
    const QString pdfFolder = QString::fromLocal8Bit(::getpwuid(::getuid())->pw_dir) + QStringLiteral("/PDF");
    QStringList pdfs;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 600000) {
        pdfs.clear();
        for (const QFileInfo& file : QDir(pdfFolder).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
            if (file.lastModified() >= started.addSecs(-1) && file.size() > 0)
                pdfs.append(file.filePath());
        if (pdfs.size() >= kRecords)
            break;
        QThread::msleep(500);
    }
    print("pdfs_written", pdfs.size());
    print("pdfs_done_s", started.msecsTo(QDateTime::currentDateTime()) / 1000.0);
    for (const QString& pdf : pdfs)
        QFile::remove(pdf);

    // 停止 while the office hangs: it is stopped (SIGSTOP) as record 2 of a
    // run starts, and 停止 is pressed half a second later.
    officeThread.watchdog().setEndOffice([&] { engine.abort(); });
    HangAndStopProgress stopping(office, 2, 500);
    PrintCommands stoppedCommands({roster, range, binding, merger, settings, dialogs, stopping, officeThread, printJobs});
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
    officeThread.run([&] { office.terminateOffice(); });
    return pdfs.size() >= kRecords ? 0 : 1;
}
