#include "OfficeClients.h"

#include "OfficeProcess.h"

#include <atomic>
#include <QDir>
#include <QFile>
#include <unistd.h>

namespace vorvel::office {

namespace {

QString processName(qint64 pid) { return QStringLiteral("%1-%2").arg(pid).arg(process::startTime(pid)); }

// One program may hold several connections; each claims its own documents.
QString ownName()
{
    static std::atomic<int> counter{0};
    return processName(::getpid()) + QStringLiteral("-%1").arg(++counter);
}

}  // namespace

OfficeClients::OfficeClients(QString folder)
    : m_folder(std::move(folder))
    , m_ownFile(m_folder + QLatin1Char('/') + ownName())
{
}

void OfficeClients::add(const QString& path)
{
    m_paths.append(path);
    write();
}

void OfficeClients::remove(const QString& path)
{
    m_paths.removeOne(path);
    write();
}

void OfficeClients::clear()
{
    m_paths.clear();
    write();
}

void OfficeClients::write() const
{
    if (m_paths.isEmpty()) {
        QFile::remove(m_ownFile);
        return;
    }
    QDir().mkpath(m_folder);
    // Written in place, without a sync: a torn file only costs the cleanup of
    // one program's orphans, and the write happens at every open and close.
    QFile file(m_ownFile);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(m_paths.join(QLatin1Char('\n')).toUtf8());
}

QSet<QString> OfficeClients::heldByOthers() const
{
    QSet<QString> held;
    const QDir folder(m_folder);
    const QStringList names = folder.entryList(QDir::Files);
    for (const QString& name : names) {
        const QString path = folder.filePath(name);
        if (path == m_ownFile)
            continue;
        const qint64 pid = name.section(QLatin1Char('-'), 0, 0).toLongLong();
        if (pid <= 0 || !process::isRunning(pid) || !name.startsWith(processName(pid) + QLatin1Char('-'))) {
            QFile::remove(path);
            continue;
        }
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QStringList paths = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            held.unite(QSet<QString>(paths.begin(), paths.end()));
        }
    }
    return held;
}

}  // namespace vorvel::office
