#pragma once

#include <QString>
#include <QStringList>

namespace vorvel {

// The folder that holds set.ini, 历史数据 and the default record and photo
// folders: the running executable's folder, unless the option
// "--program-folder DIR" (or "--program-folder=DIR") or the variable VORVEL_PROGRAM_FOLDER names another
// (an installed program keeps its state in a writable place that way).
// Returned without a trailing separator.
QString programFolder(const QStringList& arguments, const QString& executableFolder);

// folder + "/" + name, the way every path below the program folder is built.
QString inFolder(const QString& folder, const QString& name);

}  // namespace vorvel
