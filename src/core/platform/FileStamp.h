#pragma once

#include <QString>
#include <QtGlobal>

namespace vorvel::platform {

// Whether a file is still as it was read: its size and modification time as
// the file system keeps them. Read without turning the time into local time,
// which calls into the C library's time zone state and is not safe from
// several threads at once.
struct FileStamp {
    qint64 size = -1;       // -1: not there
    qint64 modifiedNs = 0;  // since 1970, UTC

    static FileStamp of(const QString& path);
    bool operator==(const FileStamp&) const = default;
};

}  // namespace vorvel::platform
