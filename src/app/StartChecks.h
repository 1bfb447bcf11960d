#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <optional>

namespace vorvel {

// What main() looks at before it creates any QApplication, so that neither
// needs a display.

// `vorvel --version` (or -V): the program's name and version, one line.
bool asksForVersion(const QStringList& arguments);
QString versionLine();

// The window needs a display: without DISPLAY, WAYLAND_DISPLAY or a chosen
// Qt platform, the one line (Chinese and English) that says so and what
// works without one. Qt itself would abort.
std::optional<QString> missingDisplay(const QStringList& arguments, const QProcessEnvironment& environment);

// Exit status of a window that cannot open (as for bad arguments).
inline constexpr int kNoDisplayExit = 2;

}  // namespace vorvel
