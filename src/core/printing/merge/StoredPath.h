#pragma once

#include <QString>

namespace vorvel {

// A folder path as set.ini holds it, made usable here: a path the Windows
// program stored with backslashes reads with "/" instead, and a relative
// path counts from the program folder, never from wherever the program was
// started.
QString storedFolderPath(const QString& stored, const QString& programFolder);

}  // namespace vorvel
