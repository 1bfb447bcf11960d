#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <optional>

namespace vorvel {

// What main() says and sets before the window or the run begins: nothing of
// it needs a display.

// The answer to `vorvel --version` (or -V): the program's name and
// version, one line.
QString versionLine();

// The application's name and version (project(VERSION)), for a window and a
// run alike, once its QCoreApplication exists.
void nameApplication();

// The window needs a display: without DISPLAY, WAYLAND_DISPLAY or a chosen
// Qt platform, the one line (Chinese and English) that says so and what
// works without one. Qt itself would abort.
// platformChosen: Qt's -platform was given (CommandLine).
std::optional<QString> missingDisplay(bool platformChosen, const QProcessEnvironment& environment);

// Exit status of a window that cannot open (as for bad arguments).
inline constexpr int kNoDisplayExit = 2;

}  // namespace vorvel
