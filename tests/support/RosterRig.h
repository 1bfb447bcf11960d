#pragma once

#include "core/roster/ExcelRosterImporter.h"
#include "core/roster/PrintRange.h"
#include "core/roster/RosterGrid.h"
#include "core/roster/RosterModel.h"
#include "core/settings/SettingsFile.h"
#include "core/worker/OfficeThread.h"
#include "fakes/FakeClipboard.h"
#include "fakes/FakeDialogs.h"
#include "fakes/FakeProgress.h"
#include "fakes/FakeTicker.h"
#include "fakes/FakeWorkbookReader.h"
#include "support/SteppedTime.h"
#include "support/TempProgramFolder.h"

namespace vorvel::test {

// The roster and its commands (paste, clear, import) in a program folder of
// their own, over fakes of the clipboard, the boxes and the spreadsheet, and
// of the time: the delayed save waits for saveTicker, the office's watchdog
// for officeTime.
struct RosterRig {
    TempProgramFolder folder;
    SettingsFile settings{folder.path()};
    FakeClipboard clipboard;
    FakeDialogs dialogs;
    PrintRange range;
    RosterModel model;
    // What the clock says when a snapshot is named.
    QDateTime now = QDateTime::currentDateTime();
    FakeTicker saveTicker;
    RosterGrid grid{model, settings, clipboard, dialogs, range, saveTicker, [this] { return now; }};
    FakeWorkbookReader reader;
    FakeProgress progress;
    SteppedTime officeTime;
    OfficeThread office;
    ExcelRosterImporter importer{model, grid, reader, dialogs, progress, office};

    RosterRig() { office.watchdog().setTiming(officeTime.timing()); }
};

}  // namespace vorvel::test
