/*
 * Replaces text inside the drawing shapes of a Writer model and can undo those replacements one by
 * one. Shapes are loaded lazily: when the initial text is known and lacks the find text,
 * replaceAll makes no office calls. Each shape keeps a copy of its paragraphs joined by line ends,
 * refreshed after edits, so only shapes holding the find text are searched. Every replacement is
 * recorded with shape, paragraph index and offset in the order made, and revert() undoes them from
 * the newest back.
 */
#include "ShapeTextReplacer.h"

#include "DocumentTexts.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/text/XTextRange.hpp>

#include <QList>

using namespace css;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace vorvel::office {

namespace {

// A field counts as one character for a cursor but shows as its result; it
// stands in the cursor's view of the text as this character, which no find
// text matches.
constexpr char16_t kObject = u'\uFFFC';

// Builds the paragraph as a cursor walks it: text portions give their string, every other portion
// one kObject, so offsets found here are cursor steps.
QString cursorText(const Reference<text::XTextRange>& paragraph)
{
    QString text;
    const Reference<container::XEnumeration> portions =
        Reference<container::XEnumerationAccess>(paragraph, UNO_QUERY_THROW)->createEnumeration();
    while (portions->hasMoreElements()) {
        const Reference<text::XTextRange> portion(portions->nextElement(), UNO_QUERY_THROW);
        rtl::OUString type;
        Reference<beans::XPropertySet>(portion, UNO_QUERY_THROW)->getPropertyValue(ascii("TextPortionType")) >>= type;
        if (type == ascii("Text"))
            text += toQString(portion->getString());
        else
            text += QChar(kObject);
    }
    return text;
}

// goRight takes a 16-bit count, so long moves go in chunks: 70000 steps run as 32767, 32767 and
// 2466.
void moveRight(const Reference<text::XTextCursor>& cursor, qsizetype count, bool expand)
{
    while (count > 0) {
        const sal_Int16 step = sal_Int16(std::min<qsizetype>(count, SAL_MAX_INT16));
        cursor->goRight(step, expand);
        count -= step;
    }
}

}  // namespace

ShapeTextReplacer::ShapeTextReplacer(Reference<frame::XModel> model, std::optional<QString> knownText)
    : m_model(std::move(model))
    , m_initialText(std::move(knownText))
{
}

void ShapeTextReplacer::load()
{
    std::vector<Shape> shapes;
    QStringList texts;
    for (const Reference<text::XText>& text : drawingShapeTexts(m_model)) {
        shapes.push_back({text, paragraphsOf(text).join(QLatin1Char('\n'))});
        texts.append(shapes.back().known);
    }
    m_shapes = std::move(shapes);
    // A text passed to the constructor stays; only without it do the loaded shapes, joined by
    // U+FFFC, become the initial text.
    if (!m_initialText)
        m_initialText = texts.join(QChar(u'\uFFFC'));
}

int ShapeTextReplacer::replaceAll(const QString& findText, const QString& replacement)
{
    if (findText.isEmpty())
        return 0;
    if (!m_shapes) {
        // A known initial text without the find text means no shape can hold it, so the shapes are
        // not loaded.
        if (m_initialText && !m_initialText->contains(findText))
            return 0;
        load();
    }
    int count = 0;
    for (size_t i = 0; i < m_shapes->size(); ++i) {
        if ((*m_shapes)[i].known.contains(findText))
            count += replaceIn(i, findText, replacement);
    }
    return count;
}

int ShapeTextReplacer::replaceIn(size_t shapeIndex, const QString& findText, const QString& replacement)
{
    Shape& shape = (*m_shapes)[shapeIndex];
    int count = 0;
    const rtl::OUString newText = toOUString(replacement);
    const Reference<container::XEnumeration> paragraphs =
        Reference<container::XEnumerationAccess>(shape.text, UNO_QUERY_THROW)->createEnumeration();
    // index counts every enumerated element, including ones skipped below, so revert() reaching
    // the same index by the same walk lands on the same paragraph.
    for (int index = 0; paragraphs->hasMoreElements(); ++index) {
        const Reference<text::XTextRange> paragraph(paragraphs->nextElement(), UNO_QUERY);
        // The check on the plain string spares building cursor text for paragraphs without the
        // find text.
        if (!paragraph.is() || paragraph->getString().indexOf(toOUString(findText)) < 0)
            continue;
        const QString text = cursorText(paragraph);
        QList<qsizetype> hits;
        // Hits do not overlap: the search resumes after each one, so "aaaa" with "aa" gives
        // offsets 0 and 2.
        for (qsizetype at = text.indexOf(findText); at >= 0; at = text.indexOf(findText, at + findText.size()))
            hits.append(at);
        // From the last hit back, so the earlier positions stay where they are.
        for (auto hit = hits.crbegin(); hit != hits.crend(); ++hit) {
            const Reference<text::XTextCursor> cursor = shape.text->createTextCursorByRange(paragraph->getStart());
            moveRight(cursor, *hit, false);
            moveRight(cursor, findText.size(), true);
            cursor->setString(newText);
            m_edits.push_back({shapeIndex, index, *hit, findText, replacement});
        }
        count += int(hits.size());
    }
    // Refreshed so a later replaceAll sees the shape as it is now.
    shape.known = paragraphsOf(shape.text).join(QLatin1Char('\n'));
    return count;
}

bool ShapeTextReplacer::revert()
{
    // Undone in the opposite order, each edit finds the text as it left it.
    while (!m_edits.empty()) {
        const Edit edit = m_edits.back();
        m_edits.pop_back();
        const Reference<text::XText> text = (*m_shapes)[edit.shape].text;
        const Reference<container::XEnumeration> paragraphs =
            Reference<container::XEnumerationAccess>(text, UNO_QUERY_THROW)->createEnumeration();
        Reference<text::XTextRange> paragraph;
        // Walks to the recorded paragraph; if the shape now has fewer, revert stops with false,
        // leaving the older edits recorded.
        for (int index = 0; index <= edit.paragraph; ++index) {
            if (!paragraphs->hasMoreElements())
                return false;
            paragraph.set(paragraphs->nextElement(), UNO_QUERY_THROW);
        }
        const Reference<text::XTextCursor> cursor = text->createTextCursorByRange(paragraph->getStart());
        moveRight(cursor, edit.offset, false);
        moveRight(cursor, edit.replacement.size(), true);
        // A replacement the shape stored otherwise than typed (a line end
        // made a paragraph) does not span as many steps; better no revert.
        if (toQString(cursor->getString()) != edit.replacement)
            return false;
        cursor->setString(toOUString(edit.findText));
    }
    return true;
}

}  // namespace vorvel::office
