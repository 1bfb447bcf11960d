#pragma once

#include "SettingsKeys.h"

#include <QString>
#include <optional>

namespace vorvel {

// The settings file set.ini in the program folder. Every read opens the file
// afresh and every write stores one entry at once, so two copies of the
// program share it and nothing is cached.
class SettingsFile {
public:
    explicit SettingsFile(QString programFolder);

    QString path() const;
    QString programFolder() const { return m_programFolder; }

    // The stored value, or defaultValue when the file, section or key is absent.
    QString read(const QString& section, const QString& key, const QString& defaultValue = {}) const;

    // Stores one entry, keeping every other line of the file as it was. The
    // file is replaced in one step, so a failed write leaves the old file
    // whole. Returns false (and keeps the reason in lastError) on failure.
    bool write(const QString& section, const QString& key, const QString& value);

    QString read(const SettingKey& entry, const QString& defaultValue = {}) const
    {
        return read(entry.sectionName(), entry.keyName(), defaultValue);
    }
    bool write(const SettingKey& entry, const QString& value) { return write(entry.sectionName(), entry.keyName(), value); }
    QString lastError() const { return m_lastError; }

    // Read at start: set.ini is read only when it is a regular file of
    // sane size (a pipe or a device there must not hold the program). The
    // operator's message when it is there but was not read; the program then
    // runs on defaults and writes nothing over it.
    std::optional<QString> startupProblem() const;

    // The operator's message for a write that failed.
    QString writeFailedMessage() const;

private:
    QString m_programFolder;
    QString m_lastError;
};

}  // namespace vorvel
