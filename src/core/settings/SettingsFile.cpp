#include "SettingsFile.h"

#include "ProfileText.h"

#include <QFile>
#include <QSaveFile>

namespace vorvel {

SettingsFile::SettingsFile(QString programFolder)
    : m_programFolder(std::move(programFolder))
{
}

QString SettingsFile::path() const
{
    return m_programFolder + QStringLiteral("/set.ini");
}

QString SettingsFile::read(const QString& section, const QString& key, const QString& defaultValue) const
{
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly))
        return defaultValue;
    const ProfileText profile = ProfileText::parse(file.readAll());
    return profile.value(section, key).value_or(defaultValue);
}

bool SettingsFile::write(const QString& section, const QString& key, const QString& value)
{
    // A line break inside a value would turn the rest into entries of its own.
    if (value.contains(u'\n') || value.contains(u'\r') || key.contains(u'=')) {
        m_lastError = QStringLiteral("设置值含有换行符或等号，不能保存");
        return false;
    }
    QByteArray old;
    QFile current(path());
    if (current.exists()) {
        if (!current.open(QIODevice::ReadOnly)) {
            m_lastError = current.errorString();
            return false;
        }
        old = current.readAll();
        current.close();
    }
    ProfileText profile = ProfileText::parse(old);
    profile.setValue(section, key, value);

    QSaveFile out(path());
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        m_lastError = out.errorString();
        return false;
    }
    // Unbuffered, so a short write (full disk) shows in the count here;
    // QSaveFile would otherwise commit what fitted.
    const QByteArray bytes = profile.bytes();
    if (out.write(bytes) != bytes.size()) {
        m_lastError = out.error() != QFileDevice::NoError ? out.errorString() : QStringLiteral("磁盘已满");
        out.cancelWriting();
        return false;
    }
    if (!out.commit()) {
        m_lastError = out.errorString();
        return false;
    }
    m_lastError.clear();
    return true;
}

QString SettingsFile::writeFailedMessage() const
{
    return QStringLiteral("设置没有保存到 %1：%2").arg(path(), m_lastError);
}

}  // namespace vorvel
