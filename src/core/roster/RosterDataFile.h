#pragma once

#include "core/settings/RegularFile.h"

#include <QDateTime>
#include <QString>
#include <expected>

namespace vorvel {

// A roster snapshot: the pasted text, stored as GBK bytes with CR LF after
// every line, in program folder/历史数据/<date and time>数据.dat.
class RosterDataFile {
public:
    static QString folder(const QString& programFolder);
    // One name per second: two pastes in the same second share it.
    static QString pathFor(const QString& programFolder, const QDateTime& when);

    // Creates 历史数据 when missing; replaces the file in one step, so a
    // failed write leaves no half-written snapshot. On failure the reason
    // goes to *error.
    static bool write(const QString& path, const QString& text, QString* error);
    // A snapshot this large is not one the program wrote: 64 MB hold far
    // more records than a grid can show.
    static constexpr qint64 kMaxBytes = 64 * 1024 * 1024;
    // The snapshot's text. Read only when it is a regular file of at most
    // kMaxBytes, opened without blocking; otherwise why not.
    static std::expected<QString, FileReadError> read(const QString& path);
};

}  // namespace vorvel
