/*
 * Plays a spreadsheet program for the workbook code. Every public call first goes through begin(),
 * which records the call, passes the hang gate and applies any failure the test set for that
 * operation. When the gate reports that the office was ended, begin() forgets both the running
 * state and the open workbook, so later calls find no office. Cells are then read from the sheet
 * that openWorkbook() and selectWorksheet() chose.
 */
#include "FakeWorkbookReader.h"

#include "core/platform/CellAddress.h"
#include "core/platform/OfficeTimeLimits.h"

#include <algorithm>

namespace vorvel::test {

Result<> FakeWorkbookReader::begin(const QString& operation, const QString& argument)
{
    calls.append(argument.isEmpty() ? operation : operation + u' ' + argument);
    // Only a start that finds the office not running is announced, so a repeated start on a
    // running office announces nothing.
    if (operation == QLatin1String("start") && !m_running)
        platform::officeStartBegins();
    const HangingCall::Outcome hang = m_hang.pass(operation);
    // Both EndedBefore and EndedDuring mean the office process is gone. EndedBefore does not fail
    // here, but openWorkbook() then fails with "not started", and the cell reads fail because no
    // workbook is open.
    if (hang != HangingCall::Outcome::Ran) {
        m_running = false;
        m_open.clear();
    }
    if (hang == HangingCall::Outcome::EndedDuring)
        return failed(QStringLiteral("the office was ended during %1").arg(operation), {}, Failure::Kind::OfficeDown);
    // The test's failures are checked after the hang, so a call that was cut off fails as
    // OfficeDown even when a failure is also set for it.
    const auto failure = failures.constFind(operation);
    if (failure != failures.cend())
        return failed(failure.value());
    return {};
}

platform::SheetCells FakeWorkbookReader::textCells(const platform::SheetTexts& texts)
{
    platform::SheetCells cells;
    for (const QStringList& row : texts) {
        QList<platform::SheetCell> cellRow;
        for (const QString& text : row) {
            platform::SheetCell cell;
            // An empty text leaves the cell as a default-constructed cell. Rows of different
            // lengths are kept as given.
            if (!text.isEmpty()) {
                cell.kind = platform::SheetCell::Kind::Text;
                cell.text = text;
                cell.shown = text;
            }
            cell.format.predefined = platform::NumberFormat::Predefined::General;
            cellRow.append(cell);
        }
        cells.append(cellRow);
    }
    return cells;
}

const platform::SheetCells* FakeWorkbookReader::sheet() const
{
    const auto book = workbooks.constFind(m_open);
    // Null when no workbook is open or the sheet index lies outside that workbook's sheets.
    if (book == workbooks.cend() || m_sheet < 0 || m_sheet >= book->size())
        return nullptr;
    return &book->at(m_sheet);
}

Result<> FakeWorkbookReader::start()
{
    if (Result<> begun = begin(QStringLiteral("start")); !begun)
        return begun;
    m_running = true;
    return {};
}

Result<> FakeWorkbookReader::openWorkbook(const QString& path)
{
    // begin() runs before the checks, so the call is recorded and set failures apply even when the
    // office never started.
    if (Result<> begun = begin(QStringLiteral("openWorkbook"), path); !begun)
        return begun;
    if (!m_running)
        return failed(QStringLiteral("not started"), {}, Failure::Kind::OfficeDown);
    if (!workbooks.contains(path))
        return failed(QStringLiteral("文件不存在"));
    m_open = path;
    // Each opened workbook starts on its first sheet.
    m_sheet = 0;
    return {};
}

Result<> FakeWorkbookReader::selectWorksheet(int number)
{
    if (Result<> begun = begin(QStringLiteral("selectWorksheet"), QString::number(number)); !begun)
        return begun;
    if (m_open.isEmpty() || number < 1 || number > workbooks.value(m_open).size())
        return failed(QStringLiteral("no such sheet"));
    // Sheet numbers count from 1: selectWorksheet(2) selects index 1.
    m_sheet = number - 1;
    return {};
}

Result<platform::SheetCell> FakeWorkbookReader::readCell(const QString& address)
{
    if (Result<> begun = begin(QStringLiteral("readCell"), address); !begun)
        return failed(begun.error());
    const platform::SheetCells* rows = sheet();
    const std::optional<CellPosition> at = parseCellAddress(address);
    if (!rows || !at)
        return failed(QStringLiteral("cannot read %1").arg(address));
    // QList::value gives a default cell outside the data, so an address past the filled rows or
    // columns reads as an empty cell. For example, "B3" reads rows[2][1].
    return rows->value(at->row - 1).value(at->column - 1);
}

Result<platform::SheetCells> FakeWorkbookReader::readUsedArea()
{
    if (Result<> begun = begin(QStringLiteral("readUsedArea")); !begun)
        return failed(begun.error());
    const platform::SheetCells* rows = sheet();
    if (!rows)
        return failed(QStringLiteral("no workbook"));
    // As long as the widest row, as a sheet's used area is.
    qsizetype width = 0;
    for (const QList<platform::SheetCell>& row : *rows)
        width = std::max(width, row.size());
    platform::SheetCells area = *rows;
    // Short rows are padded with default cells. Rows of 2 and 5 cells both come back 5 wide.
    for (QList<platform::SheetCell>& row : area)
        row.resize(width);
    return area;
}

void FakeWorkbookReader::closeWorkbook()
{
    // The result is ignored, so the workbook is forgotten even when the call fails or hangs and is
    // ended.
    begin(QStringLiteral("closeWorkbook"));
    m_open.clear();
}

void FakeWorkbookReader::quit()
{
    begin(QStringLiteral("quit"));
    m_open.clear();
    // After quit, openWorkbook() fails with "not started" until start() is called again.
    m_running = false;
}

}  // namespace vorvel::test
