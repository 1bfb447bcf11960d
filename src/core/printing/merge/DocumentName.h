#pragma once

#include <QString>
#include <QStringList>

namespace vorvel {

// The file names of the records' copies in the print-record folder, from the
// texts of their 姓名 cells (record k at index k - 1), without the extension.
// A name from a cell never reaches outside the folder (safeFileName), an
// empty cell gives "临时" and the record number, and two records whose names
// come out the same each get their record number in brackets ("张伟(12)"),
// so no record's copy replaces another's and a record reprinted later gets
// the name it had. A name too long for a file name keeps its start and ends
// in "…" and the record number ("很长的名字…(37)").
QStringList documentNames(const QStringList& nameCells);

// A name made safe as a file name: every character a Windows file name
// forbids (and every control character) becomes "_", as does a leading dot
// (no hidden files), and the names "." and ".." become "_".
QString safeFileName(const QString& name);

// True when a photo named after a cell value may be looked up: no path
// separator, not "." or "..", not empty.
bool isPlainFileName(const QString& name);

}  // namespace vorvel
