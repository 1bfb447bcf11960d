#pragma once

#include "UnoBridge.h"

#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/text/XText.hpp>

#include <QString>
#include <optional>
#include <vector>

namespace vorvel::office {

// Literal replace in the text of drawing shapes (text boxes), which Writer's
// replace-all does not reach. It keeps a copy of each shape's text, so a find
// text that a shape cannot hold costs no call to the office.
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
    // Reads the shapes and their text from the office now.
    void readText() { load(); }
    // All the shapes' text as first read; empty until read.
    std::optional<QString> initialText() const { return m_initialText; }

private:
    struct Shape {
        css::uno::Reference<css::text::XText> text;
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

    css::uno::Reference<css::frame::XModel> m_model;
    std::optional<std::vector<Shape>> m_shapes;
    std::vector<Edit> m_edits;
    std::optional<QString> m_initialText;
};

}  // namespace vorvel::office
