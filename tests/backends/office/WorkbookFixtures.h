#pragma once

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
QString workbookFixture(const QString& name);

}  // namespace vorvel::test
