/*
 * Reads back what the CUPS PDF printer produced. Its helpers run lpstat, pdftotext and pdfimages
 * as child processes and read their standard output, and they look in the cups-pdf folder of the
 * account's home. pdfsSince polls that folder and the printer's queue until enough finished files
 * appear and no jobs remain.
 */
#include "PdfOutput.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <pwd.h>
#include <unistd.h>

namespace vorvel::test {

namespace {

QString output(const QString& program, const QStringList& arguments, int timeoutMs = 60000)
{
    QProcess process;
    process.start(program, arguments);
    // The wait's result is ignored, so a process still running at timeoutMs yields whatever output
    // it had written by then.
    process.waitForFinished(timeoutMs);
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

// The home comes from the password entry of the real user ID, so a changed HOME does not move this
// folder.
QString cupsPdfFolder() { return QString::fromLocal8Bit(::getpwuid(::getuid())->pw_dir) + QStringLiteral("/PDF"); }

bool hasQueue(const QString& printer)
{
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-p"), printer});
    // A queue counts as known only after a normal exit with code 0 within 10 s.
    return lpstat.waitForFinished(10000) && lpstat.exitStatus() == QProcess::NormalExit && lpstat.exitCode() == 0;
}

QStringList pdfsSince(const QString& printer, const QDateTime& since, int expected, int timeoutMs)
{
    auto finished = [&] {
        QStringList pdfs;
        const QFileInfoList files =
            QDir(cupsPdfFolder()).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time | QDir::Reversed);
        for (const QFileInfo& file : files)
            if (file.lastModified() >= since && file.size() > 0)
                pdfs.append(file.filePath());
        return pdfs;
    };
    auto queueEmpty = [&] { return output(QStringLiteral("lpstat"), {QStringLiteral("-o"), printer}).trimmed().isEmpty(); };
    QElapsedTimer waited;
    waited.start();
    // The loop polls every 200 ms. An empty lpstat -o output means no jobs are waiting for the
    // printer.
    while (waited.elapsed() < timeoutMs && (finished().size() < expected || !queueEmpty()))
        QThread::msleep(200);
    // cups-pdf may still be writing the last file.
    QThread::msleep(500);
    return finished();
}

QString pdfText(const QString& pdf)
{
    return output(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
}

int pdfImageCount(const QString& pdf)
{
    // Two heading lines, then one line per picture.
    const QStringList lines =
        output(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(u'\n', Qt::SkipEmptyParts);
    // With fewer than two lines, for example when pdfimages fails, the count is 0 rather than
    // negative.
    return std::max<int>(0, lines.size() - 2);
}

}  // namespace vorvel::test
