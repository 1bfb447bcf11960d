#pragma once

#include <QString>
#include <QStringList>

namespace vorvel {

class RosterModel;

// Lines of a pasted roster. Lines end at CR LF as the Windows clipboard
// writes them, and also at a lone LF or CR as other desktops write them; a
// break at the very end ends the last line and starts no other.
QStringList rosterLines(const QString& text);

// The same lines joined with CR LF after each, as a snapshot stores them.
QString rosterTextWithCrLf(const QString& text);

// The records of the model as a snapshot holds them: a line a record, its
// cells from column 1 joined by TABs, empty cells at the end left out, CR LF
// after each line.
QString rosterRecordsText(const RosterModel& model);

// The most TAB pieces a line of the text has: its record columns.
int rosterColumnCount(const QString& text);

struct FillResult {
    int rows = 0;
    int linesCut = 0;  // lines with more TAB pieces than the grid has columns
};

// Appends one record row per line: column 0 gets the row's number, the
// TAB-separated pieces go into columns 1 and up. Pieces beyond the last
// column have no cell.
FillResult appendRosterRows(RosterModel& model, const QString& text);

}  // namespace vorvel
