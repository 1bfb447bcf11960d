#pragma once

#include "backends/office/connection/UnoBridge.h"

#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextRange.hpp>

#include <QString>
#include <optional>
#include <vector>

namespace vorvel::office {

// Literal replace in the text of drawing shapes (text boxes), which Writer's
// replace-all does not reach. It keeps a copy of each shape's text, so a find
// text that a shape cannot hold costs no call to the office.
//
// The paragraphs, portions and cursors it asks the office for are held until
// the replacer goes, after its document is closed: the office releases such
// objects of a shape's text on a thread of its own, without its lock, and
// crashed (free(): invalid pointer) when that met an edit of the same text.
class ShapeTextReplacer {
public:
    // knownText, when given, is all the shapes' text of a document opened
    // from the same bytes; the shapes are read only once it may match.
    ShapeTextReplacer(css::uno::Reference<css::frame::XModel> model, std::optional<QString> knownText);
    // Replaces every occurrence; returns how many there were.
    int replaceAll(const QString& findText, const QString& replacement);
    // Puts back, last first, what replaceAll() replaced: Writer's undo does
    // not reach the text of drawing shapes. False when a replaced piece is no
    // longer where it was put.
    bool revert();
    // Starts over on the document as loaded, once the text is back there.
    void restart();
    // Reads the shapes and their text from the office now.
    void readText() { load(); }
    // All the shapes' text as first read; empty until read.
    std::optional<QString> initialText() const { return m_initialText; }

private:
    struct Shape {
        css::uno::Reference<css::text::XText> text;
        QString initial;
        QString known;
    };
    // One replaced hit: where in the paragraph its text now stands.
    struct Edit {
        size_t shape;
        int paragraph;
        qsizetype offset;
        QString findText;
        QString replacement;
    };
    void load();
    int replaceIn(size_t shapeIndex, const QString& findText, const QString& replacement);
    QString cursorText(const css::uno::Reference<css::text::XTextRange>& paragraph);
    template <typename T>
    const css::uno::Reference<T>& keep(const css::uno::Reference<T>& object);

    css::uno::Reference<css::frame::XModel> m_model;
    std::optional<std::vector<Shape>> m_shapes;
    std::vector<Edit> m_edits;
    std::optional<QString> m_initialText;
    std::vector<css::uno::Reference<css::uno::XInterface>> m_kept;
};

}  // namespace vorvel::office
