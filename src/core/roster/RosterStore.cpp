#include "RosterStore.h"

#include "RosterColumns.h"
#include "RosterDataFile.h"
#include "RosterModel.h"
#include "RosterText.h"
#include "core/platform/Dialogs.h"
#include "core/platform/Ticker.h"
#include "core/settings/SettingsFile.h"

namespace vorvel {

RosterStore::RosterStore(RosterModel& model, SettingsFile& settings, platform::Dialogs& dialogs, platform::Ticker& saveTicker,
                         Clock clock)
    : m_model(model)
    , m_settings(settings)
    , m_dialogs(dialogs)
    , m_saveTicker(saveTicker)
    , m_clock(std::move(clock))
{
}

RosterStore::Stored RosterStore::readLast()
{
    const QString path = m_settings.read(settingKeys::lastDataFile);
    Stored stored;
    stored.path = path;
    if (const std::expected<QString, FileReadError> text = RosterDataFile::read(path)) {
        stored.text = *text;
        stored.names = rosterColumns::readNames(path);
    } else if (text.error().kind == FileReadError::Kind::NotRegular || text.error().kind == FileReadError::Kind::TooLarge) {
        stored.refused = text.error();
    }
    m_editPath.clear();
    m_savedText = rosterTextWithCrLf(stored.text);
    m_savedNames = stored.names;
    return stored;
}

bool RosterStore::saveNew(const QString& text)
{
    cancelPendingSave();
    const QString path = RosterDataFile::pathFor(m_settings.programFolder(), m_clock());
    m_editPath.clear();
    m_failureTold = false;
    return write(path, text, rosterColumns::customNames(m_model));
}

void RosterStore::saveSoon()
{
    // Each edit starts the delay again: a burst is saved once, after it.
    m_savePending = true;
    m_saveTicker.start(saveDelayMs, [this] { flush(); });
}

void RosterStore::flush()
{
    if (m_savePending) {
        cancelPendingSave();
        saveEdited();
    }
}

void RosterStore::cancelPendingSave()
{
    m_saveTicker.stop();
    m_savePending = false;
}

bool RosterStore::saveEdited()
{
    const QString text = rosterRecordsText(m_model);
    const std::optional<QStringList> names = rosterColumns::customNames(m_model);
    if (text == m_savedText && names == m_savedNames)
        return true;
    const QString path = m_editPath.isEmpty() ? RosterDataFile::pathFor(m_settings.programFolder(), m_clock()) : m_editPath;
    if (!write(path, text, names))
        return false;
    m_editPath = path;
    return true;
}

bool RosterStore::write(const QString& path, const QString& text, const std::optional<QStringList>& names)
{
    const QString crLfText = rosterTextWithCrLf(text);
    QString error;
    // The names first: a snapshot named in set.ini is never shown under
    // another roster's column names.
    const bool named = rosterColumns::writeNames(path, names, &error);
    const bool written = named && RosterDataFile::write(path, crLfText, &error);
    if (named && !written) {
        // A snapshot that kept its text gets its names back; a new one that
        // was not written leaves no names behind.
        QString ignored;
        rosterColumns::writeNames(path, path == m_editPath ? m_savedNames : std::nullopt, &ignored);
    }
    if (!written) {
        // The setting keeps naming the previous snapshot, so a restart shows
        // the roster that was last saved rather than nothing. Told once
        // until a save works again, however often the operator edits.
        if (!m_failureTold)
            m_dialogs.information(QStringLiteral("名册没有保存到 %1：%2\n下次启动时显示的是上一次保存的名册。").arg(path, error));
        m_failureTold = true;
        return false;
    }
    m_failureTold = false;
    m_savedText = crLfText;
    m_savedNames = names;
    if (!m_settings.write(settingKeys::lastDataFile, path)) {
        m_dialogs.information(m_settings.writeFailedMessage());
        return false;
    }
    return true;
}

}  // namespace vorvel
