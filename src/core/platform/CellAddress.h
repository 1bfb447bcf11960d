#pragma once

#include <QString>
#include <optional>

namespace vorvel {

// A1-style cell addresses as spreadsheets write them. Columns and rows count
// from 1; column 1 is A, 26 is Z, 27 is AA, 702 is ZZ, 703 is AAA.
struct CellPosition {
    int column = 0;
    int row = 0;
};

// The column's letters; empty for a column below 1.
QString columnLetters(int column);
// "A1" for column 1, row 1; empty when either is below 1.
QString cellAddress(int column, int row);
// Letters in either case followed by the row number, nothing else. Nothing
// for any other text or a position beyond what an int holds.
std::optional<CellPosition> parseCellAddress(const QString& address);

}  // namespace vorvel
