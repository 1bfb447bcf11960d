/*
 * Checks a loaded template for anything that keeps filled copies, joined one after another, from
 * laying out as each would alone, and returns the first reason found as a message for the
 * operator. The checks run in a fixed order: placeholders in headers or footers and any notes from
 * writerTexts, then placeholders in drawing shape texts, then page-count fields, then
 * page-anchored shapes. Only the first hit is reported. An empty string means the template can be
 * batched.
 */
#include "BatchObstacle.h"

#include "DocumentTexts.h"
#include "backends/office/connection/UnoBridge.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/drawing/XDrawPageSupplier.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/text/TextContentAnchorType.hpp>
#include <com/sun/star/text/XTextFieldsSupplier.hpp>

#include <cstring>

using namespace css;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace vorvel::office {

namespace {

bool holdsAny(const QString& text, const QStringList& findTexts)
{
    for (const QString& find : findTexts) {
        // Empty entries are skipped, since every text contains the empty string and would block
        // every template.
        if (!find.isEmpty() && text.contains(find))
            return true;
    }
    return false;
}

// Word's NUMPAGES and the office's own page count alike.
bool countsAllPages(const Reference<text::XTextFieldsSupplier>& supplier)
{
    const Reference<container::XEnumeration> fields = supplier->getTextFields()->createEnumeration();
    while (fields->hasMoreElements()) {
        // UNO_QUERY rather than THROW, so a field without service info is passed over instead of
        // failing the whole check.
        const Reference<lang::XServiceInfo> field(fields->nextElement(), UNO_QUERY);
        if (field.is() && (field->supportsService(ascii("com.sun.star.text.textfield.PageCount")) ||
                           field->supportsService(ascii("com.sun.star.text.TextField.PageCount"))))
            return true;
    }
    return false;
}

bool hasPageAnchoredShape(const Reference<frame::XModel>& model)
{
    const Reference<container::XIndexAccess> shapes(Reference<drawing::XDrawPageSupplier>(model, UNO_QUERY_THROW)->getDrawPage(),
                                                    UNO_QUERY_THROW);
    for (sal_Int32 i = 0; i < shapes->getCount(); ++i) {
        const Reference<beans::XPropertySet> shape(shapes->getByIndex(i), UNO_QUERY);
        // Starts at AT_PARAGRAPH, so a shape whose AnchorType cannot be read, or that is not a
        // property set, counts as not anchored to the page.
        text::TextContentAnchorType anchor = text::TextContentAnchorType_AT_PARAGRAPH;
        if (shape.is() && (shape->getPropertyValue(ascii("AnchorType")) >>= anchor) &&
            anchor == text::TextContentAnchorType_AT_PAGE)
            return true;
    }
    return false;
}

}  // namespace

QString batchObstacleOf(const Reference<frame::XModel>& model, const QStringList& findTexts)
{
    for (const PlacedText& placed : writerTexts(model)) {
        // Placeholders in body text are fine; only header and footer texts are searched for them
        // here.
        const bool headOrFoot = !std::strcmp(placed.where, "header") || !std::strcmp(placed.where, "footer");
        if (headOrFoot && holdsAny(toQString(placed.text->getString()), findTexts))
            return QStringLiteral("模板的页眉或页脚里有占位符");
        // Notes block the batch whatever they hold, placeholder or not.
        if (!std::strcmp(placed.where, "footnote") || !std::strcmp(placed.where, "endnote"))
            return QStringLiteral("模板里有脚注或尾注");
    }
    // Copies drawn together are filled where Writer's replace reaches, which
    // the text of drawing shapes is not.
    for (const Reference<text::XText>& shapeText : drawingShapeTexts(model)) {
        if (holdsAny(toQString(shapeText->getString()), findTexts))
            return QStringLiteral("模板的文本框里有占位符");
    }
    if (countsAllPages(Reference<text::XTextFieldsSupplier>(model, UNO_QUERY_THROW)))
        return QStringLiteral("模板里有总页数");
    if (hasPageAnchoredShape(model))
        return QStringLiteral("模板里有固定在页面上的图形");
    return {};
}

}  // namespace vorvel::office
