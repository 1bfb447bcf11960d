#pragma once

#include "Result.h"
#include "SheetCell.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vorvel::platform {

// The texts of a worksheet's cells, row by row from row 1, each row from
// column A. Rows are as long as the widest one.
using SheetTexts = QList<QStringList>;

// The spreadsheet program that reads roster workbooks. The logic does not
// know which program stands behind it. No call throws: a failure comes back
// as the Failure that says why in words the operator can read, of kind
// OfficeDown when the program could not be reached or went away.
class WorkbookReader {
public:
    virtual ~WorkbookReader() = default;

    // Finds the spreadsheet program or starts it; fails when neither works.
    virtual Result<> start() = 0;
    // Opens the file read-only, unseen and without running its macros.
    virtual Result<> openWorkbook(const QString& path) = 0;
    // Makes the sheet at this position (1 = the first) the one read from.
    virtual Result<> selectWorksheet(int number) = 0;
    // One cell by its A1 address, letters in either case; an empty cell for
    // an empty one, a failure when it cannot be read.
    virtual Result<SheetCell> readCell(const QString& address) = 0;
    // The cells of the sheet's used area from A1 to its last used row and
    // column; no rows for an empty sheet. One call, so it stays fast for
    // large sheets where readCell costs a round trip per cell.
    virtual Result<SheetCells> readUsedArea() = 0;
    // Closes the workbook without saving; nothing when none is open.
    virtual void closeWorkbook() = 0;
    // Lets go of the spreadsheet program. An open workbook is closed first.
    virtual void quit() = 0;

    // Ends the spreadsheet program's process now, from any thread (see
    // DocumentEngine::abort()); the call in flight fails, the next start()
    // starts afresh.
    virtual void abort() = 0;

    // A message for the operator from the calls so far that did not fail
    // them, given once (see DocumentEngine::takeNotice()); empty when there is
    // nothing to tell.
    virtual QString takeNotice() = 0;
};

}  // namespace vorvel::platform
