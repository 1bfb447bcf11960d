#pragma once

#include <QString>
#include <expected>

namespace vorvel {

// Why a file could not be put in place.
struct PlacementError {
    enum class Step { Copy, Rename };
    Step step;
    QString detail;  // the file system's words for a failed copy
};

// Copies `source` to `<target>.part` and renames that onto `target`, so
// `target` is either the whole new file or what it was before.
std::expected<void, PlacementError> copyIntoPlace(const QString& source, const QString& target);

}  // namespace vorvel
