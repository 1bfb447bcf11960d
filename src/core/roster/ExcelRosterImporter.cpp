#include "ExcelRosterImporter.h"

#include "RosterColumns.h"
#include "RosterGrid.h"
#include "RosterModel.h"
#include "RosterText.h"
#include "core/platform/Progress.h"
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
    QString error;
    m_progress.startBusy(QStringLiteral("正在读取名册 %1").arg(path));
    const std::optional<platform::SheetTexts> sheet = m_office.run([&] { return readFirstSheet(path, &error); });
    m_progress.finish();
    if (!sheet) {
        m_dialogs.information(failureMessage(path, error));
        return;
    }
    RosterModel imported;
    fillGrid(imported, rosterFromSheet(*sheet));
    m_grid.replaceRoster(imported);
    // Kept like a paste, so the next start shows the imported roster.
    m_grid.store().saveNew(rosterRecordsText(m_model));
}

std::optional<platform::SheetTexts> ExcelRosterImporter::readFirstSheet(const QString& path, QString* error)
{
    std::optional<platform::SheetTexts> sheet;
    if (!m_reader.start()) {
        *error = m_reader.lastError();
    } else if (!m_reader.openWorkbook(path)) {
        *error = m_reader.lastError();
    } else {
        if (m_reader.selectWorksheet(1))
            sheet = m_reader.readUsedArea();
        if (!sheet)
            *error = m_reader.lastError();
        m_reader.closeWorkbook();
    }
    m_reader.quit();
    return sheet;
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
