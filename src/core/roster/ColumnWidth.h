#pragma once

#include <QString>

namespace vorvel {

// Width in pixels that a text needs in a roster column: 9.1 per stored byte,
// halves up.
int wantedColumnWidth(const QString& text);

}  // namespace vorvel
