#pragma once

#include "backends/office/connection/UnoBridge.h"

#include <com/sun/star/frame/XModel.hpp>

#include <QString>
#include <QStringList>

namespace vorvel::office {

// Which of its fonts a run of text is drawn with: the office picks a run's
// Western, Asian or complex-script font by the script of each character. A
// visible run counts as Asian whatever it holds, since Chinese that a
// placeholder in it brings prints in its Asian font.
struct RunScripts {
    bool western = false;
    bool asian = false;
    bool complex = false;
};
RunScripts scriptsOf(const QString& text);

// The fonts of a Writer document's runs of text as DocumentEngine's
// documentFontNames() describes them. A text box (drawing shape) counts
// with the fonts of the box as a whole, since walking its runs risks a crash
// of the office (see ShapeTextReplacer).
QStringList fontNamesOf(const css::uno::Reference<css::frame::XModel>& model);

}  // namespace vorvel::office
