#pragma once

#include <QList>
#include <QString>

namespace vorvel::test {

// One cell of a workbook written the way Excel writes it: a number format
// by its id, with a code only for ids from 164 on (the built-in ones, such
// as 14 for the short date, carry none in the file).
struct XlsxCell {
    enum class Type { Number, Text, Boolean, Error };
    int formatId = 0;
    QString code;  // for formatId >= 164
    Type type = Type::Number;
    QString value;  // as the file holds it: "36526", "007", "1", "#DIV/0!"
};

// Writes a one-sheet .xlsx file with these rows from A1, packed by hand
// (stored, not compressed), as no office writes built-in format ids.
void writeXlsx(const QString& path, const QList<QList<XlsxCell>>& rows);

}  // namespace vorvel::test
