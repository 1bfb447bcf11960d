#pragma once

#include <QString>

namespace vorvel {

// The extension of a template's copies, with its dot: a copy keeps its
// template's format. ".docx" for a Word 2007–365 template (.docx, .docm,
// .dotx), ".odt" for an OpenDocument one (.odt, .ott), ".doc" (Word 97) for
// a .doc template and any other.
QString copyExtension(const QString& templatePath);

}  // namespace vorvel
