#pragma once

// What the print and export benches share: offices whose calls are timed by
// step, the lanes over them as the program builds them, the certificate
// template and the roster.

#include "BenchSupport.h"

#include <QElapsedTimer>
#include <atomic>

#include "app/ProgramTiming.h"
#include "backends/office/connection/LaneOffice.h"
#include "backends/office/documents/OfficeDocumentEngine.h"
#include "backends/pdf/QpdfSplitter.h"
#include "core/printing/merge/RecordJobs.h"
#include "core/printing/merge/RecordProducer.h"
#include "core/printing/outputs/PrintJobQueue.h"
#include "core/printing/run/OfficeLanes.h"
#include "core/printing/run/PrintCommands.h"
#include "core/roster/PrintRange.h"
#include "core/roster/RosterModel.h"
#include "core/roster/RosterText.h"
#include "core/settings/SettingsFile.h"
#include "core/word/TemplateBinding.h"
#include "core/word/WordSession.h"
#include "core/worker/OfficeThread.h"
#include "fakes/FakeDialogs.h"
#include "fakes/FakeProgress.h"
#include "fakes/FakeShell.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QUrl>
#include <cstdio>
#include <algorithm>
#include <memory>
#include <unistd.h>

namespace vorvel::bench {

// The time each step of the merge spends in one office.
struct StepTimes {
    qint64 connectNs = 0, openNs = 0, replaceNs = 0, saveNs = 0, pdfNs = 0, closeNs = 0, otherNs = 0;
    qint64 total() const { return connectNs + openNs + replaceNs + saveNs + pdfNs + closeNs + otherNs; }
    StepTimes& operator+=(const StepTimes& more)
    {
        connectNs += more.connectNs, openNs += more.openNs, replaceNs += more.replaceNs, saveNs += more.saveNs;
        pdfNs += more.pdfNs, closeNs += more.closeNs, otherNs += more.otherNs;
        return *this;
    }
};

// "name: value" lines of the steps, in ms per record as one office spends
// them (several offices work side by side).
inline void printSteps(const StepTimes& times, int records, const char* pdfName = "pdf_ms")
{
    const double perRecordMs = 1e-6 / records;
    print("open_ms", times.openNs * perRecordMs);
    print("replace_ms", times.replaceNs * perRecordMs);
    print("save_ms", times.saveNs * perRecordMs);
    print(pdfName, times.pdfNs * perRecordMs);
    print("close_ms", times.closeNs * perRecordMs);
    print("connect_ms", times.connectNs * perRecordMs);
    // Counting pages, looking at a template's fitness for batches, photos.
    print("other_ms", times.otherNs * perRecordMs);
}

// An office whose every call is timed by operation; used by one lane only.
class TimedOffice : public platform::DocumentEngine {
public:
    explicit TimedOffice(const office::OfficeSettings& settings)
        : m_office(settings)
    {
    }

    office::OfficeDocumentEngine& office() { return m_office; }
    StepTimes times;

    Result<> connect() override
    {
        return timed(times.connectNs, [&] { return m_office.connect(); });
    }
    Result<platform::DocumentRef> openDocument(const QString& path) override
    {
        return timed(times.openNs, [&] { return m_office.openDocument(path); });
    }
    Result<> activateDocument(platform::DocumentRef document) override
    {
        return timed(times.openNs, [&] { return m_office.activateDocument(document); });
    }
    Result<bool> replaceText(platform::DocumentRef document, const QString& find, const QString& replacement) override
    {
        return timed(times.replaceNs, [&] { return m_office.replaceText(document, find, replacement); });
    }
    Result<> saveActiveDocument() override
    {
        return timed(times.saveNs, [&] { return m_office.saveActiveDocument(); });
    }
    Result<> exportPdf(const QString& pdf) override
    {
        return timed(times.pdfNs, [&] { return m_office.exportPdf(pdf); });
    }
    Result<> closeDocument(platform::DocumentRef document) override
    {
        return timed(times.closeNs, [&] { return m_office.closeDocument(document); });
    }
    Result<> addPictureShape(const platform::PictureShape& shape) override
    {
        return timed(times.otherNs, [&] { return m_office.addPictureShape(shape); });
    }
    Result<> renderFirstPage(const QString& png, int width) override
    {
        return timed(times.otherNs, [&] { return m_office.renderFirstPage(png, width); });
    }
    Result<QString> readText(platform::DocumentRef document) override
    {
        return timed(times.otherNs, [&] { return m_office.readText(document); });
    }
    Result<QStringList> documentFontNames(platform::DocumentRef document) override
    {
        return timed(times.otherNs, [&] { return m_office.documentFontNames(document); });
    }
    Result<int> pageCount() override
    {
        return timed(times.otherNs, [&] { return m_office.pageCount(); });
    }
    Result<QString> batchObstacle(const QString& templatePath, const QStringList& findTexts) override
    {
        return timed(times.otherNs, [&] { return m_office.batchObstacle(templatePath, findTexts); });
    }
    Result<> drawTogether(const QString& templatePath, const QList<QList<platform::Replacement>>& copies,
                          const QString& pdf) override
    {
        return timed(times.pdfNs, [&] { return m_office.drawTogether(templatePath, copies, pdf); });
    }
    void abort() override { m_office.abort(); }
    QString takeNotice() override { return m_office.takeNotice(); }

