/*
 * Reads workbooks that the office opens over its connection and turns their cells into platform
 * values. Private holds the connection, the one open model with its path, the chosen sheet index
 * and a WorkbookCells made at the first read, and it runs every office call through guarded, which
 * forgets the workbook when the office dies. The calls go in this order: start, openWorkbook, an
 * optional selectWorksheet, then readCell or readUsedArea; closeWorkbook or the next openWorkbook
 * drops the state. readUsedArea has the office export the sheet as CSV to get the texts as shown,
 * then pairs them with the cells' values and formats.
 */
#include "OfficeWorkbookReader.h"

#include "SheetCsv.h"
#include "WorkbookCells.h"
#include "backends/office/connection/GuardedCall.h"
#include "backends/office/connection/OfficeConnection.h"
#include "backends/office/connection/UnoBridge.h"
#include "backends/office/documents/ClaimedLoad.h"
#include "backends/office/documents/CloseModel.h"
#include "backends/office/documents/LoadChecks.h"
#include "backends/office/documents/StoreDocument.h"
#include "core/platform/CellAddress.h"

#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XSheetCellCursor.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/sheet/XUsedAreaCursor.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/text/XTextRange.hpp>
#include <com/sun/star/util/CloseVetoException.hpp>
#include <com/sun/star/util/XCloseable.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

