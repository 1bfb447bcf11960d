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

// The command behind 导入名册...: replaces the roster with the first
// worksheet of a workbook the operator picks. The sheet is read whole before
// the grid changes, so a workbook that cannot be read leaves the roster as it
// was. Nothing is saved: no snapshot, no setting.
class ExcelRosterImporter {
public:
    // The reader is used on the office thread only; the operator sees a
    // busy indicator meanwhile.
    ExcelRosterImporter(RosterModel& model, RosterGrid& grid, platform::WorkbookReader& reader,
                        platform::Dialogs& dialogs, platform::Progress& progress, OfficeThread& office);

    void importRoster();
    // The same without the dialog: the roster from this workbook; false when
    // it could not be read, which the operator has been told.
    bool importFile(const QString& path);

    // The headers run from A1 to the first empty cell of row 1; the records
    // from row 2 to the row before the first one empty in all header columns.
    // Cells right of the last header are not part of the roster.
    static SheetRoster rosterFromSheet(const platform::SheetTexts& rows);

    static QString dialogTitle();
    static QList<platform::FileFilter> fileFilters();
    static QString failureMessage(const QString& path, const QString& reason);

private:
    std::optional<platform::SheetTexts> readFirstSheet(const QString& path, QString* error);
    void fillGrid(const SheetRoster& roster);

    RosterModel& m_model;
    RosterGrid& m_grid;
    platform::WorkbookReader& m_reader;
    platform::Dialogs& m_dialogs;
    platform::Progress& m_progress;
    OfficeThread& m_office;
};

}  // namespace vorvel
