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
    std::optional<QString> readText(platform::DocumentRef document) override { return m_inner.readText(document); }
    QString lastError() const override { return m_inner.lastError(); }

private:
    template <typename Call>
    auto timed(qint64& sum, Call call) -> decltype(call())
    {
        QElapsedTimer timer;
        timer.start();
        auto result = call();
        sum += timer.nsecsElapsed();
        return result;
    }
    platform::DocumentEngine& m_inner;
};

QString certificateFodt()
{
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:body><office:text>
  <text:h>荣誉证书</text:h>
  <text:p>|2| 同学（|1|）：</text:p>
  <text:p>在 |3| 学年 |4| 学期 |5| |6| |7| 中荣获 |8|，特发此证，以资鼓励。</text:p>
 </office:text></office:body>
</office:document>
)");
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
    engine.openNs = engine.replaceNs = engine.saveNs = engine.printNs = engine.connectNs = engine.closeNs = engine.otherNs = 0;

    const QDateTime started = QDateTime::currentDateTime();
    range.setFirstText(QStringLiteral("1"));
    range.setLastText(QString::number(kRecords));
    QElapsedTimer timer;
    timer.start();
    commands.printRange();
    const qint64 runNs = timer.nsecsElapsed();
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
    officeThread.run([&] { office.terminateOffice(); });
    return pdfs.size() >= kRecords ? 0 : 1;
}
