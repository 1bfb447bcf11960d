/*
 * Starts the office as a detached process and watches it through /proc. startOffice chooses an
 * installation folder whose single-instance socket is free, writes the profile settings, empties a
 * private temporary folder and launches soffice with headless options, the installation URL and
 * the accept string, in the environment officeEnvironment builds. findOffice scans the command
 * lines in /proc for soffice.bin with this pipe's accept argument. residentBytes, startTime and
 * isRunning read /proc/<pid>/status or stat, and kill sends SIGKILL and then polls through
 * waitGone.
 */
#include "OfficeProcess.h"

#include "OfficeEnvironment.h"
#include "OfficeProfile.h"
#include "OfficeSingleInstance.h"
#include "backends/office/documents/FontMap.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <sys/types.h>

namespace vorvel::office::process {

namespace {

// /proc/<pid>/cmdline holds the arguments separated by NUL bytes; a process that is gone or cannot
// be read gives an empty list.
QList<QByteArray> commandLine(const QString& pid)
{
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    // Without dropping the final NUL, split would add an empty last argument.
    if (bytes.endsWith('\0'))
        bytes.chop(1);
    return bytes.split('\0');
}

}  // namespace

bool startOffice(const OfficeSettings& settings, QString* error, QString* notice)
{
    // An empty folder means none of the names tried had a free single-instance socket; the notice
    // is passed on even then.
    const Installation chosen = installationForStart(settings.profileFolder);
    if (notice)
        *notice = chosen.notice;
    if (chosen.folder.isEmpty()) {
        if (error)
            *error = QStringLiteral(
                "LibreOffice 无法启动：临时文件夹中它要用的文件都已存在，可能被另一个帐户占用。"
                "请把这件事告诉管理这台电脑的人。");
        return false;
    }
    const QString& installation = chosen.folder;
    // The profile settings are written before the launch, so the office reads them when it starts.
    prepareProfile(settings, installation);
    // The office's own temporary files go into the profile, not the shared
    // /tmp; what a killed office left there goes at its next start.
    const QString temporary = settings.profileFolder + QStringLiteral("/tmp");
    // Removing and then creating the folder leaves it empty with owner-only access (0700).
    QDir(temporary).removeRecursively();
    QDir().mkdir(temporary, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess office;
    office.setProgram(settings.sofficePath());
    office.setArguments({
        QStringLiteral("--headless"),
        QStringLiteral("--invisible"),
        QStringLiteral("--norestore"),
        QStringLiteral("--nologo"),
        QStringLiteral("--nodefault"),
        QStringLiteral("--nolockcheck"),
        QStringLiteral("-env:UserInstallation=") + installationUrl(installation),
        QStringLiteral("--accept=") + settings.acceptString(),
    });
    // Our output channels must not stay open in a process that outlives us.
    office.setStandardInputFile(QProcess::nullDevice());
    office.setStandardOutputFile(QProcess::nullDevice());
    office.setStandardErrorFile(QProcess::nullDevice());
    office.setWorkingDirectory(QDir::rootPath());
    QProcessEnvironment environment =
        officeEnvironment(QProcessEnvironment::systemEnvironment(), fonts::writeConfiguration(settings.profileFolder));
    // TMPDIR is set after officeEnvironment builds the environment, so it points into the profile
    // folder.
    environment.insert(QStringLiteral("TMPDIR"), temporary);
    office.setProcessEnvironment(environment);
    // True only means the process was launched; whether the office later accepts on the pipe is
    // not seen here.
    if (office.startDetached())
        return true;
    if (error)
        *error = QStringLiteral("无法启动 %1：%2").arg(settings.sofficePath(), office.errorString());
    return false;
}

qint64 findOffice(const QString& pipeName)
{
    // For pipe "p" this matches an argument starting with "--accept=pipe,name=p;"; the semicolon
    // keeps pipe "p" from matching "p2".
    const QByteArray accept = "--accept=pipe,name=" + pipeName.toUtf8() + ';';
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        const QList<QByteArray> args = commandLine(entry);
        // The first argument must end in soffice.bin, so a launcher named soffice is passed over.
        if (args.isEmpty() || !args.first().endsWith("soffice.bin"))
            continue;
        for (const QByteArray& arg : args) {
            // The first process found with the argument is returned, in the order /proc lists
            // them.
            if (arg.startsWith(accept))
                return pid;
        }
    }
    return 0;
}

qint64 residentBytes(qint64 pid)
{
    if (pid <= 0)
        return 0;
    QFile file(QStringLiteral("/proc/%1/status").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            const QList<QByteArray> parts = line.simplified().split(' ');
            // VmRSS is in kB: "VmRSS:   123456 kB" splits into "VmRSS:", "123456", "kB" and gives
            // 126418944 bytes.
            return parts.size() >= 2 ? parts.at(1).toLongLong() * 1024 : 0;
        }
    }
    // A status without a VmRSS line, as for kernel threads, gives 0.
    return 0;
}

qint64 startTime(qint64 pid)
{
    if (pid <= 0)
        return 0;
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray stat = file.readAll();
    // The command name in parentheses may hold spaces; fields count after it.
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return 0;
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    // Field 22 of the whole line is the 20th after the name.
    return fields.size() > 19 ? fields.at(19).toLongLong() : 0;
}

bool isRunning(qint64 pid)
{
    if (pid <= 0)
        return false;
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray stat = file.readAll();
    const qsizetype close = stat.lastIndexOf(')');
    // A zombie has ended; only its parent has not collected it yet.
    return close >= 0 && stat.size() > close + 2 && stat.at(close + 2) != 'Z';
}

bool waitGone(qint64 pid, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // Polls every 20 ms; time is checked before each sleep, so a process still running after
    // timeoutMs gives false, and a timeout of 0 gives up after about one poll.
    while (isRunning(pid)) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QThread::msleep(20);
    }
    return true;
}

bool kill(qint64 pid, int timeoutMs)
{
    // A process not running, a zombie included, counts as gone without a signal; the result of the
    // kill call is ignored and waitGone decides.
    if (!isRunning(pid))
        return true;
    ::kill(pid_t(pid), SIGKILL);
    return waitGone(pid, timeoutMs);
}

}  // namespace vorvel::office::process
