/*
 * Applies the operator's roster edits to the model and records each one as a RosterChange in a
 * linear history. m_done counts the steps in effect: undo steps it back and reverses that change,
 * redo reapplies the next one, and a new change first drops every step past m_done. Inserts and
 * deletes are carried out by their own change's redo, so doing and redoing share one path.
 */
#include "RosterEditor.h"

#include "ColumnWidth.h"
#include "RosterChanges.h"

#include <algorithm>

namespace vorvel {

RosterEditor::RosterEditor(RosterModel& model, QObject* parent)
    : QObject(parent)
    , m_model(model)
{
}

RosterEditor::~RosterEditor() = default;

QString RosterEditor::cellText(const QString& text)
{
    QString clean = text;
    for (QChar& c : clean) {
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    }
    return clean;
}

void RosterEditor::record(std::unique_ptr<RosterChange> change)
{
    // A new step after undos discards the undone steps, so they can no longer be redone.
    m_history.resize(m_done);
    m_history.push_back(std::move(change));
    // Past the limit the oldest step is dropped; m_done then equals the size, for example 100
    // after the 101st step.
    if (m_history.size() > std::size_t(historyLimit))
        m_history.erase(m_history.begin());
    m_done = m_history.size();
    Q_EMIT historyChanged();
}

bool RosterEditor::setCell(int row, int column, const QString& text)
{
    // Row 0 is the header and column 0 holds the record number, so neither can be edited here.
    if (row < 1 || row >= m_model.rowCount() || column < 1 || column >= m_model.columnCount())
        return false;
    const QString clean = cellText(text);
    QString before = m_model.cell(row, column);
    // Compared after cleaning, so typing a TAB over a blank records nothing.
    if (before == clean)
        return false;
    m_model.setCell(row, column, clean);
    // A longer text widens its column as a paste would; nothing narrows.
    const int wanted = wantedColumnWidth(clean);
    if (wanted > m_model.columnWidth(column))
        m_model.setColumnWidth(column, wanted);
    record(std::make_unique<CellChange>(row, column, std::move(before)));
    Q_EMIT edited();
    return true;
}

bool RosterEditor::insertRow(int row)
{
    if (row < 1 || row > m_model.rowCount())
        return false;
    auto change = std::make_unique<RowsChange>(QList<RowsChange::Row>{{row, {}}}, true);
    change->redo(m_model);
    record(std::move(change));
    Q_EMIT edited();
    return true;
}

bool RosterEditor::deleteRows(const QList<int>& rows)
{
    QList<int> sorted = rows;
    // Sorted and made unique so the change lists each row once in ascending order, which
    // RowsChange needs to delete from the bottom up.
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    QList<RowsChange::Row> deleted;
    for (int row : std::as_const(sorted)) {
        // Each row's cells are kept so that undoing the delete can put the row back.
        if (row >= 1 && row < m_model.rowCount())
            deleted.append({row, m_model.rowCells(row)});
    }
    if (deleted.isEmpty())
        return false;
    auto change = std::make_unique<RowsChange>(std::move(deleted), false);
    change->redo(m_model);
    record(std::move(change));
    Q_EMIT edited();
    return true;
}

void RosterEditor::replace(RosterModel& replacement)
{
    RosterModel::Content content;
    replacement.swapContent(content);
    m_model.swapContent(content);
    // `content` now holds the roster that was shown, for the undo.
    record(std::make_unique<ContentChange>(std::move(content)));
}

void RosterEditor::undo()
{
    if (!canUndo())
        return;
    --m_done;
    m_history[m_done]->undo(m_model);
    Q_EMIT historyChanged();
    Q_EMIT edited();
}

void RosterEditor::redo()
{
    if (!canRedo())
        return;
    m_history[m_done]->redo(m_model);
    ++m_done;
    Q_EMIT historyChanged();
    Q_EMIT edited();
}

}  // namespace vorvel
