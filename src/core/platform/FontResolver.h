#pragma once

#include <QString>

namespace vorvel::platform {

// What a font name prints with on this computer.
struct FontMatch {
    bool installed = false;  // a font of this name is installed and prints itself
    QString family;          // the family that prints instead, by its Chinese name where it has one; empty if none
};

// The fonts of this computer as the word processor sees them. The logic does
// not know which font system stands behind it.
class FontResolver {
public:
    virtual ~FontResolver() = default;
    virtual FontMatch resolve(const QString& fontName) = 0;
};

}  // namespace vorvel::platform
