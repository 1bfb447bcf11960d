#pragma once

#include <QDateTime>
#include <functional>

namespace vorvel {

class PrintRange;
class RosterModel;
class SettingsFile;
namespace platform {
class Clipboard;
class Dialogs;
}  // namespace platform

// The roster commands of the main window: default header, paste, clear,
// reload of the last snapshot, and column fitting.
class RosterGrid {
public:
    using Clock = std::function<QDateTime()>;

    RosterGrid(RosterModel& model, SettingsFile& settings, platform::Clipboard& clipboard,
               platform::Dialogs& dialogs, PrintRange& range, Clock clock = &QDateTime::currentDateTime);

    void writeDefaultHeader();
    // Replaces the roster with the clipboard's text and keeps it as a snapshot
    // for the next start.
    void pasteFromClipboard();
    // Back to the header row only; the snapshot stays for the next start.
    void clear();
    void reloadLast();
    void fitColumns();

    // Width in pixels that a text needs: 9.1 per stored byte, halves up.
    static int wantedWidth(const QString& text);

private:
    RosterModel& m_model;
    SettingsFile& m_settings;
    platform::Clipboard& m_clipboard;
    platform::Dialogs& m_dialogs;
    PrintRange& m_range;
    Clock m_clock;
};

}  // namespace vorvel
