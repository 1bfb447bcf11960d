/*
 * Builds the settings for the office of the current user and derives from them the strings needed
 * to start and reach it. forCurrentUser fixes the program folder, names the pipe after the user id
 * and puts the profile under the XDG cache folder; the other methods turn these fields into the
 * soffice path, the profile URL and the UNO accept string, which connectUrl prefixes with "uno:".
 */
#include "OfficeSettings.h"

#include <QDir>
#include <QUrl>
#include <unistd.h>

namespace vorvel::office {

OfficeSettings OfficeSettings::forCurrentUser()
{
    OfficeSettings settings;
    settings.programFolder = QStringLiteral("/usr/lib/libreoffice/program");
    // With uid 1000 the pipe is "vorvel-1000", so each account gets a different name.
    settings.pipeName = QStringLiteral("vorvel-%1").arg(::getuid());
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    // A relative XDG_CACHE_HOME is ignored, as the XDG base directory rules require.
    if (cache.isEmpty() || !QDir::isAbsolutePath(cache))
        cache = QDir::homePath() + QStringLiteral("/.cache");
    settings.profileFolder = cache + QStringLiteral("/vorvel/office-profile");
    return settings;
}

QString OfficeSettings::sofficePath() const
{
    return programFolder + QStringLiteral("/soffice");
}

QString OfficeSettings::profileUrl() const
{
    // FullyEncoded percent-encodes non-ASCII characters of the profile path.
    return QUrl::fromLocalFile(profileFolder).toString(QUrl::FullyEncoded);
}

QString OfficeSettings::acceptString() const
{
    return QStringLiteral("pipe,name=%1;urp;StarOffice.ComponentContext").arg(pipeName);
}

QString OfficeSettings::connectUrl() const
{
    return QStringLiteral("uno:") + acceptString();
}

}  // namespace vorvel::office
