#include "RosterDataFile.h"

#include "core/settings/AnsiText.h"
#include "core/settings/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace vorvel {

QString RosterDataFile::folder(const QString& programFolder)
{
    return inFolder(programFolder, QStringLiteral("历史数据"));
}

QString RosterDataFile::pathFor(const QString& programFolder, const QDateTime& when)
{
    return inFolder(folder(programFolder), when.toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral("数据.dat"));
}

bool RosterDataFile::write(const QString& path, const QString& text, QString* error)
{
    const QString dir = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(dir)) {
        *error = QStringLiteral("无法创建文件夹 %1").arg(dir);
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *error = file.errorString();
        return false;
    }
    const QByteArray bytes = ansi::encode(text);
    // Unbuffered, so a short write (full disk) shows in the count here;
    // QSaveFile would otherwise commit what fitted.
    if (file.write(bytes) != bytes.size()) {
        *error = file.error() != QFileDevice::NoError ? file.errorString() : QStringLiteral("磁盘已满");
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

std::expected<QString, FileReadError> RosterDataFile::read(const QString& path)
{
    const std::expected<QByteArray, FileReadError> bytes = readRegularFile(path, kMaxBytes);
    if (!bytes)
        return std::unexpected(bytes.error());
    return ansi::decode(*bytes);
}

}  // namespace vorvel
