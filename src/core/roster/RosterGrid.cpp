#include "RosterGrid.h"

#include "ColumnWidth.h"
#include "HeaderLine.h"
#include "RosterColumns.h"
#include "RosterModel.h"
#include "RosterText.h"
#include "core/platform/Clipboard.h"
#include "core/platform/Dialogs.h"
#include "core/roster/PrintRange.h"
#include "core/settings/RunLog.h"
#include "core/settings/SettingsFile.h"

namespace vorvel {

namespace {

constexpr int kMinimumWidth = 50;
constexpr int kClearedWidth = 80;

// The lines of a paste split into their TAB-separated pieces.
QList<QStringList> splitLines(const QStringList& lines)
{
    QList<QStringList> split;
    for (const QString& line : lines)
        split.append(line.split(u'\t'));
    return split;
}

}  // namespace

RosterGrid::RosterGrid(RosterModel& model, SettingsFile& settings, platform::Clipboard& clipboard, platform::Dialogs& dialogs,
                       PrintRange& range, platform::Ticker& saveTicker, Clock clock)
    : m_model(model)
    , m_settings(settings)
    , m_clipboard(clipboard)
    , m_dialogs(dialogs)
    , m_range(range)
    , m_editor(model)
    , m_store(model, settings, dialogs, saveTicker, std::move(clock))
{
    // Each edit, undo or redo schedules a save; replacements are saved by their own commands.
    QObject::connect(&m_editor, &RosterEditor::edited, [this] { m_store.saveSoon(); });
}

QString RosterGrid::headerQuestion() { return QStringLiteral("第一行是标题吗？"); }

QString RosterGrid::clearQuestion() { return QStringLiteral("确定要清除名册吗？\n清除后可以按 Ctrl+Z 恢复。"); }

void RosterGrid::writeDefaultHeader()
{
    m_model.setCell(0, 0, QStringLiteral("序号"));
    const QStringList names = rosterColumns::defaultNames();
    for (int column = 1; column <= names.size(); ++column)
        m_model.setCell(0, column, rosterColumns::headerCell(names.at(column - 1), column));
}

void RosterGrid::pasteFromClipboard()
{
    QStringList lines = rosterLines(m_clipboard.text());
    const QList<QStringList> pieces = splitLines(lines);
    RosterModel pasted;
    // The question is asked only when the first line looks like names; if the operator declines,
    // that line stays a record.
    if (looksLikeHeaderLine(pieces) && m_dialogs.question(headerQuestion())) {
        QStringList names = pieces.front();
        // Trailing empty names are dropped, then the list is widened to the widest record line: 3
        // names over lines of 5 items give empty names for columns 4 and 5.
        while (!names.isEmpty() && names.back().trimmed().isEmpty())
            names.removeLast();
        // Every column of the records gets a header, named or not.
        qsizetype widest = names.size();
        for (const QStringList& line : pieces.mid(1))
            widest = std::max(widest, line.size());
        names.resize(widest);
        // Names are trimmed and lose their TABs and line breaks, as a cell's text would.
        for (QString& name : names)
            name = RosterEditor::cellText(name.trimmed());
        rosterColumns::setColumns(pasted, names);
        // The header line is no record, so it is left out of both the filled text and the saved
        // text.
        lines.removeFirst();
    } else {
        // The columns stay as they are.
        pasted.setColumnCount(m_model.columnCount());
        for (int column = 0; column < m_model.columnCount(); ++column)
            pasted.setCell(0, column, m_model.cell(0, column));
    }
    // Lines are joined with a CR LF after each one, the last included; no lines give an empty
    // text.
    const QString text = lines.isEmpty() ? QString() : lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    const FillResult filled = appendRosterRows(pasted, text);
    replaceRoster(pasted);
    m_store.saveNew(text);

    // Read after the replacement, so the column count is the pasted roster's, less the 序号 column.
    if (filled.linesCut > 0)
        m_dialogs.information(QStringLiteral("有 %1 行的项数多于表格的 %2 列，多出的部分没有放进表格。")
                                  .arg(filled.linesCut)
                                  .arg(m_model.columnCount() - 1));
}

void RosterGrid::clear()
{
    // An empty roster asks nothing and records no step; only the widths are reset.
    if (m_model.recordCount() <= 0) {
        m_model.setAllColumnWidths(kClearedWidth);
        return;
    }
    if (!m_dialogs.question(clearQuestion()))
        return;
    // As in replaceRoster, edits not yet saved are written before the roster changes.
    m_store.flush();
    RosterModel cleared;
    // The cleared roster keeps the header and the column count; only the records go.
    cleared.setColumnCount(m_model.columnCount());
    for (int column = 0; column < m_model.columnCount(); ++column)
        cleared.setCell(0, column, m_model.cell(0, column));
    cleared.setAllColumnWidths(kClearedWidth);
    m_editor.replace(cleared);
}

void RosterGrid::reloadLast()
{
    const RosterStore::Stored stored = m_store.readLast();
    if (stored.refused) {
        // Not a snapshot the program wrote; a missing or unreadable one
        // simply gives no records.
        m_dialogs.information(QStringLiteral("上次的名册 %1 没有载入：%2。\n名册是空的；set.ini 没有改动。")
                                  .arg(stored.path, stored.refused->message));
    }
    QString ignored;
    const std::optional<QStringList> names =
        rosterColumns::namesForRecords(stored.names, rosterColumnCount(stored.text), &ignored);
    if (!ignored.isEmpty()) {
        RunLog(m_settings.programFolder())
            .write(QStringLiteral("列名文件 %1 没有使用（%2），名册按默认列名显示")
                       .arg(rosterColumns::namesFilePath(stored.path), ignored));
    }
    if (names)
        rosterColumns::setColumns(m_model, *names);
    // Records go straight into the shown model, not through the editor, so the reload is no step
    // of the history.
    appendRosterRows(m_model, stored.text);
    // Both range boxes get the record last stored in the settings.
    m_range.setSingle(m_settings.read(settingKeys::lastRecord));
    fitColumns();
}

void RosterGrid::replaceRoster(RosterModel& replacement)
{
    // Edits not yet saved belong to the roster before.
    m_store.flush();
    // Fitted before the hand-over, so the roster arrives with its widths already set.
    fitColumns(replacement);
    m_editor.replace(replacement);
}

void RosterGrid::fitColumns() { fitColumns(m_model); }

void RosterGrid::fitColumns(RosterModel& model)
{
    RosterModel::Batch batch(model);
    model.setAllColumnWidths(kMinimumWidth);
    const int rows = model.rowCount();
    for (int column = 0; column < model.columnCount(); ++column) {
        int width = kMinimumWidth;
        // The header row counts too, so a column is at least as wide as its name with its
        // placeholder.
        for (int row = 0; row < rows; ++row)
            width = std::max(width, wantedColumnWidth(model.cell(row, column)));
        model.setColumnWidth(column, width);
    }
}

}  // namespace vorvel
