/*
 * Turns a text's byte length into column pixels: 3 bytes give (273+5)/10 = 27.
 */
#include "ColumnWidth.h"

#include "core/settings/AnsiText.h"

namespace vorvel {

int wantedColumnWidth(const QString& text)
{
    const qsizetype bytes = ansi::byteLength(text);
    return static_cast<int>((bytes * 91 + 5) / 10);
}

}  // namespace vorvel
