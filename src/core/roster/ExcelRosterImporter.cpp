/*
 * Reads the first worksheet of a workbook on the office thread, turns its cells into texts,
 * settles which row names the columns, and replaces the grid's roster with a new model built from
 * those columns and the records under them. importRoster asks for a path and passes it to
 * importFile. importFile refuses empty or irregular files before any office call, runs
 * readFirstSheet under a busy indicator, and reports a stop, a cut-short call or a read failure
 * without touching the grid. replaceRoster runs only once the whole sheet has been read and its
 * header row settled, and the snapshot is saved only when the options keep it.
 */
#include "ExcelRosterImporter.h"

#include "CellText.h"
#include "HeaderRow.h"
#include "RosterColumns.h"
#include "RosterGrid.h"
#include "RosterModel.h"
#include "RosterText.h"
#include "core/platform/Progress.h"
#include "core/settings/RegularFile.h"
#include "core/worker/OfficeThread.h"

#include <algorithm>

namespace vorvel {

ExcelRosterImporter::ExcelRosterImporter(RosterModel& model, RosterGrid& grid, platform::WorkbookReader& reader,
                                         platform::Dialogs& dialogs, platform::Progress& progress, OfficeThread& office)
    : m_model(model)
    , m_grid(grid)
    , m_reader(reader)
    , m_dialogs(dialogs)
    , m_progress(progress)
    , m_office(office)
{
}

QString ExcelRosterImporter::dialogTitle() { return QStringLiteral("请选择名册文件"); }

QList<platform::FileFilter> ExcelRosterImporter::fileFilters()
{
    // Every roster file at once first, so that no type looks missing.
    return {
        {QStringLiteral("名册文件"),
         {QStringLiteral("*.xls"), QStringLiteral("*.xlsx"), QStringLiteral("*.ods"), QStringLiteral("*.csv")}},
        {QStringLiteral("Excel 97-2003 工作簿"), {QStringLiteral("*.xls")}},
        {QStringLiteral("Excel 工作簿"), {QStringLiteral("*.xlsx")}},
        {QStringLiteral("OpenDocument 电子表格"), {QStringLiteral("*.ods")}},
        {QStringLiteral("CSV 文本"), {QStringLiteral("*.csv")}},
    };
}

QString ExcelRosterImporter::failureMessage(const QString& path, const QString& reason)
{
    return QStringLiteral("无法导入名册 %1\n%2\n表格中的名册没有改变。").arg(path, reason);
}

void ExcelRosterImporter::importRoster()
{
    const QString path = m_dialogs.openFile(dialogTitle(), fileFilters(), QString());
    // No path chosen: the roster stays as it is.
    if (path.isEmpty())
        return;
    // A roster picked in the window is always kept for the next start.
    importFile(path, true);
}

bool ExcelRosterImporter::importFile(const QString& path, bool keepForNextStart)
{
    return importFile(path, ImportOptions{.keepForNextStart = keepForNextStart});
}

bool ExcelRosterImporter::importFile(const QString& path, const ImportOptions& options)
{
    // Shows a read failure in the form the run needs and yields false, so each failure path can
    // end in one return; in the window the message also says the roster did not change.
    const auto cannotRead = [&](const QString& reason) {
        if (options.commandLine)
            tell(options, QStringLiteral("无法读取名册 %1\n%2").arg(path, reason),
                 QStringLiteral("Cannot read the roster %1").arg(path));
        else
            m_dialogs.information(failureMessage(path, reason));
        return false;
    };
    // An empty file, or one that is no file at all, never reaches the office
    // (which takes a pipe for a file and waits on it).
    if (const std::optional<QString> refused = refusedBeforeOpening(path))
        return cannotRead(*refused);
    // Filled by the lambda on the office thread and read here once run has returned; it is shown
    // even when the read failed or was stopped.
    QString notice;
    m_progress.startBusy(QStringLiteral("正在读取名册 %1").arg(path));
    const Result<platform::SheetCells> sheet = m_office.run(
        [&] {
            Result<platform::SheetCells> read = readFirstSheet(path);
            notice = m_reader.takeNotice();
            return read;
        },
        &m_progress);
    // A stop counts even when a sheet came back: that sheet is dropped and the grid stays as it
    // was.
    const bool stopped = m_progress.stopRequested();
    m_progress.finish();
    if (!notice.isEmpty())
        m_dialogs.information(notice);
    if (stopped) {
        if (options.commandLine)
            tell(options, QStringLiteral("已停止读取名册 %1").arg(path),
                 QStringLiteral("Stopped reading the roster %1").arg(path));
        else
            m_dialogs.information(QStringLiteral("已停止导入 %1\n表格中的名册没有改变。").arg(path));
        return false;
    }
    // A cut-short office call gives the message, with its detail in full-width brackets, only when
    // no sheet came back; a sheet that arrived anyway is still imported.
    if (const std::optional<Failure> cut = m_office.cutShort(); cut && !sheet)
        return cannotRead(cut->reason + QStringLiteral("（") + cut->detail + QStringLiteral("）"));
    if (!sheet)
        return cannotRead(sheet.error().reason);
    const platform::SheetTexts rows = cellTexts(*sheet);
    // Nothing here means the row asked for names no columns, and the operator has already been
    // told.
    const std::optional<qsizetype> headerRow = headerRowOf(rows, path, options);
    if (!headerRow)
        return false;
    const SheetRoster roster = rosterFromSheet(rows, *headerRow);
    // One column from a sheet of more is a header row gone wrong.
    const bool widerSheet = std::any_of(rows.cbegin(), rows.cend(), [](const QStringList& row) { return filledCells(row) > 1; });
    if (roster.headers.size() == 1 && widerSheet)
        tell(options,
             QStringLiteral("名册只有一列：第 %1 行只有一个列名“%2”，工作表中其他各列的内容没有导入。请检查列名所在的行。")
                 .arg(*headerRow + 1)
                 .arg(roster.headers.front()),
             QStringLiteral("The roster has one column only: row %1 names one column (\"%2\"); the sheet's other columns "
                            "were not read. Check the row of the column names.")
                 .arg(*headerRow + 1)
                 .arg(roster.headers.front()));
    // Built apart from the grid so that the grid takes the complete roster in one replaceRoster
    // call.
    RosterModel imported;
    fillGrid(imported, roster);
    m_grid.replaceRoster(imported);
    // Kept like a paste, so the next start shows the imported roster.
    if (options.keepForNextStart)
        m_grid.store().saveNew(rosterRecordsText(m_model));
    return true;
}

std::optional<qsizetype> ExcelRosterImporter::headerRowOf(const platform::SheetTexts& rows, const QString& path,
                                                          const ImportOptions& options)
{
    if (options.headerRow > 0) {
        // The option counts sheet rows from 1, rows from 0: --header-row 3 reads rows.at(2), which
        // must have a filled cell in column A.
        const qsizetype index = options.headerRow - 1;
        if (index < rows.size() && leadingFilledCells(rows.at(index)) > 0)
            return index;
        tell(options, QStringLiteral("名册 %1 的第 %2 行没有列名（A 列是空的）").arg(path).arg(options.headerRow),
             QStringLiteral("Row %2 of the roster %1 names no columns (its cell in column A is empty)")
                 .arg(path)
                 .arg(options.headerRow));
        return std::nullopt;
    }
    // The found index can lie past the last row; names are then empty.
    const qsizetype found = findHeaderRow(rows);
    const QStringList names = found < rows.size() ? rows.at(found).mid(0, leadingFilledCells(rows.at(found))) : QStringList();
    if (options.commandLine) {
        tell(options, QStringLiteral("名册的列名在第 %1 行：%2").arg(found + 1).arg(names.join(QStringLiteral("、"))),
             QStringLiteral("Column names taken from row %1 of the roster (--header-row N takes another row)").arg(found + 1));
        return found;
    }
    // A header found in row 1 is taken without asking; answering "no" falls back to index 0, the
    // sheet's first row.
    if (found == 0 || m_dialogs.question(headerRowQuestion(int(found) + 1, names)))
        return found;
    return 0;
}

QString ExcelRosterImporter::headerRowQuestion(int sheetRow, const QStringList& names)
{
    return QStringLiteral("第 %1 行是列名吗？\n\n%2\n\n选“否”则把第 1 行当作列名。")
        .arg(sheetRow)
        .arg(names.join(QStringLiteral("　")));
}

void ExcelRosterImporter::tell(const ImportOptions& options, const QString& chinese, const QString& english)
{
    // The window shows the Chinese text only; a terminal gets both lines.
    m_dialogs.information(options.commandLine ? chinese + u'\n' + english : chinese);
}

Result<platform::SheetCells> ExcelRosterImporter::readFirstSheet(const QString& path)
{
    // Each call is timed: one that hangs ends the office.
    const auto call = [](auto&& step) {
        // The OfficeCall lives for the one step, so each reader call is timed on its own.
        const OfficeCall timed;
        return step();
    };
    const Result<platform::SheetCells> sheet = [&]() -> Result<platform::SheetCells> {
        // A failed start or open returns here, before closeWorkbook, but quit below still runs.
        if (const Result<> started = call([&] { return m_reader.start(); }); !started)
            return failed(started.error());
        if (const Result<> opened = call([&] { return m_reader.openWorkbook(path); }); !opened)
            return failed(opened.error());
        const Result<> selected = call([&] { return m_reader.selectWorksheet(1); });
        // The used area is read only after the first worksheet was selected; otherwise the
        // selection's error is the result.
        Result<platform::SheetCells> read = selected ? call([&] { return m_reader.readUsedArea(); }) : failed(selected.error());
        // The workbook is closed whether or not selecting and reading succeeded; the result of
        // closing is ignored.
        call([&] { m_reader.closeWorkbook(); });
        return read;
    }();
    // quit runs on every path, a failed start included.
    call([&] { m_reader.quit(); });
    return sheet;
}

std::optional<QString> ExcelRosterImporter::refusedBeforeOpening(const QString& path)
{
    const std::expected<qint64, FileReadError> size = checkRegularFile(path);
    // A missing file is the reader's to report, as it reports any it cannot open.
    if (!size && size.error().kind == FileReadError::Kind::Missing)
        return std::nullopt;
    if (!size)
        return size.error().message;
    // A zero-byte file is refused here rather than handed to the office.
    if (*size == 0)
        return QStringLiteral("文件是空的（0 字节）");
    return std::nullopt;
}

SheetRoster ExcelRosterImporter::rosterFromSheet(const platform::SheetTexts& rows, qsizetype headerRow)
{
    SheetRoster roster;
    // A header row outside the sheet gives no headers and no records.
    if (headerRow < 0 || headerRow >= rows.size())
        return roster;
    // Headers stop at the first empty cell: "学号, 姓名, , 成绩" gives two headers, and column D is not
    // read.
    for (const QString& text : rows.at(headerRow)) {
        if (text.isEmpty())
            break;
        roster.headers.append(text);
    }
    const qsizetype n = roster.headers.size();
    for (qsizetype j = headerRow + 1; j < rows.size(); ++j) {
        QStringList values = rows.at(j).mid(0, n);
        // Short rows are padded with empty texts so each record has exactly n values: n = 3 and a
        // row ["x"] give ["x", "", ""].
        values.resize(n);
        // The first record empty in every header column ends the roster; rows below it are
        // dropped. With no headers, the first row below already counts as empty.
        if (std::all_of(values.cbegin(), values.cend(), [](const QString& text) { return text.isEmpty(); }))
            break;
        roster.records.append(values);
    }
    return roster;
}

void ExcelRosterImporter::fillGrid(RosterModel& model, const SheetRoster& roster)
{
    RosterModel::Batch batch(model);
    QStringList names;
    for (const QString& header : roster.headers)
        names.append(RosterEditor::cellText(header));
    rosterColumns::setColumns(model, names);
    // The row number is the label passed to appendRow; value k of a record goes to column k + 1.
    int row = 0;
    for (const QStringList& values : roster.records) {
        ++row;
        model.appendRow(QString::number(row));
        // A snapshot line holds no TAB or line break; a cell that had one
        // shows a blank there, as it will after the next start.
        for (int k = 0; k < values.size(); ++k)
            model.setCell(row, k + 1, RosterEditor::cellText(values.at(k)));
    }
}

}  // namespace vorvel