using namespace css;
using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace vorvel::office {

namespace {

// The suffix is compared without regard to case, so "ROSTER.CSV" counts as CSV.
bool isCsvPath(const QString& path) { return QFileInfo(path).suffix().compare(QStringLiteral("csv"), Qt::CaseInsensitive) == 0; }

}  // namespace

struct OfficeWorkbookReader::Private {
    explicit Private(OfficeSettings settings)
        : connection(std::move(settings))
    {
    }

    // Checked before every read: a connection first, then an open model.
    Result<> needWorkbook() const;
    // The sheet is looked up by sheetIndex again on each call instead of being kept as a
    // reference.
    Reference<sheet::XSpreadsheet> currentSheet();
    // Runs office calls (see guardedOfficeCall); an office that died drops
    // its workbook.
    template <typename Call>
    auto guarded(const QString& what, Call call) -> decltype(call())
    {
        // The handler runs when the office has died: the workbook is forgotten, and the failure
        // carries the office's own text and the OfficeDown kind.
        return guardedOfficeCall(connection, what, call, [this](const QString& officeText) {
            forgetWorkbook();
            return Failure{QStringLiteral("LibreOffice 已经退出或崩溃；下次导入时将重新启动"), officeText,
                           Failure::Kind::OfficeDown};
        });
    }
    void forgetWorkbook();
    // WorkbookCells caches number formats and the null date of one workbook, so it is made lazily
    // and dropped along with the workbook.
    WorkbookCells& cells();

    OfficeConnection connection;
    Reference<frame::XModel> workbook;
    std::unique_ptr<WorkbookCells> workbookCells;  // made at the first read
    // Absolute path of the open workbook, and the entry removed from connection.clients(); empty
    // when no workbook is open.
    QString workbookPath;
    // Zero-based; selectWorksheet takes one-based numbers.
    int sheetIndex = 0;
};

namespace {

std::unexpected<Failure> notConnected()
{
    return failed(QStringLiteral("没有连接到 LibreOffice"), {}, Failure::Kind::OfficeDown);
}

}  // namespace

Result<> OfficeWorkbookReader::Private::needWorkbook() const
{
    if (!connection.isConnected())
        return notConnected();
    if (!workbook.is())
        return failed(QStringLiteral("没有打开的工作簿"));
    return {};
}

Reference<sheet::XSpreadsheet> OfficeWorkbookReader::Private::currentSheet()
{
    const Reference<container::XIndexAccess> sheets(
        Reference<sheet::XSpreadsheetDocument>(workbook, UNO_QUERY_THROW)->getSheets(), UNO_QUERY_THROW);
    return Reference<sheet::XSpreadsheet>(sheets->getByIndex(sheetIndex), UNO_QUERY_THROW);
}

WorkbookCells& OfficeWorkbookReader::Private::cells()
{
    if (!workbookCells)
        workbookCells = std::make_unique<WorkbookCells>(workbook);
    return *workbookCells;
}

void OfficeWorkbookReader::Private::forgetWorkbook()
{
    // Returns the reader to its fresh state: no cells, no model, no path, sheet index 0.
    workbookCells.reset();
    if (!workbookPath.isEmpty())
        connection.clients().remove(workbookPath);
    workbook.clear();
    workbookPath.clear();
    sheetIndex = 0;
}

OfficeWorkbookReader::OfficeWorkbookReader(OfficeSettings settings)
    : d(std::make_unique<Private>(std::move(settings)))
{
}

// Closes any workbook still open; closeWorkbook lets no UNO exception out.
OfficeWorkbookReader::~OfficeWorkbookReader() { closeWorkbook(); }

Result<> OfficeWorkbookReader::start()
{
    if (d->connection.connect())
        return {};
    // A failed connect also drops any workbook kept from an earlier connection.
    d->forgetWorkbook();
    return failed(d->connection.lastError(), {}, Failure::Kind::OfficeDown);
}

Result<> OfficeWorkbookReader::openWorkbook(const QString& path)
{
    // Whatever was open is closed first, so even a failed open leaves no workbook behind.
    closeWorkbook();
    if (!d->connection.isConnected())
        return notConnected();
    const QFileInfo file(path);
    if (!file.isFile())
        return failed(QStringLiteral("文件不存在"));
    const QString absolute = file.absoluteFilePath();
    std::vector<beans::PropertyValue> arguments = {property("ReadOnly", Any(true))};
    const bool csvFile = isCsvPath(absolute);
    // A CSV file's bytes are read here only so the import options can be chosen from them; a file
    // that cannot be read fails before the office is asked.
    if (csvFile) {
        QFile in(absolute);
        if (!in.open(QIODevice::ReadOnly))
            return failed(QStringLiteral("文件无法读取：%1").arg(in.errorString()), in.errorString());
        arguments.push_back(property("FilterName", Any(toOUString(csv::filterName()))));
        arguments.push_back(property("FilterOptions", Any(toOUString(csv::importOptions(in.readAll())))));
    }
    return d->guarded(QStringLiteral("无法打开工作簿"), [&]() -> Result<> {
        const Reference<frame::XModel> model = loadClaimed(d->connection, absolute, arguments);
        // What the office cannot recognise it takes for lines of text; a
        // damaged workbook must not become a roster of its bytes.
        const bool workbook = model.is() && Reference<sheet::XSpreadsheetDocument>(model, UNO_QUERY).is() &&
                              (csvFile || loadFilterOf(model) != toOUString(csv::filterName()));
        // The model was not taken as a workbook. rejectLoad deals with it, and a true answer from
        // it gets a failure message of its own.
        if (!workbook) {
            if (rejectLoad(d->connection, absolute, model))
                return failed(QStringLiteral("文件有密码保护，请先在 Excel 中去掉密码再导入"));
            return failed(QStringLiteral("文件不是工作簿，或者已经损坏"));
        }
        // The reader's state changes only after a load has been accepted.
        d->workbook = model;
        d->workbookPath = absolute;
        d->sheetIndex = 0;
        return {};
    });
}

Result<> OfficeWorkbookReader::selectWorksheet(int number)
{
    if (Result<> open = d->needWorkbook(); !open)
        return open;
    return d->guarded(QStringLiteral("无法选择工作表"), [&]() -> Result<> {
        const Reference<container::XIndexAccess> sheets(
            Reference<sheet::XSpreadsheetDocument>(d->workbook, UNO_QUERY_THROW)->getSheets(), UNO_QUERY_THROW);
        // With three sheets only 1 to 3 are accepted; number 3 becomes sheetIndex 2.
        if (number < 1 || number > sheets->getCount())
            return failed(QStringLiteral("工作簿中没有第 %1 个工作表").arg(number));
        d->sheetIndex = number - 1;
        return {};
    });
}

Result<platform::SheetCell> OfficeWorkbookReader::readCell(const QString& address)
{
    if (Result<> open = d->needWorkbook(); !open)
        return failed(open.error());
    const std::optional<CellPosition> position = parseCellAddress(address);
    if (!position)
        return failed(QStringLiteral("单元格地址无效：%1").arg(address));
    return d->guarded(QStringLiteral("无法读取单元格 %1").arg(address), [&]() -> Result<platform::SheetCell> {
        // The office counts positions from 0 and the parsed address from 1: column 2, row 3 become
        // (1, 2).
        const sal_Int32 column = position->column - 1;
        const sal_Int32 row = position->row - 1;
        const Reference<table::XCellRange> range = d->currentSheet()->getCellRangeByPosition(column, row, column, row);
        const Reference<text::XTextRange> text(d->currentSheet()->getCellByPosition(column, row), UNO_QUERY_THROW);
        // The cell's string serves as its shown text; read gives a one-by-one table, and
        // value(0).value(0) takes its cell, or a default cell if the table is empty.
        return d->cells().read(range, {{toQString(text->getString())}}).value(0).value(0);
    });
}

Result<platform::SheetCells> OfficeWorkbookReader::readUsedArea()
{
    if (Result<> open = d->needWorkbook(); !open)
        return failed(open.error());
    // The folder and the CSV written into it are removed when folder goes out of scope, once this
    // call returns.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/vorvel-sheet-XXXXXX"));
    if (!folder.isValid())
        return failed(QStringLiteral("无法建立临时文件夹：%1").arg(folder.errorString()), folder.errorString());
    // exportOptions gets 0 for the first sheet and the one-based position for any other:
    // sheetIndex 2 passes 3.
    return d->guarded(QStringLiteral("无法读取工作表"), [&]() -> Result<platform::SheetCells> {
        // The first sheet is written to the very file named. Another one is
        // asked for by its number, and the office adds its name to the file
        // name, which works only in a UTF-8 locale (as Vorvel starts the
        // office); the one file written is read whatever its name.
        storeTo(d->workbook, folder.filePath(QStringLiteral("sheet.csv")), csv::filterName(),
                {property("FilterOptions", Any(toOUString(csv::exportOptions(d->sheetIndex == 0 ? 0 : d->sheetIndex + 1))))});
        const QStringList written = QDir(folder.path()).entryList(QDir::Files);
        // Exactly one file must appear; no file, or more than one, means the export did not happen
        // as asked.
        if (written.size() != 1)
            return failed(QStringLiteral("无法读取工作表：LibreOffice 没有写出它"));
        QFile file(folder.filePath(written.front()));
        if (!file.open(QIODevice::ReadOnly))
            return failed(QStringLiteral("无法读取工作表：%1").arg(file.errorString()), file.errorString());
        // The texts as the office shows them, and beside them what the cells
        // hold, from A1 to the end of the used area.
        const platform::SheetTexts shown = csv::parse(QString::fromUtf8(file.readAll()));
        // An empty parse means a sheet without cells, so no cursor is needed.
        if (shown.isEmpty())
            return platform::SheetCells();  // a sheet without cells
        const Reference<sheet::XSheetCellCursor> cursor = d->currentSheet()->createCursor();
        Reference<sheet::XUsedAreaCursor>(cursor, UNO_QUERY_THROW)->gotoEndOfUsedArea(false);
        const table::CellRangeAddress end = Reference<sheet::XCellRangeAddressable>(cursor, UNO_QUERY_THROW)->getRangeAddress();
        // The used area and the exported text can end in different places, so each bound takes the
        // larger. The rows are padded to equal width, so the first row gives the text's width: 4
        // exported columns and a used area ending at index 5 give lastColumn 5.
        const sal_Int32 lastColumn = std::max<sal_Int32>(end.EndColumn, sal_Int32(shown.front().size()) - 1);
        const sal_Int32 lastRow = std::max<sal_Int32>(end.EndRow, sal_Int32(shown.size()) - 1);
        // The range starts at A1 because the export starts there too, keeping shown[r][c] aligned
        // with the range.
        return d->cells().read(d->currentSheet()->getCellRangeByPosition(0, 0, lastColumn, lastRow), shown);
    });
}

void OfficeWorkbookReader::closeWorkbook()
{
    if (!d->workbook.is())
        return;
    // The model is copied before forgetWorkbook clears the member, so it can still be closed.
    const Reference<frame::XModel> model = d->workbook;
    // Forgotten whether or not the office still answers.
    d->forgetWorkbook();
    try {
        closeModel(model);
    } catch (const uno::Exception&) {
        // Gone with the office, or closing on its own.
    }
}

void OfficeWorkbookReader::quit()
{
    // The office is the one printing uses, so it keeps running, and so does
    // the line to it: the next import finds it at once, and an office that
    // died in between is noticed and replaced by the next start().
    closeWorkbook();
}

void OfficeWorkbookReader::abort()
{
    // Only the connection's thread-safe part: the engine's own state belongs
    // to the thread inside the call, which finds the office gone.
    d->connection.abort();
}

QString OfficeWorkbookReader::takeNotice() { return d->connection.takeNotice(); }

OfficeDiagnostics OfficeWorkbookReader::diagnostics() const { return d->connection.diagnostics(); }

int OfficeWorkbookReader::officeDocumentCount()
{
    // -1 means that there is no connection to ask.
    if (!d->connection.isConnected())
        return -1;
    const Result<int> count = d->guarded(QStringLiteral("无法列出文档"), [&]() -> Result<int> {
        // The components are counted by stepping through the enumeration; each element is
        // discarded.
        const Reference<container::XEnumeration> components = d->connection.desktop()->getComponents()->createEnumeration();
        int listed = 0;
        while (components->hasMoreElements()) {
            components->nextElement();
            ++listed;
        }
        return listed;
    });
    // A failed call also gives -1.
    return count.value_or(-1);
}

}  // namespace vorvel::office
