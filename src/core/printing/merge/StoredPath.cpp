/*
 * Normalizes one stored folder path; an empty path returns empty rather than naming the program
 * folder.
 */
#include "StoredPath.h"

#include "core/settings/ProgramFolder.h"

#include <QDir>

namespace vorvel {

QString storedFolderPath(const QString& stored, const QString& programFolder)
{
    QString path = stored;
    path.replace(u'\\', u'/');
    if (path.isEmpty() || QDir::isAbsolutePath(path))
        return path;
    return inFolder(programFolder, path);
}

}  // namespace vorvel
