#pragma once

#include "RosterModel.h"

#include <QList>
#include <QString>
#include <vector>

namespace vorvel {

// One change of the roster that can be undone and done again. Each keeps
// only what it needs to go the other way.
class RosterChange {
public:
    virtual ~RosterChange() = default;
    virtual void undo(RosterModel& model) = 0;
    virtual void redo(RosterModel& model) = 0;
};

// One cell's text.
class CellChange final : public RosterChange {
public:
    CellChange(int row, int column, QString other);
    void undo(RosterModel& model) override { swap(model); }
    void redo(RosterModel& model) override { swap(model); }

private:
    void swap(RosterModel& model);
    int m_row;
    int m_column;
    QString m_other;  // the text the cell does not hold now
};

// Record rows inserted (or, the other way round, deleted), each with its
// cells; rows ascending. The records are numbered anew either way.
class RowsChange final : public RosterChange {
public:
    struct Row {
        int row;
        std::vector<QString> cells;
    };
    RowsChange(QList<Row> rows, bool insertion);
    void undo(RosterModel& model) override { apply(model, !m_insertion); }
    void redo(RosterModel& model) override { apply(model, m_insertion); }

private:
    void apply(RosterModel& model, bool insert);
    QList<Row> m_rows;
    bool m_insertion;
};

// The whole roster exchanged for another: a paste, an import, a clear.
class ContentChange final : public RosterChange {
public:
    explicit ContentChange(RosterModel::Content other);
    void undo(RosterModel& model) override { model.swapContent(m_other); }
    void redo(RosterModel& model) override { model.swapContent(m_other); }

private:
    RosterModel::Content m_other;  // the roster not shown now
};

}  // namespace vorvel
