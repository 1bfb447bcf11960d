#pragma once

#include <QString>

namespace vorvel {

// The program's one reading of a text as a number (range boxes, settings):
// blanks around the text are ignored, an optional sign and decimal digits
// give their value, and anything else (empty, letters, a fraction, a value
// beyond the integer range) gives 0.
int textToInt(const QString& text);

}  // namespace vorvel
