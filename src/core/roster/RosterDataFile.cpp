/*
 * Names, writes and reads roster snapshot files in the program folder's 历史数据 folder. The text goes
 * through ansi::encode when written and ansi::decode when read, so the bytes on disk are in that
 * encoding, not in UTF-8.
 */
#include "RosterDataFile.h"

#include "core/settings/AnsiText.h"
#include "core/settings/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

namespace vorvel {

QString RosterDataFile::folder(const QString& programFolder) { return inFolder(programFolder, QStringLiteral("历史数据")); }

QString RosterDataFile::pathFor(const QString& programFolder, const QDateTime& when)
{
    // The stamp runs from year to second with fixed-width fields, so sorting the names also sorts
    // the snapshots by time.
    return inFolder(folder(programFolder), when.toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral("数据.dat"));
}

bool RosterDataFile::write(const QString& path, const QString& text, QString* error)
{
    const QString dir = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(dir)) {
        *error = QStringLiteral("无法创建文件夹 %1").arg(dir);
        return false;
    }
    const std::expected<void, QString> written = writeWholeFile(path, ansi::encode(text));
    if (!written)
        *error = written.error();
    return written.has_value();
}

std::expected<QString, FileReadError> RosterDataFile::read(const QString& path)
{
    const std::expected<QByteArray, FileReadError> bytes = readRegularFile(path, kMaxBytes);
    if (!bytes)
        return std::unexpected(bytes.error());
    return ansi::decode(*bytes);
}

}  // namespace vorvel
