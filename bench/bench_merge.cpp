// Merges records into copies of a one-page certificate template, as the print
// run does, with one office for all of them, and the same work done the naive
// way with a cold office per record. Prints "name: value" lines.

#include "BenchSupport.h"
#include "backends/office/connection/OfficeProfile.h"
#include "backends/office/documents/OfficeDocumentEngine.h"
#include "core/word/WordSession.h"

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

using namespace vorvel;
using bench::median;
using bench::print;

namespace {

// Records merged per round with one running office.
constexpr int kRecords = 200;
// Far fewer for the naive way, since each of its records pays for a whole office start.
constexpr int kNaiveRecords = 5;
// One placeholder |1| to |9| per value that recordValues gives.
constexpr int kColumns = 9;
constexpr int kRounds = 3;

// Uses |1|, |2| and |4| to |9| in the certificate's text, then adds a "第n项：|n|" paragraph for each
// of the nine and a last one holding |3|, so every placeholder occurs at least once and most
// twice.
QString certificateFodt()
{
    QString cells;
    for (int n = 1; n <= kColumns; ++n)
        cells += QStringLiteral("<text:p>第%1项：|%1|</text:p>").arg(n);
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:body><office:text>
  <text:h>荣誉证书</text:h>
  <text:p>|2| 同学（|1|）：</text:p>
  <text:p>在 |4| 学年第 |5| 学期 |6| |7| |8| 中荣获 |9|，特发此证，以资鼓励。</text:p>
  %1
  <text:p>|3|</text:p>
 </office:text></office:body>
</office:document>
)")
        .arg(cells);
}

// True only when the program ends within 300,000 ms (five minutes) with exit code 0; its merged
// output is never read.
bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    return process.waitForFinished(300000) && process.exitCode() == 0;
}

// Shifts each ASCII digit by the offset of U+FF10, the full-width zero: 12 gives "１２". It is only
// called with 1 to 9 here.
QString fullWidth(int n)
{
    QString digits = QString::number(n);
    for (QChar& c : digits)
        c = QChar(c.unicode() - u'0' + 0xFF10);
    return digits;
}

