#pragma once

#include "RosterModel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

namespace vorvel {

class RosterChange;

// Every change the operator makes to the roster, kept so that it can be
// undone (Ctrl+Z) and done again (Ctrl+Y): a cell typed in the grid, rows
// added or deleted, and a paste, an import or a clear, which replace the
// whole roster. Record k stays row k with k in column 0 throughout.
//
// The history lives here, beside the roster, rather than in the window: the
// paste, the import and the clear are commands of the logic, and they and
// their undoing are tested without a window.
class RosterEditor : public QObject {
    Q_OBJECT

public:
    // Steps kept; the oldest go first.
    static constexpr int historyLimit = 100;

    explicit RosterEditor(RosterModel& model, QObject* parent = nullptr);
    ~RosterEditor() override;

    RosterModel& model() { return m_model; }

    // A record's cell (row and column from 1). TABs and line breaks become
    // blanks, since a snapshot line cannot hold them. False when the cell is
    // no record cell or already holds that text.
    bool setCell(int row, int column, const QString& text);
    // An empty record at `row` (1 to recordCount() + 1); the records from
    // there on move down one.
    bool insertRow(int row);
    // Deletes these records (rows that hold none are ignored); the records
    // after them move up. False when none was deleted.
    bool deleteRows(const QList<int>& rows);
    // The whole roster becomes `replacement`'s content (which the model
    // given loses); one step of the history.
    void replace(RosterModel& replacement);

    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < m_history.size(); }
    void undo();
    void redo();

    // A text as a cell may hold it: TABs and line breaks become blanks.
    static QString cellText(const QString& text);

Q_SIGNALS:
    // The operator changed the roster by an edit, or by undoing or redoing
    // any step. A replacement itself does not count: its command keeps it.
    void edited();
    // What can be undone or redone changed.
    void historyChanged();

private:
    void record(std::unique_ptr<RosterChange> change);

    RosterModel& m_model;
    std::vector<std::unique_ptr<RosterChange>> m_history;
    std::size_t m_done = 0;  // steps of m_history in effect now
};

}  // namespace vorvel
