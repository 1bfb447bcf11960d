#pragma once

#include <QByteArray>
#include <QString>
#include <expected>

namespace vorvel {

// Why a file the program reads by a stored or chosen path was not read.
struct FileReadError {
    enum class Kind {
        Missing,     // nothing of that name
        NotRegular,  // a folder, a pipe, a device, a socket
        TooLarge,    // over the limit the reader gave
        Unreadable,  // no permission, or the read failed
    };
    Kind kind = Kind::Unreadable;
    QString message;  // in the operator's words, with the limit where it applies
};

// Reads a whole file, but only a regular file of at most maxBytes; it is
// opened without blocking, so a pipe or a device named there can neither
// hold the program nor fill its memory.
std::expected<QByteArray, FileReadError> readRegularFile(const QString& path, qint64 maxBytes);

// The size of a regular file that can be opened for reading, checked the
// same way without reading it.
std::expected<qint64, FileReadError> checkRegularFile(const QString& path);

// Replaces the file at path with bytes, whole or not at all: a write cut
// short (a full disk) leaves what was there. The error is in the operator's
// words. The folder must exist.
std::expected<void, QString> writeWholeFile(const QString& path, const QByteArray& bytes);

// "64 MB", "512 KB": a limit as the operator reads it.
QString byteSizeText(qint64 bytes);

}  // namespace vorvel
