#pragma once

#include <QString>
#include <optional>

namespace vorvel {

// The folder that holds set.ini, 历史数据 and the default record and photo
// folders, in this order:
//   1. `chosen`, the folder the command line names ("--program-folder DIR"
//      or "--program-folder=DIR", else the variable VORVEL_PROGRAM_FOLDER:
//      app/CommandLine reads both),
//   2. the executable's folder when it holds a set.ini and may be written
//      (a portable copy, as on Windows),
//   3. the user's data folder, ~/.local/share/vorvel (XDG_DATA_HOME), where
//      an installed program keeps its state.
// Returned absolute, without a trailing separator.
QString programFolder(const QString& chosen, const QString& executableFolder);

// Makes the program folder (the user's alone) when it does not exist yet, and
// looks whether it can be written. The operator's message, with what to do,
// when it cannot: said once at start-up, not at the first save.
std::optional<QString> prepareProgramFolder(const QString& folder);

// folder + "/" + name, the way every path below the program folder is built.
QString inFolder(const QString& folder, const QString& name);

}  // namespace vorvel
