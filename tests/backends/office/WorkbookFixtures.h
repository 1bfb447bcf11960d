#pragma once

#include "core/platform/WorkbookReader.h"

#include <QList>
#include <QString>

namespace vorvel::test {

// A fresh copy of a roster workbook, made once per test run by converting
// CSV and flat ODS text with a cold soffice of its own:
// - roster.xls: 12 headers (序号 first), a date, a percentage, empty cells in
//   records, a cell right of the last header, an empty row 5, data in row 7
// - right.xls: row 3 holds a cell only right of the last header, data after
// - empty-a1.xls: A1 empty, data elsewhere
// - wide.xls: headers in all 256 columns an .xls sheet has
// - formats.xls / .xlsx / .ods: a Chinese date format, grouped decimals, a
//   formula, cells with a line break and with quotes; a second sheet,
//   which is the active one
// - display.xls / .xlsx / .ods: a header and one record of General numbers
//   (85.3333333333333, 110101200001011000), texts that look like numbers
//   ("007", an 18-digit identity number), dates and a time in formats of
//   the sheet's own, a number with blanks around it, a percentage, TRUE and
//   an error
// - titled.xls / .xlsx / .ods: a title merged over four columns, an empty
//   row and a note above the column names in row 4, two records
// - builtin.xlsx: a header and one record in Excel's built-in formats by id
//   (14 short date, 22, 15, 18, 20, 21, 46, 10, 49), its long date and
//   system time codes and an accounting format, written as Excel writes them
QString workbookFixture(const QString& name);

// Writes a flat ODF spreadsheet of these sheets (named 1, 2, ...), every
// text a string cell; the office opens it as it opens any workbook.
void writeFlatWorkbook(const QString& path, const QList<platform::SheetTexts>& sheets);

}  // namespace vorvel::test
