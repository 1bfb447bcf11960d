#pragma once

#include "core/platform/WorkbookReader.h"

#include <QByteArray>
#include <QString>

// The office's CSV filter serves two ends: it writes a sheet out as the cells
// are shown, which takes one call where reading cell by cell takes one per
// cell, and it reads .csv rosters in.
namespace vorvel::office::csv {

// The filter's name in the office.
QString filterName();
// Options for writing a sheet as UTF-8, fields separated by TAB, every cell
// as the sheet shows it. Sheet number 0 writes the first sheet of a hidden
// document to the file named; another number writes the sheet at that
// position (1 = the first) and the office names the file
// <name>-<sheet name>.csv.
QString exportOptions(int sheetNumber);
// Options for reading a .csv file: fields separated by commas, every column
// taken as text just as the file holds it (no date or number guessing that
// would lose leading zeros or long digit strings), UTF-8 when the bytes are
// valid UTF-8, otherwise GB18030, which covers GBK.
QString importOptions(const QByteArray& fileBytes);

// The rows of a sheet written with exportOptions(), padded to equal length.
// A sheet without any cell gives no rows.
platform::SheetTexts parse(const QString& text);

}  // namespace vorvel::office::csv
