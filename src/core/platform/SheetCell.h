#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace vorvel::platform {

// A cell's number format as the spreadsheet program states it. The logic
// decides from these facts how the cell reads (see roster/CellText.h).
struct NumberFormat {
    // The program's own predefined formats whose look follows the machine's
    // locale; a workbook's formats map to them when they are Excel's
    // built-in ones of the same kind.
    enum class Predefined {
        None,
        General,
        Text,
        Boolean,
        ShortDate,      // the locale's short date, as Excel's built-in 14
        LongDate,       // the locale's long date
        ShortDateTime,  // the locale's short date and hours:minutes, as Excel's built-in 22
    };

    // The format code in the program's own spelling: keywords in capitals
    // (YYYY, MM, DD, HH, SS, AM/PM), literals in quotes or after a
    // backslash, sections separated by semicolons.
    QString code;
    // The format's own language as a BCP 47 tag ("zh-CN"); empty when it
    // follows the program's locale.
    QString language;
    Predefined predefined = Predefined::None;
    bool showsDateOrTime = false;

    friend bool operator==(const NumberFormat&, const NumberFormat&) = default;
};

// What the spreadsheet program knows of one cell.
struct SheetCell {
    enum class Kind { Empty, Text, Number, Logical, Error };

    Kind kind = Kind::Empty;
    // Number: the value, for a date the days since nullDate (a fraction is
    // the time of day). Logical: 1 for TRUE, 0 for FALSE. Also the result
    // of a formula.
    double number = 0;
    // Text: the text as stored.
    QString text;
    // The program's own text for the cell as it shows it (an error's text).
    QString shown;
    NumberFormat format;
    // The workbook's day 0 (1899-12-30 for Excel's 1900 date system,
    // 1904-01-01 for its 1904 system).
    QDate nullDate{1899, 12, 30};

    friend bool operator==(const SheetCell&, const SheetCell&) = default;
};

// A worksheet's cells row by row from row 1, each row from column A; rows
// are as long as the widest one.
using SheetCells = QList<QList<SheetCell>>;

}  // namespace vorvel::platform
