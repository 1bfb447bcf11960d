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
    explicit ShapeTextReplacer(css::uno::Reference<css::frame::XModel> model);
    // Replaces every occurrence; returns how many there were.
    int replaceAll(const QString& findText, const QString& replacement);

private:
    struct Shape {
        css::uno::Reference<css::text::XText> text;
        QString known;
    };
    void load();
    int replaceIn(Shape& shape, const QString& findText, const QString& replacement);

    css::uno::Reference<css::frame::XModel> m_model;
    std::optional<std::vector<Shape>> m_shapes;
};

}  // namespace vorvel::office
