#pragma once

#include "core/settings/RegularFile.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace vorvel {

class RosterModel;
class SettingsFile;
namespace platform {
class Dialogs;
class Ticker;
}  // namespace platform

// Keeps the roster the grid shows as the snapshot that set.ini names
// (记录/最后数据文件), so that the next start shows it again. A snapshot is
// the records' text as the Windows program reads it; the names of columns
// other than the default ones go into a file beside it (rosterColumns).
//
// A paste or an import starts a snapshot of its own. Edits are saved a
// moment after they stop, all into one snapshot per roster: the first edit
// of a pasted, imported or reloaded roster starts a new file, so the earlier
// one stays as it was, and later edits rewrite it.
class RosterStore {
public:
    using Clock = std::function<QDateTime()>;
    // Edits within this time are saved together.
    static constexpr int saveDelayMs = 300;

    // saveTicker: what waits the delay of saveSoon() (a timer in the
    // program, stepped by hand in the tests); the store's alone.
    RosterStore(RosterModel& model, SettingsFile& settings, platform::Dialogs& dialogs, platform::Ticker& saveTicker,
                Clock clock);

    struct Stored {
        QString path;  // the snapshot set.ini named
        QString text;
        std::optional<QStringList> names;
        // Why the snapshot set.ini names was not read; nothing when it was,
        // or when it is missing (then there are simply no records).
        std::optional<FileReadError> refused;
    };
    // The snapshot set.ini names and the column names beside it, each read
    // only when it is a regular file of a sane size. It counts as saved from
    // then on.
    Stored readLast();

    // A new snapshot holding `text` and the model's column names, named in
    // set.ini. On failure the operator is told and set.ini keeps naming the
    // snapshot before.
    bool saveNew(const QString& text);
    // The roster as the grid shows it now, a moment from now.
    void saveSoon();
    // Saves at once what saveSoon() holds back.
    void flush();
    bool hasPendingSave() const { return m_savePending; }

private:
    void cancelPendingSave();
    bool saveEdited();
    bool write(const QString& path, const QString& text, const std::optional<QStringList>& names);

    RosterModel& m_model;
    SettingsFile& m_settings;
    platform::Dialogs& m_dialogs;
    platform::Ticker& m_saveTicker;
    Clock m_clock;
    bool m_savePending = false;
    // The snapshot edits are written into; empty until the first edit of
    // the roster shown.
    QString m_editPath;
    // What the named snapshot holds, so that an undo back to it writes nothing.
    QString m_savedText;
    std::optional<QStringList> m_savedNames;
    bool m_failureTold = false;
};

}  // namespace vorvel
