/*
 * Puts a copy of a file at its target by way of a sibling .part file and a rename.
 */
#include "CopyIntoPlace.h"

#include <QFile>
#include <cstdio>

namespace vorvel {

std::expected<void, PlacementError> copyIntoPlace(const QString& source, const QString& target)
{
    const QString part = target + QStringLiteral(".part");
    // A leftover .part would make QFile::copy fail, because it does not overwrite.
    QFile::remove(part);
    QFile file(source);
    if (!file.copy(part))
        return std::unexpected(PlacementError{PlacementError::Step::Copy, file.errorString()});
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(part);
        return std::unexpected(PlacementError{PlacementError::Step::Rename, {}});
    }
    return {};
}

}  // namespace vorvel
