#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace vorvel {

// The roster as a table of text cells. Row 0 is the header row, record k is
// row k with k in column 0, and the record's values are columns 1 and up.
// A plain class: the window shows it through an adapter, and the commands and
// tests use it without a window.
class RosterModel {
public:
    static constexpr int initialColumnCount = 11;
    static constexpr int initialColumnWidth = 80;

    // Told about every change, so a view can follow.
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void rosterAboutToReset() = 0;
        virtual void rosterReset() = 0;
        virtual void cellChanged(int row, int column) = 0;
        virtual void columnWidthsChanged() = 0;
        // One record row comes or goes; the rows below move.
        virtual void rowAboutToBeInserted(int row) = 0;
        virtual void rowInserted() = 0;
        virtual void rowAboutToBeRemoved(int row) = 0;
        virtual void rowRemoved() = 0;
        // The cells of one column from firstRow to lastRow changed at once.
        virtual void cellsChanged(int firstRow, int lastRow, int column) = 0;
    };

    // The whole table: what a replacement of the roster swaps in and out.
    struct Content {
        std::vector<std::vector<QString>> rows;
        std::vector<int> widths;
        int columnCount = initialColumnCount;
    };

    // Groups many changes into one reset of the views.
    class Batch {
    public:
        explicit Batch(RosterModel& model);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        RosterModel& m_model;
    };

    RosterModel();

    int rowCount() const { return static_cast<int>(m_rows.size()); }
    int columnCount() const { return m_columnCount; }
    int recordCount() const { return rowCount() - 1; }

    QString cell(int row, int column) const;
    // Cells outside the table are ignored.
    void setCell(int row, int column, const QString& text);

    void setColumnCount(int count);
    void appendColumn();
    // Appends a row at the bottom with firstCell in column 0.
    void appendRow(const QString& firstCell = {});
    void deleteRow(int row);
    // Deletes every row, the header row included.
    void deleteAllRows();
    // Inserts a record row at `row` (1 to rowCount()) holding these cells,
    // cut or filled to the column count; the rows below move down.
    void insertRow(int row, std::vector<QString> cells = {});
    // Every cell of one row; none for a row outside the table.
    std::vector<QString> rowCells(int row) const;
    // Column 0 of every row from `fromRow` on holds its row number again.
    void renumberRecords(int fromRow);
    // Exchanges the whole table with `other` in one step.
    void swapContent(Content& other);

    int columnWidth(int column) const;
    void setColumnWidth(int column, int width);
    void setAllColumnWidths(int width);

    // Columns 1 to the last of a record row: the values a merge receives.
    QStringList recordValues(int row) const;

    void setObserver(Observer* observer) { m_observer = observer; }

private:
    void structureAboutToChange();
    void structureChanged();

    std::vector<std::vector<QString>> m_rows;
    std::vector<int> m_widths;
    int m_columnCount = initialColumnCount;
    Observer* m_observer = nullptr;
    int m_batchDepth = 0;
};

}  // namespace vorvel
