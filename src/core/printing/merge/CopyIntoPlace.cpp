/*
 * Streams the source into a platform::ReplacementFile for the target in 64 KiB blocks, flushes it,
 * then commits it with the given durability. Any failure before the commit is reported as
 * Step::Copy with the failing file's error text, and a failed commit as Step::Rename.
 */
#include "CopyIntoPlace.h"

#include "core/platform/ReplacementFile.h"

#include <QFile>

namespace vorvel {

std::expected<void, PlacementError> copyIntoPlace(const QString& source, const QString& target,
                                                  platform::ReplacementFile::Durability durability)
{
    const auto copyFailed = [](const QString& detail) {
        return std::unexpected(PlacementError{PlacementError::Step::Copy, detail});
    };
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return copyFailed(in.errorString());
    platform::ReplacementFile out(target);
    if (!out.open())
        return copyFailed(out.errorString());
    char buffer[65536];
    // read() returns 0 at the end of the source and a negative count on error; a write shorter
    // than the block read counts as a failure.
    for (qint64 got; (got = in.read(buffer, sizeof buffer)) != 0;) {
        if (got < 0)
            return copyFailed(in.errorString());
        if (out.file().write(buffer, got) != got)
            return copyFailed(out.file().errorString());
    }
    if (!out.file().flush())
        return copyFailed(out.file().errorString());
    if (!out.commit(durability))
        return std::unexpected(PlacementError{PlacementError::Step::Rename, out.errorString()});
    return {};
}

}  // namespace vorvel
