#pragma once

#include <QString>

namespace vorvel {

// The file name of a record's copy, from the text of its 姓名 cell: "临时"
// and the record's position in the run when the cell is empty. A name from a
// cell must never reach outside the print-record folder, so every character
// a Windows file name forbids (and every control character) becomes "_",
// and the names "." and ".." become "_".
QString documentName(const QString& nameCell, int positionInRun);
// The same rule for any name that becomes a file name.
QString safeFileName(const QString& name);

// True when a photo named after a cell value may be looked up: no path
// separator, not "." or "..", not empty.
bool isPlainFileName(const QString& name);

}  // namespace vorvel
