#include "OfficeSettings.h"

#include "OfficePipe.h"

#include <QDir>
#include <QUrl>
#include <unistd.h>

namespace vorvel::office {

OfficeSettings OfficeSettings::forCurrentUser()
{
    OfficeSettings settings;
    settings.programFolder = QStringLiteral("/usr/lib/libreoffice/program");
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty() || !QDir::isAbsolutePath(cache))
        cache = QDir::homePath() + QStringLiteral("/.cache");
    settings.profileFolder = cache + QStringLiteral("/vorvel/office-profile");
    settings.pipeNameFile = cache + QStringLiteral("/vorvel/office-pipe");
    settings.pipeName = pipe::keptPipeName(settings.pipeNameFile);
    // Without a place to keep it every start would need an office of its
    // own; the plain name is still checked before each use.
    if (settings.pipeName.isEmpty())
        settings.pipeName = QStringLiteral("vorvel-%1").arg(::getuid());
    return settings;
}

QString OfficeSettings::sofficePath() const { return programFolder + QStringLiteral("/soffice"); }

QString OfficeSettings::profileUrl() const { return QUrl::fromLocalFile(profileFolder).toString(QUrl::FullyEncoded); }

QString OfficeSettings::acceptString() const
{
    return QStringLiteral("pipe,name=%1;urp;StarOffice.ComponentContext").arg(pipeName);
}

QString OfficeSettings::connectUrl() const { return QStringLiteral("uno:") + acceptString(); }

}  // namespace vorvel::office
