/*
 * Replaces literal text inside the texts of drawing shapes, reading them only when needed.
 * replaceAll() first checks the known text, so a find text that cannot match makes no office call;
 * it then loads each shape's text and lets replaceIn() edit the matching paragraphs through
 * cursors, recording each edit. revert() replays the recorded edits backwards. restart() drops
 * them and resets each shape's known copy to its loaded text. Every enumeration, paragraph,
 * portion and cursor obtained passes through keep(), so m_kept holds it until the replacer is
 * destroyed.
 */
#include "ShapeTextReplacer.h"

#include "DocumentTexts.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/text/XTextCursor.hpp>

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

// goRight takes a 16-bit count, so longer moves go in steps of at most SAL_MAX_INT16; e.g. 40000
// moves as 32767 then 7233. With expand the cursor selects what it passes.
void moveRight(const Reference<text::XTextCursor>& cursor, qsizetype count, bool expand)
{
    while (count > 0) {
        const sal_Int16 step = sal_Int16(std::min<qsizetype>(count, SAL_MAX_INT16));
        cursor->goRight(step, expand);
        count -= step;
    }
}

}  // namespace

// Nothing is read from the office here.
ShapeTextReplacer::ShapeTextReplacer(Reference<frame::XModel> model, std::optional<QString> knownText)
    : m_model(std::move(model))
    , m_initialText(std::move(knownText))
{
}

// Holds a reference to the object in m_kept and hands back the same reference, so a call can be
// wrapped in place.
template <typename T>
const Reference<T>& ShapeTextReplacer::keep(const Reference<T>& object)
{
    m_kept.emplace_back(object.get());
    return object;
}

// Rebuilds the paragraph as a cursor counts it: Text portions add their string, any other portion
// type adds one kObject. Its indexes are then used as goRight step counts from the paragraph
// start.
QString ShapeTextReplacer::cursorText(const Reference<text::XTextRange>& paragraph)
{
    QString text;
    const Reference<container::XEnumeration> portions =
        keep(Reference<container::XEnumerationAccess>(paragraph, UNO_QUERY_THROW)->createEnumeration());
    while (portions->hasMoreElements()) {
        const Reference<text::XTextRange> portion = keep(Reference<text::XTextRange>(portions->nextElement(), UNO_QUERY_THROW));
        rtl::OUString type;
        Reference<beans::XPropertySet>(portion, UNO_QUERY_THROW)->getPropertyValue(ascii("TextPortionType")) >>= type;
        if (type == ascii("Text"))
            text += toQString(portion->getString());
        else
            text += QChar(kObject);
    }
    return text;
}

// Reads each shape's text as a whole; initial and known both start as that string.
void ShapeTextReplacer::load()
{
    std::vector<Shape> shapes;
    QStringList texts;
    for (const Reference<text::XText>& text : drawingShapeTexts(m_model)) {
        const QString read = toQString(text->getString());
        shapes.push_back({text, read, read});
        texts.append(read);
    }
    m_shapes = std::move(shapes);
    // A knownText given to the constructor is kept. Otherwise the joined text uses U+FFFC, which
    // no find text matches, so a hit cannot span two shapes.
    if (!m_initialText)
        m_initialText = texts.join(QChar(u'\uFFFC'));
}

// An empty find text replaces nothing. Before the shapes are read, an initial text lacking
// findText ends the call. Afterwards only shapes whose known copy contains it are edited.
int ShapeTextReplacer::replaceAll(const QString& findText, const QString& replacement)
{
    if (findText.isEmpty())
        return 0;
    if (!m_shapes) {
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

// Each paragraph whose string holds findText is rescanned through cursorText(), collecting
// non-overlapping hits from left to right; e.g. "aaaa" with "aa" gives hits 0 and 2.
int ShapeTextReplacer::replaceIn(size_t shapeIndex, const QString& findText, const QString& replacement)
{
    Shape& shape = (*m_shapes)[shapeIndex];
    int count = 0;
    const rtl::OUString newText = toOUString(replacement);
    const Reference<container::XEnumeration> paragraphs =
        keep(Reference<container::XEnumerationAccess>(shape.text, UNO_QUERY_THROW)->createEnumeration());
    // index counts every enumerated element, skipped ones too, so Edit.paragraph matches the
    // position revert() walks to.
    for (int index = 0; paragraphs->hasMoreElements(); ++index) {
        // Elements that do not query as a text range are skipped but still counted.
        const Reference<text::XTextRange> paragraph = keep(Reference<text::XTextRange>(paragraphs->nextElement(), UNO_QUERY));
        if (!paragraph.is() || paragraph->getString().indexOf(toOUString(findText)) < 0)
            continue;
        const QString text = cursorText(paragraph);
        QList<qsizetype> hits;
        for (qsizetype at = text.indexOf(findText); at >= 0; at = text.indexOf(findText, at + findText.size()))
            hits.append(at);
        // From the last hit back, so the earlier positions stay where they are.
        for (auto hit = hits.crbegin(); hit != hits.crend(); ++hit) {
            // Each cursor starts fresh at the paragraph start, moves to the hit, then selects
            // findText.size() characters and overwrites them.
            const Reference<text::XTextCursor> cursor = keep(shape.text->createTextCursorByRange(keep(paragraph->getStart())));
            moveRight(cursor, *hit, false);
            moveRight(cursor, findText.size(), true);
            cursor->setString(newText);
            // The recorded offset stays right after later edits in this paragraph, because those
            // lie to its right.
            m_edits.push_back({shapeIndex, index, *hit, findText, replacement});
        }
        count += int(hits.size());
    }
    // Read whole: paragraphs enumerated right after an edit may still show
    // their old length.
    shape.known = toQString(shape.text->getString());
    return count;
}

// Finds each edit's paragraph again, selects replacement.size() characters at the recorded offset,
// and writes findText back only if they still read as the replacement. On false, the edits already
// undone stay undone, the failing one is dropped, and older ones remain in m_edits.
bool ShapeTextReplacer::revert()
{
    // Undone in the opposite order, each edit finds the text as it left it.
    while (!m_edits.empty()) {
        const Edit edit = m_edits.back();
        m_edits.pop_back();
        const Reference<text::XText> text = (*m_shapes)[edit.shape].text;
        const Reference<container::XEnumeration> paragraphs =
            keep(Reference<container::XEnumerationAccess>(text, UNO_QUERY_THROW)->createEnumeration());
        Reference<text::XTextRange> paragraph;
        // Walks to element edit.paragraph (0-based), counted as in replaceIn().
        for (int index = 0; index <= edit.paragraph; ++index) {
            if (!paragraphs->hasMoreElements())
                return false;
            paragraph = keep(Reference<text::XTextRange>(paragraphs->nextElement(), UNO_QUERY_THROW));
        }
        const Reference<text::XTextCursor> cursor = keep(text->createTextCursorByRange(keep(paragraph->getStart())));
        moveRight(cursor, edit.offset, false);
        moveRight(cursor, edit.replacement.size(), true);
        // A replacement the shape keeps otherwise than sent (a CR LF becomes
        // one paragraph break) spans other steps; better no revert.
        if (toQString(cursor->getString()) != edit.replacement)
            return false;
        cursor->setString(toOUString(edit.findText));
    }
    return true;
}

// Forgets the edits without touching the document. The shapes already read stay, and each known
// copy returns to its initial text, so replaceAll() filters as on the loaded document.
void ShapeTextReplacer::restart()
{
    m_edits.clear();
    if (m_shapes) {
        for (Shape& shape : *m_shapes)
            shape.known = shape.initial;
    }
}

}  // namespace vorvel::office
