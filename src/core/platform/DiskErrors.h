#pragma once

#include <QString>

namespace vorvel::platform {

// A failed write in the operator's words, naming where: a full disk says
// that the disk is full ("磁盘已满"), a missing permission that it is
// missing. error is the errno of the failure (0: unknown); fallback is what
// is said for any other error (the file system's own words).
QString diskErrorText(int error, const QString& where, const QString& fallback);

// Whether an error text of the office tells of a full disk (its I/O error
// class "Space", or the system's "No space left on device").
bool isOfficeDiskFull(const QString& officeText);

}  // namespace vorvel::platform
