#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace vorvel::test {

// Runs a CUPS command; true when it ran and succeeded.
inline bool runCupsCommand(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Makes this process's libcups a user of its own: its home and server root
// (where some versions of libcups keep root's default) are these folders,
// with the machine's client.conf, and no PRINTER or LPDEST picks the default.
// libcups reads its environment once per thread, at its first call: this
// comes before any.
inline void isolateCupsClient(const QString& home, const QString& serverRoot)
{
    if (QFile::exists(QStringLiteral("/etc/cups/client.conf")))
        QFile::copy(QStringLiteral("/etc/cups/client.conf"), QDir(serverRoot).filePath(QStringLiteral("client.conf")));
    qputenv("HOME", QFile::encodeName(home));
    qputenv("CUPS_SERVERROOT", QFile::encodeName(serverRoot));
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
}

// A PDF of no page: enough for a job that is never printed.
inline bool writeEmptyPdf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(
               "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n2 0 obj<</Type/Pages/Kids[]/Count 0>>endobj\n"
               "trailer<</Root 1 0 R>>\n%%EOF\n") > 0;
}

// A PDF queue of the test's own on the real cupsd, named after the test
// program's process: it may be paused, made to refuse jobs and removed,
// which is never done to a queue of the machine. Its jobs go with it.
class TestQueue {
public:
    TestQueue()
        : m_name(QStringLiteral("vorvel-queue-test-%1").arg(QCoreApplication::applicationPid()))
    {
        m_added =
            runCupsCommand(QStringLiteral("lpadmin"), {QStringLiteral("-p"), m_name, QStringLiteral("-E"), QStringLiteral("-v"),
                                                       QStringLiteral("cups-pdf:/"), QStringLiteral("-m"),
                                                       QStringLiteral("lsb/usr/cups-pdf/CUPS-PDF_opt.ppd")});
    }
    ~TestQueue() { remove(); }
    TestQueue(const TestQueue&) = delete;
    TestQueue& operator=(const TestQueue&) = delete;

    bool added() const { return m_added; }
    QString name() const { return m_name; }
    void remove()
    {
        if (!m_added)
            return;
        runCupsCommand(QStringLiteral("cancel"), {QStringLiteral("-a"), m_name});
        runCupsCommand(QStringLiteral("lpadmin"), {QStringLiteral("-x"), m_name});
        m_added = false;
    }

private:
    QString m_name;
    bool m_added = false;
};

}  // namespace vorvel::test