    // The longest single call apart from connect, against the watchdog's limit.
    qint64 maxCallNs = 0;

private:
    template <typename Call>
    auto timed(qint64& sum, Call call) -> decltype(call())
    {
        QElapsedTimer timer;
        timer.start();
        auto result = call();
        const qint64 took = timer.nsecsElapsed();
        sum += took;
        if (&sum != &times.connectNs)
            maxCallNs = std::max(maxCallNs, took);
        return result;
    }
    office::OfficeDocumentEngine m_office;
};

// The program's splitter, timed; shared by the lanes as the program's is.
class TimedSplitter : public platform::PdfSplitter {
public:
    Result<> split(const QString& input, const QList<int>& pageCounts, const QStringList& outputs) override
    {
        QElapsedTimer timer;
        timer.start();
        Result<> split = m_splitter.split(input, pageCounts, outputs);
        m_ns += timer.nsecsElapsed();
        return split;
    }
    qint64 ns() const { return m_ns; }
    void reset() { m_ns = 0; }

private:
    platform::QpdfSplitter m_splitter;
    std::atomic<qint64> m_ns = 0;
};

// The program's offices for a run: the first lane and up to `offices` in
// all, each a timed office on its own pipe and profile below the bench's
// folder.
struct BenchOffices {
    BenchOffices(SettingsFile& settings, const office::OfficeSettings& first, int offices)
        : firstOffice(first)
        , session(firstOffice)
        , jobs(settings)
        , producer(session, &splitter)
        , lanes(
              {&thread, &producer},
              [this, first](int lane) {
                  auto office = std::make_unique<TimedOffice>(office::laneOfficeSettings(first, lane));
                  extra.append(office.get());
                  return office;
              },
              offices)
    {
        thread.watchdog().setTiming(programTiming());
        thread.watchdog().setEndOffice([this] { firstOffice.abort(); });
    }
    ~BenchOffices()
    {
        // The bench's offices end with it.
        for (TimedOffice* office : all())
            thread.run([office] { office->office().abort(); });
    }

    QList<TimedOffice*> all() { return QList<TimedOffice*>{&firstOffice} + extra; }
    // The offices' memory now, in MB, first office first.
    QList<double> residentMb();
    // "officeN_rss_start_mb" and "officeN_rss_end_mb" lines: memory at the
    // start given and now.
    void printMemory(const QList<double>& start);

    StepTimes times()
    {
        StepTimes sum;
        for (TimedOffice* office : all())
            sum += office->times;
        return sum;
    }
    void resetTimes()
    {
        splitter.reset();
        for (TimedOffice* office : all()) {
            office->times = {};
            office->maxCallNs = 0;
        }
    }
    qint64 maxCallNs()
    {
        qint64 longest = 0;
        for (TimedOffice* office : all())
            longest = std::max(longest, office->maxCallNs);
        return longest;
    }
    // CPU time the offices have used so far, in ms.
    double cpuMs();

