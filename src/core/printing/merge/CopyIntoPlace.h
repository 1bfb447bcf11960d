#pragma once

#include "core/platform/ReplacementFile.h"

#include <QString>
#include <expected>

namespace vorvel {

// Why a file could not be put in place.
struct PlacementError {
    enum class Step { Copy, Rename };
    Step step;
    QString detail;  // in the operator's words (a full disk says so)
};

// Copies `source` to a fresh file beside `target` and renames that onto
// `target` (platform::ReplacementFile), so `target` is either the whole new
// file or what it was before; `durability` as ReplacementFile::commit().
std::expected<void, PlacementError> copyIntoPlace(
    const QString& source, const QString& target,
    platform::ReplacementFile::Durability durability = platform::ReplacementFile::Durability::OnDisk);

}  // namespace vorvel
