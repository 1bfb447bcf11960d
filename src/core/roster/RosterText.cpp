/*
 * Converts between roster text and the RosterModel. rosterLines splits text into lines, and the
 * other functions rejoin those lines with CR LF, count their TAB pieces or append them as record
 * rows, while rosterRecordsText turns the model back into text.
 */
#include "RosterText.h"

#include "RosterModel.h"

#include <algorithm>

namespace vorvel {

QStringList rosterLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        // A CR directly followed by LF counts as one break, so "a\r\nb" gives two lines while
        // "a\n\nb" gives three with an empty middle one.
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QString rosterTextWithCrLf(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 16);
    for (const QString& line : rosterLines(text)) {
        out += line;
        out += QStringLiteral("\r\n");
    }
    return out;
}

QString rosterRecordsText(const RosterModel& model)
{
    QString out;
    for (int row = 1; row < model.rowCount(); ++row) {
        QStringList cells = model.recordValues(row);
        // Trailing empty cells are dropped, so a record whose cells are all empty is written as a
        // bare CR LF.
        while (!cells.isEmpty() && cells.back().isEmpty())
            cells.removeLast();
        out += cells.join(u'\t');
        out += QStringLiteral("\r\n");
    }
    return out;
}

int rosterColumnCount(const QString& text)
{
    int columns = 0;
    for (const QString& line : rosterLines(text))
        columns = std::max(columns, int(line.count(u'\t')) + (line.isEmpty() ? 0 : 1));
    return columns;
}

FillResult appendRosterRows(RosterModel& model, const QString& text)
{
    FillResult result;
    const QStringList lines = rosterLines(text);
    RosterModel::Batch batch(model);
    const int columns = model.columnCount();
    for (int i = 0; i < lines.size(); ++i) {
        // Numbered by the row it lands in, so record k is always row k.
        const int row = model.rowCount();
        model.appendRow(QString::number(row));
        const QStringList pieces = lines.at(i).split(u'\t');
        // An empty line leaves the row with its number only.
        if (pieces.size() == 1 && pieces.front().isEmpty())
            continue;
        for (int j = 0; j < pieces.size(); ++j) {
            // Column 0 holds the number, so with 11 columns pieces 0 to 9 fill columns 1 to 10. An
            // eleventh piece stops the line and counts it once in linesCut.
            if (j + 1 >= columns) {
                ++result.linesCut;
                break;
            }
            model.setCell(row, j + 1, pieces.at(j));
        }
    }
    // rows counts every line, empty ones too.
    result.rows = static_cast<int>(lines.size());
    return result;
}

}  // namespace vorvel
