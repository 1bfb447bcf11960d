#pragma once

#include <QString>

namespace vorvel::test {

// Writes a .docx as Word writes one, packed by hand: the body paragraphs
// (w:p elements) given, and run defaults in the styles' w:docDefaults (such
// as 12 pt, <w:sz w:val="24"/>) that no run repeats.
void writeWordDocx(const QString& path, const QString& paragraphs, const QString& runDefaults);

}  // namespace vorvel::test
