#pragma once

#include "core/platform/Dialogs.h"
#include "core/platform/WorkbookReader.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace vorvel {

class OfficeThread;
class RosterGrid;
class RosterModel;
namespace platform {
class Progress;
}

// What the import takes from a worksheet: the header texts of sheet columns
// 1 to n and, for each record, its n texts.
struct SheetRoster {
    QStringList headers;
    QList<QStringList> records;
};

// How a roster file is taken in.
struct ImportOptions {
    // Kept for the next start, as a paste is; a run from the command line
    // leaves the window's roster alone.
    bool keepForNextStart = true;
    // For a terminal: messages in Chinese and English, about no grid, and
    // the row of the column names said rather than asked.
    bool commandLine = false;
    // The sheet row (1 is the first) that names the columns; 0: the row a
    // person would take (findHeaderRow), put to the operator in the window
    // when it is not row 1.
    int headerRow = 0;
};

// The command behind 导入名册...: replaces the roster with the first
// worksheet of a workbook the operator picks, each cell as a Chinese Excel
// shows it (see CellText.h). The sheet is read whole before
// the grid changes, so a workbook that cannot be read leaves the roster as it
// was. The imported roster is kept as a snapshot, as a paste is, and the
// import can be undone.
class ExcelRosterImporter {
public:
    // The reader is used on the office thread only; the operator sees a
    // busy indicator meanwhile.
    ExcelRosterImporter(RosterModel& model, RosterGrid& grid, platform::WorkbookReader& reader, platform::Dialogs& dialogs,
                        platform::Progress& progress, OfficeThread& office);

    void importRoster();
    // The same without the dialog: the roster from this workbook; false when
    // it could not be read, which the operator has been told. Kept for the
    // next start, as a paste is, unless keepForNextStart is false (a run
    // from the command line leaves the window's roster alone).
    bool importFile(const QString& path, bool keepForNextStart = true);
    bool importFile(const QString& path, const ImportOptions& options);

    // The headers run from column A of the header row (index into `rows`,
    // 0 for the sheet's row 1) to its first empty cell; the records from the
    // row below to the row before the first one empty in all header columns.
    // Cells right of the last header are not part of the roster.
    static SheetRoster rosterFromSheet(const platform::SheetTexts& rows, qsizetype headerRow = 0);
    // "第 3 行是列名吗？" with the row's names, asked when the names are not
    // in the sheet's first row.
    static QString headerRowQuestion(int sheetRow, const QStringList& names);

    static QString dialogTitle();
    static QList<platform::FileFilter> fileFilters();
    static QString failureMessage(const QString& path, const QString& reason);
    // Why a chosen file is refused before the office sees it: it is empty,
    // unreadable, or no regular file.
    static std::optional<QString> refusedBeforeOpening(const QString& path);

private:
    Result<platform::SheetCells> readFirstSheet(const QString& path);
    static void fillGrid(RosterModel& model, const SheetRoster& roster);
    // The index of the row that names the columns, as the options say or as
    // found (and asked about); nothing when the row asked for names none.
    std::optional<qsizetype> headerRowOf(const platform::SheetTexts& rows, const QString& path, const ImportOptions& options);
    void tell(const ImportOptions& options, const QString& chinese, const QString& english);

    RosterModel& m_model;
    RosterGrid& m_grid;
    platform::WorkbookReader& m_reader;
    platform::Dialogs& m_dialogs;
    platform::Progress& m_progress;
    OfficeThread& m_office;
};

}  // namespace vorvel
