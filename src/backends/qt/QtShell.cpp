#include "QtShell.h"

#include <QDesktopServices>
#include <QUrl>

namespace vorvel::platform {

bool QtShell::openDocument(const QString& path)
{
    // A local-file URL: the path is never read as a command or option.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace vorvel::platform