// Value n - 1 replaces |n|; for record 0 that is "1", "学生0", "三年级0班", … "第1名", so |1| holds record
// + 1 while the name uses record.
QStringList recordValues(int record)
{
    return {QString::number(record + 1),
            QStringLiteral("学生%1").arg(record),
            QStringLiteral("三年级%1班").arg(record % 7),
            QStringLiteral("2023-2024"),
            QStringLiteral("一"),
            QStringLiteral("运动会"),
            QStringLiteral("男子组"),
            QStringLiteral("一百米"),
            QStringLiteral("第%1名").arg(record % 8 + 1)};
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir work;
    if (!work.isValid())
        return 1;
    const QString dir = work.path();
    const office::OfficeSettings settings = bench::benchOffice("bench-merge", dir);

    // The template, made by a cold office with a profile of its own.
    const QString naiveProfile = QUrl::fromLocalFile(dir + QStringLiteral("/naive-profile")).toString(QUrl::FullyEncoded);
    QFile source(dir + QStringLiteral("/证书.fodt"));
    if (!source.open(QIODevice::WriteOnly) || source.write(certificateFodt().toUtf8()) < 0)
        return 1;
    source.close();
    if (!run(settings.sofficePath(),
             {QStringLiteral("--headless"), QStringLiteral("-env:UserInstallation=") + naiveProfile,
              QStringLiteral("--convert-to"), QStringLiteral("doc"), QStringLiteral("--outdir"), dir, source.fileName()})) {
        std::fprintf(stderr, "cannot make the template\n");
        return 1;
    }
    const QString templatePath = dir + QStringLiteral("/证书.doc");
    // The same settled profile as Vorvel's own office, so the naive way is not
    // slowed by first-start work that Vorvel avoids.
    office::OfficeSettings naiveSettings = settings;
    // The same folder that naiveProfile names as a URL, so the template's conversion and every
    // naive run below use this prepared profile.
    naiveSettings.profileFolder = dir + QStringLiteral("/naive-profile");
    office::prepareProfile(naiveSettings, naiveSettings.profileFolder);
    // Receives the merged copies of the main rounds; each round overwrites those of the previous
    // one.
    QDir().mkpath(dir + QStringLiteral("/out"));

    office::OfficeDocumentEngine engine(settings);
    WordSession session(engine);
    // The first start builds the profile; the figure is for a start on it.
    if (const Result<> connected = session.connect(); !connected) {
        std::fprintf(stderr, "%s\n", qPrintable(connected.error().fullText()));
        return 1;
    }
    // Ends the office that built the profile, so the timed connect below starts a fresh one on it.
    engine.abort();
    QElapsedTimer timer;
    timer.start();
    if (!session.connect())
        return 1;
    print("office_start_s", timer.nsecsElapsed() / 1e9);
    // Bytes to MB: 1,048,576 bytes a MB.
    print("office_rss_start_mb", engine.diagnostics().office.residentBytes / 1048576.0);

    int failed = 0;
    // Summed over all rounds and divided by merged below, while the rate is the median of the
    // rounds.
    qint64 openNs = 0, replaceNs = 0, saveNs = 0, closeNs = 0;
    QElapsedTimer step;
    // One round merges kRecords records; the figure is the median of the
    // rounds, since a single round on a shared machine varies by a third.
    auto mergeRound = [&] {
        timer.start();
        for (int record = 0; record < kRecords; ++record) {
            const QString copy = dir + QStringLiteral("/out/%1.doc").arg(record);
            // QFile::copy does not overwrite an existing file, so the earlier round's copy is
            // removed first.
            QFile::remove(copy);
            QFile::copy(templatePath, copy);
            step.start();
            (void)session.connect();
            // A failed open leaves a default DocumentRef; the calls that follow ignore their
            // results, so only the save below counts such a record as failed.
            const platform::DocumentRef document = session.openDocument(copy).value_or(platform::DocumentRef());
            (void)session.activateDocument(document);
            openNs += step.nsecsElapsed();
            step.start();
            const QStringList values = recordValues(record);
            for (int n = 1; n <= kColumns; ++n) {
                const QString ascii = QString::number(n);
                const QString wide = fullWidth(n);
                // Each placeholder in four spellings, ASCII or full-width bars by ASCII or
                // full-width digits; for n = 3: "|3|", "｜3｜", "|３|", "｜３｜". That makes 36
                // replaceText calls per record.
                for (const QString& placeholder : {QStringLiteral("|%1|").arg(ascii), QStringLiteral("｜%1｜").arg(ascii),
                                                   QStringLiteral("|%1|").arg(wide), QStringLiteral("｜%1｜").arg(wide)})
                    (void)session.replaceText(document, placeholder, values.at(n - 1));
            }
            replaceNs += step.nsecsElapsed();
            step.start();
            if (!session.saveActiveDocument())
                ++failed;
            saveNs += step.nsecsElapsed();
            step.start();
            (void)session.closeDocument(document);
            closeNs += step.nsecsElapsed();
        }
        // Records per second for the round: 200 records in 8 s give 25.
        return kRecords / (timer.nsecsElapsed() / 1e9);
    };
    QList<double> mergeRates;
    for (int round = 0; round < kRounds; ++round)
        mergeRates.append(mergeRound());
    // 200 × 3 = 600 records, the divisor of the per-step averages.
    const int merged = kRecords * kRounds;
    print("office_rss_end_mb", engine.diagnostics().office.residentBytes / 1048576.0);
    const double mergeRate = median(mergeRates);
    print("merge_records_per_s", mergeRate);
    // Milliseconds per record from the rate: 25 records/s give 40 ms.
    print("merge_ms_per_record", 1000 / mergeRate);
    print("open_ms_per_record", openNs / 1e6 / merged);
    print("replace_ms_per_record", replaceNs / 1e6 / merged);
    print("save_ms_per_record", saveNs / 1e6 / merged);
    print("close_ms_per_record", closeNs / 1e6 / merged);
    const office::OfficeDocumentEngine::Diagnostics figures = engine.diagnostics();
    print("replace_calls_skipped", figures.skippedReplaceCalls);
    print("documents_loaded", figures.documentsLoaded);
    print("documents_reused", figures.documentsReused);
    // Ends the office before the naive rounds start their own.
    engine.abort();

    QList<double> naiveRates;
    for (int round = 0; round < kRounds; ++round) {
        timer.start();
        for (int record = 0; record < kNaiveRecords; ++record) {
            const QString copy = dir + QStringLiteral("/naive-%1.doc").arg(record);
            QFile::remove(copy);
            QFile::copy(templatePath, copy);
            QDir().mkpath(dir + QStringLiteral("/naive-out"));
            // The naive way converts each copy from .doc to .doc with a cold office: it loads and
            // saves the copy but replaces no text.
            if (!run(settings.sofficePath(),
                     {QStringLiteral("--headless"), QStringLiteral("-env:UserInstallation=") + naiveProfile,
                      QStringLiteral("--convert-to"), QStringLiteral("doc"), QStringLiteral("--outdir"),
                      dir + QStringLiteral("/naive-out"), copy}))
                ++failed;
        }
        // Records per second of the round: 5 records in 10 s give 0.5.
        naiveRates.append(kNaiveRecords / (timer.nsecsElapsed() / 1e9));
    }
    const double naiveRate = median(naiveRates);
    print("naive_records_per_s", naiveRate);
    // With the figures above, 25 / 0.5 gives a ratio of 50.
    print("merge_vs_naive_ratio", mergeRate / naiveRate);
    if (failed)
        std::fprintf(stderr, "%d records failed\n", failed);
    // Exits with 1 when any merged save or naive conversion failed, even though all figures were
    // printed.
    return failed ? 1 : 0;
}
