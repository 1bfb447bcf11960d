#include "FakeWorkbookReader.h"

#include "core/platform/CellAddress.h"
#include "core/platform/OfficeTimeLimits.h"

namespace vorvel::test {

bool FakeWorkbookReader::begin(const QString& operation, const QString& argument)
{
    calls.append(argument.isEmpty() ? operation : operation + u' ' + argument);
    m_lastError.clear();
    if (operation == QLatin1String("start") && !m_running)
        platform::officeStartBegins();
    const HangingCall::Outcome hang = m_hang.pass(operation);
    if (hang != HangingCall::Outcome::Ran) {
        m_running = false;
        m_open.clear();
    }
    if (hang == HangingCall::Outcome::EndedDuring) {
        m_lastError = QStringLiteral("the office was ended during %1").arg(operation);
        return false;
    }
    const auto failure = failures.constFind(operation);
    if (failure != failures.cend()) {
        m_lastError = failure.value();
        return false;
    }
    return true;
}

platform::SheetCells FakeWorkbookReader::textCells(const platform::SheetTexts& texts)
{
    platform::SheetCells cells;
    for (const QStringList& row : texts) {
        QList<platform::SheetCell> cellRow;
        for (const QString& text : row) {
            platform::SheetCell cell;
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
    if (book == workbooks.cend() || m_sheet < 0 || m_sheet >= book->size())
        return nullptr;
    return &book->at(m_sheet);
}

bool FakeWorkbookReader::start()
{
    if (!begin(QStringLiteral("start")))
        return false;
    m_running = true;
    return true;
}

bool FakeWorkbookReader::openWorkbook(const QString& path)
{
    if (!begin(QStringLiteral("openWorkbook"), path))
        return false;
    if (!m_running) {
        m_lastError = QStringLiteral("not started");
        return false;
    }
    if (!workbooks.contains(path)) {
        m_lastError = QStringLiteral("文件不存在");
        return false;
    }
    m_open = path;
    m_sheet = 0;
    return true;
}

bool FakeWorkbookReader::selectWorksheet(int number)
{
    if (!begin(QStringLiteral("selectWorksheet"), QString::number(number)))
        return false;
    if (m_open.isEmpty() || number < 1 || number > workbooks.value(m_open).size()) {
        m_lastError = QStringLiteral("no such sheet");
        return false;
    }
    m_sheet = number - 1;
    return true;
}

std::optional<platform::SheetCell> FakeWorkbookReader::readCell(const QString& address)
{
    if (!begin(QStringLiteral("readCell"), address))
        return std::nullopt;
    const platform::SheetCells* rows = sheet();
    const std::optional<CellPosition> at = parseCellAddress(address);
    if (!rows || !at) {
        m_lastError = QStringLiteral("cannot read %1").arg(address);
        return std::nullopt;
    }
    return rows->value(at->row - 1).value(at->column - 1);
}

std::optional<platform::SheetCells> FakeWorkbookReader::readUsedArea()
{
    if (!begin(QStringLiteral("readUsedArea")))
        return std::nullopt;
    const platform::SheetCells* rows = sheet();
    if (!rows) {
        m_lastError = QStringLiteral("no workbook");
        return std::nullopt;
    }
    return *rows;
}

void FakeWorkbookReader::closeWorkbook()
{
    begin(QStringLiteral("closeWorkbook"));
    m_open.clear();
}

void FakeWorkbookReader::quit()
{
    begin(QStringLiteral("quit"));
    m_open.clear();
    m_running = false;
}

}  // namespace vorvel::test
