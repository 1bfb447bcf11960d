/*
 * Supplies what main() prints and sets before any window exists: the version line, the
 * application's name and version taken from kVersion, and the check that a display or a chosen Qt
 * platform is there before the window starts.
 */
#include "StartChecks.h"

#include "app/Version.h"

#include <QCoreApplication>

namespace vorvel {

QString versionLine() { return QStringLiteral("vorvel %1\n").arg(QString::fromLatin1(kVersion)); }

void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("Vorvel"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kVersion));
}

std::optional<QString> missingDisplay(bool platformChosen, const QProcessEnvironment& environment)
{
    // Any one of these variables that holds a value is enough; one that is set but empty counts as
    // unset.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (!environment.value(QString::fromLatin1(name)).isEmpty())
            return std::nullopt;
    // Qt's own "-platform offscreen" chooses a platform too.
    if (platformChosen)
        return std::nullopt;
    return QStringLiteral(
        "vorvel: 没有显示器（DISPLAY 和 WAYLAND_DISPLAY 都没有设置），无法打开窗口；"
        "vorvel print 和 vorvel export 不用显示器也能打印和导出（vorvel --help）。 "
        "No display (neither DISPLAY nor WAYLAND_DISPLAY is set), so the window cannot open; "
        "vorvel print and vorvel export work without one (vorvel --help).\n");
}

}  // namespace vorvel
