#include "ExcelRosterImporter.h"

#include "CellText.h"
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
                                         platform::Dialogs& dialogs, platform::Progress& progress,
                                         OfficeThread& office)
    : m_model(model)
    , m_grid(grid)
    , m_reader(reader)
    , m_dialogs(dialogs)
    , m_progress(progress)
    , m_office(office)
{
}

QString ExcelRosterImporter::dialogTitle()
{
    return QStringLiteral("请选择名册文件");
}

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
    if (path.isEmpty())
        return;
    importFile(path, true);
}

bool ExcelRosterImporter::importFile(const QString& path, bool keepForNextStart)
{
    // An empty file, or one that is no file at all, never reaches the office
    // (which takes a pipe for a file and waits on it).
    if (const std::optional<QString> refused = refusedBeforeOpening(path)) {
        m_dialogs.information(failureMessage(path, *refused));
        return false;
    }
    QString error;
    QString notice;
    m_progress.startBusy(QStringLiteral("正在读取名册 %1").arg(path));
    std::optional<platform::SheetCells> sheet = m_office.run(
        [&] {
            std::optional<platform::SheetCells> read = readFirstSheet(path, &error);
            notice = m_reader.takeNotice();
            return read;
        },
        &m_progress);
    const bool stopped = m_progress.stopRequested();
    m_progress.finish();
    if (!notice.isEmpty())
        m_dialogs.information(notice);
    if (stopped) {
        m_dialogs.information(QStringLiteral("已停止导入 %1\n表格中的名册没有改变。").arg(path));
        return false;
    }
    if (const std::optional<Failure> cut = m_office.cutShort(); cut && !sheet)
        error = cut->reason + QStringLiteral("（") + cut->detail + QStringLiteral("）");
    if (!sheet) {
        m_dialogs.information(failureMessage(path, error));
        return false;
    }
    RosterModel imported;
    fillGrid(imported, rosterFromSheet(cellTexts(*sheet)));
    m_grid.replaceRoster(imported);
    // Kept like a paste, so the next start shows the imported roster.
    if (keepForNextStart)
        m_grid.store().saveNew(rosterRecordsText(m_model));
    return true;
}

std::optional<platform::SheetCells> ExcelRosterImporter::readFirstSheet(const QString& path, QString* error)
{
    // Each call is timed: one that hangs ends the office.
    const auto call = [](auto&& step) {
        const OfficeCall timed;
        return step();
    };
    std::optional<platform::SheetCells> sheet;
    if (!call([&] { return m_reader.start(); })) {
        *error = m_reader.lastError();
    } else if (!call([&] { return m_reader.openWorkbook(path); })) {
        *error = m_reader.lastError();
    } else {
        if (call([&] { return m_reader.selectWorksheet(1); }))
            sheet = call([&] { return m_reader.readUsedArea(); });
        if (!sheet)
            *error = m_reader.lastError();
        call([&] { m_reader.closeWorkbook(); });
    }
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
    if (*size == 0)
        return QStringLiteral("文件是空的（0 字节）");
    return std::nullopt;
}

SheetRoster ExcelRosterImporter::rosterFromSheet(const platform::SheetTexts& rows)
{
    SheetRoster roster;
    if (rows.isEmpty())
        return roster;
    for (const QString& text : rows.front()) {
        if (text.isEmpty())
            break;
        roster.headers.append(text);
    }
    const qsizetype n = roster.headers.size();
    for (qsizetype j = 1; j < rows.size(); ++j) {
        QStringList values = rows.at(j).mid(0, n);
        values.resize(n);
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
