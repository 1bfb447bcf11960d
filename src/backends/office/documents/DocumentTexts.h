#pragma once

#include "OfficeDocumentEngine.h"
#include "backends/office/connection/UnoBridge.h"

#include <com/sun/star/drawing/XShape.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextRange.hpp>

#include <QList>
#include <functional>
#include <vector>

namespace vorvel::office {

// Calls visit with each paragraph of a text, in order, with tables walked
// cell by cell. A text that does not list its paragraphs is one paragraph.
void forEachParagraph(const css::uno::Reference<css::text::XText>& text,
                      const std::function<void(const css::uno::Reference<css::text::XTextRange>&)>& visit);

// The paragraphs of a text, in order, with tables walked cell by cell.
QStringList paragraphsOf(const css::uno::Reference<css::text::XText>& text);

// The text of the drawing shapes on the document's draw page (text boxes),
// groups walked. Writer's own text frames are not among them.
std::vector<css::uno::Reference<css::text::XText>> drawingShapeTexts(const css::uno::Reference<css::frame::XModel>& model);

// A text of a Writer document and where it sits ("body", "header", ...).
struct PlacedText {
    const char* where;
    css::uno::Reference<css::text::XText> text;
};

// The texts of a Writer document besides its drawing shapes, in a fixed
// order: the body with its tables, each header and footer that is on (a left
// or first-page one only where it is not shared with the right one), text
// frames, footnotes and endnotes. These are the texts Writer's replace-all
// searches.
std::vector<PlacedText> writerTexts(const css::uno::Reference<css::frame::XModel>& model);

// Every piece of a Writer document's text: body, headers and footers of every
// page style, text frames, footnotes, endnotes and drawing shapes.
QList<TextPart> collectTextParts(const css::uno::Reference<css::frame::XModel>& model);

}  // namespace vorvel::office
