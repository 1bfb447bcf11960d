#pragma once

#include <QDateTime>
#include <QString>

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
    // The snapshot's text; empty when it is missing or unreadable.
    static QString read(const QString& path);
};

}  // namespace vorvel
