#pragma once

// Failure messages show Qt's strings as text, not as lists of bytes. Every
// test file gets this first (see tests/CMakeLists.txt).

#include <QByteArray>
#include <QString>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

inline void PrintTo(const QByteArray& bytes, std::ostream* out) { *out << "bytes \"" << bytes.toHex(' ').toStdString() << '"'; }
