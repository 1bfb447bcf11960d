/*
 * Walks the text pieces of a Writer document. forEachParagraph recurses into table cells, and
 * paragraphsOf and FontNames build on it. writerTexts lists the body, the enabled headers and
 * footers of each page style, then frames, footnotes and endnotes, in a fixed order.
 * drawingShapeTexts collects the texts of drawing-layer shapes, descending into groups and
 * skipping Writer text frames. collectTextParts joins both lists, reading shape texts whole rather
 * than paragraph by paragraph.
 */
#include "DocumentTexts.h"

#include <com/sun/star/beans/XMultiPropertySet.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/drawing/XDrawPageSupplier.hpp>
#include <com/sun/star/drawing/XShapes.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/text/XFootnotesSupplier.hpp>
#include <com/sun/star/text/XEndnotesSupplier.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextFramesSupplier.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/text/XTextRange.hpp>

using namespace css;
using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace vorvel::office {

namespace {

// Builds a UNO string sequence from ASCII names in the order given, so flags read by index match
// the list.
Sequence<rtl::OUString> names(std::initializer_list<const char*> list)
{
    Sequence<rtl::OUString> result(sal_Int32(list.size()));
    sal_Int32 i = 0;
    for (const char* name : list)
        result.getArray()[i++] = ascii(name);
    return result;
}

// A null text adds no part. Otherwise the paragraphs, with tables taken cell by cell, are joined
// by newlines, so paragraphs "a" and "b" give "a\nb".
void appendPart(QList<TextPart>& parts, const char* where, const Reference<text::XText>& text)
{
    if (text.is())
        parts.append({QString::fromLatin1(where), paragraphsOf(text).join(QLatin1Char('\n'))});
}

// Recurses depth first, so a group's shapes come where the group sits. A shape that is neither a
// group nor an XText is skipped.
void appendShapeTexts(const Reference<drawing::XShapes>& shapes, std::vector<Reference<text::XText>>& out)
{
    for (sal_Int32 i = 0; i < shapes->getCount(); ++i) {
        const uno::Any element = shapes->getByIndex(i);
        const Reference<lang::XServiceInfo> info(element, UNO_QUERY);
        // Writer's frames are searched with the document; only shapes of the
        // drawing layer keep their text apart.
        if (info.is() && info->supportsService(ascii("com.sun.star.text.TextFrame")))
            continue;
        const Reference<drawing::XShapes> group(element, UNO_QUERY);
        if (group.is()) {
            appendShapeTexts(group, out);
            continue;
        }
        const Reference<text::XText> text(element, UNO_QUERY);
        if (text.is())
            out.push_back(text);
    }
}

}  // namespace

// Without XEnumerationAccess, the text itself is visited as one range. A table element recurses
// into each cell in the order getCellNames gives, and throws if a cell is not an XText. Any other
// element that is a text range is visited; the rest are skipped.
void forEachParagraph(const Reference<text::XText>& text, const std::function<void(const Reference<text::XTextRange>&)>& visit)
{
    const Reference<container::XEnumerationAccess> access(text, UNO_QUERY);
    if (!access.is()) {
        visit(Reference<text::XTextRange>(text.get()));
        return;
    }
    const Reference<container::XEnumeration> elements = access->createEnumeration();
    while (elements->hasMoreElements()) {
        const uno::Any element = elements->nextElement();
        const Reference<text::XTextTable> table(element, UNO_QUERY);
        if (table.is()) {
            for (const rtl::OUString& name : table->getCellNames())
                forEachParagraph(Reference<text::XText>(table->getCellByName(name), UNO_QUERY_THROW), visit);
            continue;
        }
        const Reference<text::XTextRange> paragraph(element, UNO_QUERY);
        if (paragraph.is())
            visit(paragraph);
    }
}

QStringList paragraphsOf(const Reference<text::XText>& text)
{
    QStringList paragraphs;
    forEachParagraph(text, [&paragraphs](const Reference<text::XTextRange>& paragraph) {
        paragraphs.append(toQString(paragraph->getString()));
    });
    return paragraphs;
}

// A model without a draw page gives an empty list; a draw page that is not XShapes throws.
std::vector<Reference<text::XText>> drawingShapeTexts(const Reference<frame::XModel>& model)
{
    std::vector<Reference<text::XText>> texts;
    const Reference<drawing::XDrawPageSupplier> supplier(model, UNO_QUERY);
    if (supplier.is())
        appendShapeTexts(Reference<drawing::XShapes>(supplier->getDrawPage(), UNO_QUERY_THROW), texts);
    return texts;
}

std::vector<PlacedText> writerTexts(const Reference<frame::XModel>& model)
{
    std::vector<PlacedText> texts;
    const auto append = [&texts](const char* where, const Any& value) {
        const Reference<text::XText> text(value, UNO_QUERY);
        if (text.is())
            texts.push_back({where, text});
    };
    // The body comes first; a model that is not a text document throws here.
    append("body", Any(Reference<text::XTextDocument>(model, UNO_QUERY_THROW)->getText()));

    const Reference<container::XNameAccess> pageStyles(
        Reference<style::XStyleFamiliesSupplier>(model, UNO_QUERY_THROW)->getStyleFamilies()->getByName(ascii("PageStyles")),
        UNO_QUERY_THROW);
    // A left or first-page header that is shared is the same text again.
    const Sequence<rtl::OUString> switches =
        names({"HeaderIsOn", "FooterIsOn", "HeaderIsShared", "FooterIsShared", "FirstIsShared"});
    // Flags come back in the order of switches: 0 header on, 1 footer on, 2 header shared, 3
    // footer shared, 4 first shared. A missing or non-boolean value reads as false.
    for (const rtl::OUString& name : pageStyles->getElementNames()) {
        const Reference<beans::XMultiPropertySet> style(pageStyles->getByName(name), UNO_QUERY_THROW);
        const Sequence<Any> flags = style->getPropertyValues(switches);
        const auto flag = [&](sal_Int32 i) {
            bool value = false;
            flags[i] >>= value;
            return value;
        };
        // Kind 0 is the header and kind 1 the footer, so flag(2 + kind) is the matching shared
        // switch. For example, a header that is on, not shared left but shared first asks for
        // HeaderText and HeaderTextLeft only. A value that is no XText adds nothing.
        for (sal_Int32 kind = 0; kind < 2; ++kind) {
            if (!flag(kind))
                continue;
            const char* textName = kind == 0 ? "HeaderText" : "FooterText";
            std::vector<rtl::OUString> wanted = {ascii(textName)};
            if (!flag(2 + kind))
                wanted.push_back(ascii(textName) + ascii("Left"));
            if (!flag(4))
                wanted.push_back(ascii(textName) + ascii("First"));
            for (const Any& value : style->getPropertyValues(Sequence<rtl::OUString>(wanted.data(), sal_Int32(wanted.size()))))
                append(kind == 0 ? "header" : "footer", value);
        }
    }

    const Reference<container::XNameAccess> frames =
        Reference<text::XTextFramesSupplier>(model, UNO_QUERY_THROW)->getTextFrames();
    // Frames come in the order getElementNames gives, then footnotes and endnotes by index.
    for (const rtl::OUString& name : frames->getElementNames())
        append("frame", frames->getByName(name));

    const Reference<container::XIndexAccess> footnotes =
        Reference<text::XFootnotesSupplier>(model, UNO_QUERY_THROW)->getFootnotes();
    for (sal_Int32 i = 0; i < footnotes->getCount(); ++i)
        append("footnote", footnotes->getByIndex(i));
    const Reference<container::XIndexAccess> endnotes = Reference<text::XEndnotesSupplier>(model, UNO_QUERY_THROW)->getEndnotes();
    for (sal_Int32 i = 0; i < endnotes->getCount(); ++i)
        append("endnote", endnotes->getByIndex(i));
    return texts;
}

// Writer texts come first in the order writerTexts gives, then one "shape" part for each drawing
// shape. Parts carry only their kind as a label, so two headers are told apart by position alone.
QList<TextPart> collectTextParts(const Reference<frame::XModel>& model)
{
    QList<TextPart> parts;
    for (const PlacedText& placed : writerTexts(model))
        appendPart(parts, placed.where, placed.text);

    // A shape's text is read whole: asking the office for its paragraphs
    // risks a crash (see ShapeTextReplacer).
    for (const Reference<text::XText>& text : drawingShapeTexts(model))
        parts.append({QStringLiteral("shape"), toQString(text->getString())});
    return parts;
}

}  // namespace vorvel::office
