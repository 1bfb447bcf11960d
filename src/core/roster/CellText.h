#pragma once

#include "core/platform/SheetCell.h"

#include <QString>

namespace vorvel {

// How a worksheet cell reads on the roster: as a Chinese Excel shows it in
// a column of standard width, whatever the locale of the machine.
// - Text reads as stored ("007" and long digit strings stay as they are),
//   with what a text format adds around it but not its padding.
// - Numbers in the General format (or the Text format): generalNumberText.
// - The built-in dates and times in their Chinese forms: short date
//   2000/1/1, long date 2000年1月1日, short date and time 2000/1/1 13:05;
//   other date and time formats as their codes say (dateTimeText).
// - Fraction formats (# ?/?, # ??/??, # ?/10, ...) as Excel shows them
//   (fractionText), without the blanks they pad with.
// - TRUE and FALSE for logical values, whatever their format.
// - Every other number format as the sheet defines it, in the spreadsheet
//   program's rendering, without the blanks an accounting format pads with.
// - An error as the program shows it (#DIV/0!).
QString cellText(const platform::SheetCell& cell);

// The cells of a sheet read this way, row by row.
QList<QStringList> cellTexts(const platform::SheetCells& cells);

}  // namespace vorvel
