#include "SettingsFile.h"

#include "ProfileText.h"
#include "ProgramFolder.h"
#include "RegularFile.h"

namespace vorvel {

namespace {

// A set.ini holds a few dozen lines; one far larger is not one.
constexpr qint64 kMaxSettingsBytes = 4 * 1024 * 1024;

}  // namespace

SettingsFile::SettingsFile(QString programFolder)
    : m_programFolder(std::move(programFolder))
{
}

QString SettingsFile::path() const { return inFolder(m_programFolder, QStringLiteral("set.ini")); }

QString SettingsFile::read(const QString& section, const QString& key, const QString& defaultValue) const
{
    const std::expected<QByteArray, FileReadError> bytes = readRegularFile(path(), kMaxSettingsBytes);
    if (!bytes)
        return defaultValue;
    const ProfileText profile = ProfileText::parse(*bytes);
    return profile.value(section, key).value_or(defaultValue);
}

bool SettingsFile::write(const QString& section, const QString& key, const QString& value)
{
    // A line break inside a value would turn the rest into entries of its own.
    if (value.contains(u'\n') || value.contains(u'\r') || key.contains(u'=')) {
        m_lastError = QStringLiteral("设置值含有换行符或等号，不能保存");
        return false;
    }
    // What is there is kept whole: a set.ini that cannot be read is not
    // replaced by one holding this entry alone.
    const std::expected<QByteArray, FileReadError> old = readRegularFile(path(), kMaxSettingsBytes);
    if (!old && old.error().kind != FileReadError::Kind::Missing) {
        m_lastError = old.error().message;
        return false;
    }
    ProfileText profile = ProfileText::parse(old.value_or(QByteArray()));
    profile.setValue(section, key, value);

    if (const std::expected<void, QString> written = writeWholeFile(path(), profile.bytes()); !written) {
        m_lastError = written.error();
        return false;
    }
    m_lastError.clear();
    return true;
}

std::optional<QString> SettingsFile::startupProblem() const
{
    const std::expected<QByteArray, FileReadError> bytes = readRegularFile(path(), kMaxSettingsBytes);
    if (bytes || bytes.error().kind == FileReadError::Kind::Missing)
        return std::nullopt;
    return QStringLiteral("没有读取设置文件 %1：%2。\n程序按没有设置的样子启动，这个文件没有改动。")
        .arg(path(), bytes.error().message);
}

QString SettingsFile::writeFailedMessage() const { return QStringLiteral("设置没有保存到 %1：%2").arg(path(), m_lastError); }

}  // namespace vorvel
