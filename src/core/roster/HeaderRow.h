#pragma once

#include "core/platform/WorkbookReader.h"

namespace vorvel {

// The row of a worksheet that names the columns, found as a person finds it
// (`rows` as read, index 0 is the sheet's row 1): the first row that starts
// with at least two filled cells and that the records below line up under —
// the next filled row has most of its cells under those names. A merged
// title (one cell), empty rows and notes above the names are passed over.
// Only the first rows are looked at, where a title and notes can be; 0 when
// none of them qualifies (the sheet's first row, as for a sheet without a
// title).
qsizetype findHeaderRow(const platform::SheetTexts& rows);

// The number of filled cells a sheet row starts with: the columns its names
// give when it is the header.
qsizetype leadingFilledCells(const QStringList& row);
// The number of filled cells in a sheet row, wherever they are.
qsizetype filledCells(const QStringList& row);

}  // namespace vorvel
