/*
 * Appends timestamped one-line entries to vorvel.log in the program folder. A file past the size
 * limit is first moved aside to vorvel.log.1.
 */
#include "RunLog.h"

#include "core/settings/ProgramFolder.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace vorvel {

namespace {

constexpr qint64 kMaxBytes = 1024 * 1024;

}  // namespace

RunLog::RunLog(QString programFolder)
    : m_folder(std::move(programFolder))
{
}

QString RunLog::path() const { return inFolder(m_folder, QStringLiteral("vorvel.log")); }

bool RunLog::write(const QString& entry) const
{
    const QString file = path();
    // A missing file has size 0 and is not moved. The old .1 is removed first so the rename can
    // take its place.
    if (QFileInfo(file).size() > kMaxBytes) {
        QFile::remove(file + QStringLiteral(".1"));
        QFile::rename(file, file + QStringLiteral(".1"));
    }
    QFile log(file);
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return false;
    QString line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss ")) + entry;
    // Line breaks in the entry become spaces, so each entry stays on one line.
    line.replace(u'\n', u' ');
    const QByteArray bytes = (line + u'\n').toUtf8();
    return log.write(bytes) == bytes.size();
}

}  // namespace vorvel