    TimedOffice firstOffice;
    WordSession session;
    RecordJobs jobs;
    TimedSplitter splitter;
    RecordProducer producer;
    OfficeThread thread;
    QList<TimedOffice*> extra;  // owned by the lanes
    OfficeLanes lanes;
};

// Resident memory of a process in MB; 0 when it is gone.
inline double residentMb(qint64 pid)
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
inline double cpuMs(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // Fields 14 and 15 of the line are the 12th and 13th after the name.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? (fields.at(11).toDouble() + fields.at(12).toDouble()) * 1000.0 / ::sysconf(_SC_CLK_TCK) : 0;
}

inline double BenchOffices::cpuMs()
{
    double sum = 0;
    for (TimedOffice* office : all())
        sum += bench::cpuMs(office->office().diagnostics().office.pid);
    return sum;
}

inline QList<double> BenchOffices::residentMb()
{
    QList<double> sizes;
    for (TimedOffice* office : all())
        sizes.append(bench::residentMb(office->office().diagnostics().office.pid));
    return sizes;
}

inline void BenchOffices::printMemory(const QList<double>& start)
{
    const QList<double> now = residentMb();
    for (qsizetype i = 0; i < now.size(); ++i) {
        const QByteArray name = "office" + QByteArray::number(i + 1);
        print((name + "_rss_start_mb").constData(), start.value(i));
        print((name + "_rss_end_mb").constData(), now.at(i));
    }
}

// The number of offices to use: VORVEL_BENCH_OFFICES, else one per core.
inline int benchOfficeCount()
{
    const int chosen = qEnvironmentVariableIntValue("VORVEL_BENCH_OFFICES");
    return chosen > 0 ? chosen : OfficeLanes::coreCount();
}

// Set in 宋体 as real certificates are: the office prints it in the Song face
// its typeface map gives. VORVEL_BENCH_FONT names another font to compare.
inline QString certificateFodt()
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
)")
        .arg(chosen.isEmpty() ? QStringLiteral("宋体") : chosen.toHtmlEscaped());
}

// The certificate as a Word 97 template in `folder`, made by a cold office of
// its own; empty (and said on standard error) when that failed.
inline QString makeTemplate(const QString& folder, const office::OfficeSettings& settings)
{
    QFile source(folder + QStringLiteral("/证书.fodt"));
    if (!source.open(QIODevice::WriteOnly) || source.write(certificateFodt().toUtf8()) < 0)
        return {};
    source.close();
    const QString profile = QUrl::fromLocalFile(folder + QStringLiteral("/convert-profile")).toString(QUrl::FullyEncoded);
    QProcess convert;
    convert.setProcessChannelMode(QProcess::MergedChannels);
    convert.start(settings.sofficePath(),
                  {QStringLiteral("--headless"), QStringLiteral("-env:UserInstallation=") + profile,
                   QStringLiteral("--convert-to"), QStringLiteral("doc"), QStringLiteral("--outdir"), folder, source.fileName()});
    if (!convert.waitForFinished(300000) || convert.exitCode() != 0) {
        std::fprintf(stderr, "cannot make the template\n");
        return {};
    }
    return folder + QStringLiteral("/证书.doc");
}

// The program folder of a bench run, below `folder`.
inline QString makeProgramFolder(const QString& folder)
{
    const QString programFolder = folder + QStringLiteral("/program");
    QDir().mkpath(programFolder);
    return programFolder;
}

// A pasted roster of `records` records.
inline void fillRoster(RosterModel& roster, int records)
{
    QString text;
    for (int r = 1; r <= records; ++r)
        text += QStringLiteral("三年级%1班\t学生%2\t2025-2026\t一\t运动会\t男子组\t一百米\t第%3名\r\n")
                    .arg(r % 7)
                    .arg(r)
                    .arg(r % 8 + 1);
    appendRosterRows(roster, text);
}

// The print commands of a program folder as the window builds them, over
// the bench's offices: `printers` lists the printers, `queuePrinters` takes
// the jobs on the queue's own thread.
struct BenchCommands {
    BenchCommands(const QString& programFolder, platform::Printers& printers, platform::Printers& queuePrinters,
                  const office::OfficeSettings& officeSettings)
        : settings(programFolder)
        , printJobs(queuePrinters)
        , binding(settings, printers, dialogs, shell)
        , offices(settings, officeSettings, benchOfficeCount())
        , commands(
              {roster, range, binding, offices.jobs, offices.producer, settings, dialogs, progress, offices.thread, printJobs})
    {
        commands.setLanes(&offices.lanes);
    }

    SettingsFile settings;
    test::FakeDialogs dialogs;
    test::FakeShell shell;
    test::FakeProgress progress;
    PrintJobQueue printJobs;
    TemplateBinding binding;
    RosterModel roster;
    PrintRange range;
    BenchOffices offices;
    PrintCommands commands;
};

}  // namespace vorvel::bench
