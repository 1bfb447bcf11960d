#include "ExcelRosterImporter.h"

#include "RosterGrid.h"
#include "RosterModel.h"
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
    return {
        {QStringLiteral("*.xls"), {QStringLiteral("*.xls")}},
        {QStringLiteral("*.xlsx"), {QStringLiteral("*.xlsx")}},
        {QStringLiteral("*.ods"), {QStringLiteral("*.ods")}},
        {QStringLiteral("*.csv"), {QStringLiteral("*.csv")}},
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
    importFile(path);
}

bool ExcelRosterImporter::importFile(const QString& path)
{
    QString error;
    m_progress.startBusy(QStringLiteral("正在读取名册 %1").arg(path));
    const std::optional<platform::SheetTexts> sheet = m_office.run([&] { return readFirstSheet(path, &error); });
    m_progress.finish();
    if (!sheet) {
        m_dialogs.information(failureMessage(path, error));
        return false;
    }
    fillGrid(rosterFromSheet(*sheet));
    m_grid.fitColumns();
    return true;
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

void ExcelRosterImporter::fillGrid(const SheetRoster& roster)
{
    RosterModel::Batch batch(m_model);
    m_model.deleteAllRows();
    m_model.appendRow(QStringLiteral("序号"));
    m_model.setColumnCount(int(roster.headers.size()) + 1);
    for (int k = 0; k < roster.headers.size(); ++k)
        m_model.setCell(0, k + 1, roster.headers.at(k));
    int row = 0;
    for (const QStringList& values : roster.records) {
        ++row;
        m_model.appendRow(QString::number(row));
        for (int k = 0; k < values.size(); ++k)
            m_model.setCell(row, k + 1, values.at(k));
    }
}

}  // namespace vorvel
