#pragma once

#include "RosterEditor.h"
#include "RosterStore.h"

#include <QDateTime>
#include <functional>

namespace vorvel {

class PrintRange;
class RosterModel;
class SettingsFile;
namespace platform {
class Clipboard;
class Dialogs;
class Ticker;
}  // namespace platform

// The roster commands of the main window: default header, paste, clear,
// reload of the last snapshot, and column fitting. Every change goes
// through the editor, so it can be undone, and the roster shown is kept as
// the snapshot for the next start.
class RosterGrid {
public:
    using Clock = std::function<QDateTime()>;

    // saveTicker: what waits the delay of the snapshot's save (RosterStore).
    RosterGrid(RosterModel& model, SettingsFile& settings, platform::Clipboard& clipboard, platform::Dialogs& dialogs,
               PrintRange& range, platform::Ticker& saveTicker, Clock clock = &QDateTime::currentDateTime);

    void writeDefaultHeader();
    // Replaces the roster with the clipboard's text and keeps it as a snapshot
    // for the next start. A first line that looks like column names is
    // asked about; if it is one, it names the columns and is no record.
    void pasteFromClipboard();
    // Asks first; then back to the header row only. The snapshot stays for
    // the next start, and Ctrl+Z brings the roster back.
    void clear();
    void reloadLast();
    void fitColumns();

    // The whole roster becomes `replacement`'s (an import), columns fitted,
    // as one step of the history.
    void replaceRoster(RosterModel& replacement);

    RosterEditor& editor() { return m_editor; }
    RosterStore& store() { return m_store; }

    // Every column as wide as its widest text needs, at least 50 pixels.
    static void fitColumns(RosterModel& model);

    static QString headerQuestion();
    static QString clearQuestion();

private:
    RosterModel& m_model;
    SettingsFile& m_settings;
    platform::Clipboard& m_clipboard;
    platform::Dialogs& m_dialogs;
    PrintRange& m_range;
    RosterEditor m_editor;
    RosterStore m_store;
};

}  // namespace vorvel
