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
