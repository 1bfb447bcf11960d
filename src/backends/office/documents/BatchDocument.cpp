#include "BatchDocument.h"

#include "CloseModel.h"
#include "LoadArguments.h"
#include "LoadTextDocument.h"
#include "TwinPageStyle.h"
#include "backends/office/connection/UnoBridge.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XContentEnumerationAccess.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/document/XDocumentInsertable.hpp>
#include <com/sun/star/drawing/XDrawPageSupplier.hpp>
#include <com/sun/star/drawing/XShape.hpp>
#include <com/sun/star/drawing/XShapes.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/text/XParagraphAppend.hpp>
#include <com/sun/star/text/XParagraphCursor.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextTable.hpp>

#include <QFileInfo>
#include <vector>

using namespace css;
using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace vorvel::office {

namespace {

// Put after the insertion point, to find what of the insertion point's
// paragraph the office left behind the copy.
const sal_Unicode sentinel = 0x2060;

using Cursor = Reference<text::XParagraphCursor>;

Cursor cursorAt(const Reference<text::XText>& body, const Reference<text::XTextRange>& at)
{
    return Cursor(body->createTextCursorByRange(at), UNO_QUERY_THROW);
}

Reference<text::XTextRange> rangeOf(const Cursor& cursor) { return Reference<text::XTextRange>(cursor, UNO_QUERY_THROW); }

// The first paragraph or table of a range, and the enumeration of the rest.
Reference<beans::XPropertySet> firstOf(const Cursor& range, Reference<container::XEnumeration>* rest = nullptr)
{
    const Reference<container::XEnumeration> elements =
        Reference<container::XEnumerationAccess>(range, UNO_QUERY_THROW)->createEnumeration();
    const Reference<beans::XPropertySet> first(elements->nextElement(), UNO_QUERY_THROW);
    if (rest)
        *rest = elements;
    return first;
}

bool isParagraph(const Reference<beans::XPropertySet>& element)
{
    return Reference<lang::XServiceInfo>(element, UNO_QUERY_THROW)->supportsService(ascii("com.sun.star.text.Paragraph"));
}

rtl::OUString textOf(const Reference<beans::XPropertySet>& paragraph)
{
    return Reference<text::XTextRange>(paragraph, UNO_QUERY_THROW)->getString();
}

void dispose(const Reference<beans::XPropertySet>& element) { Reference<lang::XComponent>(element, UNO_QUERY_THROW)->dispose(); }

// A paragraph with no frame, shape or field anchored in it.
bool anchorsNothing(const Reference<beans::XPropertySet>& paragraph)
{
    if (Reference<container::XContentEnumerationAccess>(paragraph, UNO_QUERY_THROW)
            ->createContentEnumeration(ascii("com.sun.star.text.TextContent"))
            ->hasMoreElements())
        return false;
    const Reference<container::XEnumeration> portions =
        Reference<container::XEnumerationAccess>(paragraph, UNO_QUERY_THROW)->createEnumeration();
    while (portions->hasMoreElements()) {
        rtl::OUString type;
        Reference<beans::XPropertySet>(portions->nextElement(), UNO_QUERY_THROW)->getPropertyValue(ascii("TextPortionType")) >>=
            type;
        // Objects anchored at a character are frame portions; a soft page
        // break is only where the layout put the paragraph.
        if (type == "Frame")
            return false;
    }
    return true;
}

bool inTable(const Cursor& cursor)
{
    Reference<text::XTextTable> table;
    Reference<beans::XPropertySet>(cursor, UNO_QUERY_THROW)->getPropertyValue(ascii("TextTable")) >>= table;
    return table.is();
}

void emptyBody(const Reference<frame::XModel>& model, const Reference<text::XText>& body)
{
    const Reference<drawing::XShapes> shapes(Reference<drawing::XDrawPageSupplier>(model, UNO_QUERY_THROW)->getDrawPage(),
                                             UNO_QUERY_THROW);
    for (sal_Int32 i = shapes->getCount(); i > 0; --i)
        shapes->remove(Reference<drawing::XShape>(shapes->getByIndex(i - 1), UNO_QUERY_THROW));
    body->setString(rtl::OUString());
}

// Drops what the insertion point's paragraph left after the copy: a paragraph
// of the sentinel alone (Word 97), the sentinel at the end of the copy's last
// paragraph, or, where the import lost the sentinel (Word 2007), the empty
// paragraphs it added.
void dropTail(const Reference<text::XText>& body)
{
    Cursor end = cursorAt(body, body->getEnd());
    const Reference<beans::XPropertySet> last = firstOf(end);
    const rtl::OUString text = textOf(last);
    if (text.endsWith(rtl::OUString(sentinel))) {
        if (text.getLength() == 1 && anchorsNothing(last)) {
            // Not the body's only paragraph after a table, which the office refuses.
            end->gotoStartOfParagraph(false);
            if (end->goLeft(1, false) && !inTable(end)) {
                dispose(last);
                return;
            }
            end = cursorAt(body, body->getEnd());
        }
        end->goLeft(1, true);
        end->setString(rtl::OUString());
        return;
    }
    for (;;) {
        end = cursorAt(body, body->getEnd());
        const Reference<beans::XPropertySet> paragraph = firstOf(end);
        if (!textOf(paragraph).isEmpty() || !anchorsNothing(paragraph))
            return;
        end->gotoStartOfParagraph(false);
        if (!end->goLeft(1, false) || inTable(end))
            return;
        dispose(paragraph);
    }
}

// Appends one copy on a page of its own, in the page style given.
void appendCopy(const Reference<text::XText>& body, const QString& copyPath, bool first, const rtl::OUString& pageStyle)
{
    // A fresh paragraph holds nothing of the copy before: what is anchored
    // in the insertion point's paragraph would move into this copy's pages.
    // (A paragraph break at the end of an empty paragraph would take its
    // anchored objects along; an appended paragraph does not.)
    if (!first)
        Reference<text::XParagraphAppend>(body, UNO_QUERY_THROW)->finishParagraph({});
    body->insertString(body->getEnd(), rtl::OUString(sentinel), false);
    const Cursor at = cursorAt(body, body->getEnd());
    at->gotoStartOfParagraph(false);
    // Stays at the end of the copy before, which the insertion does not move.
    Cursor before;
    if (!first) {
        before = cursorAt(body, rangeOf(at));
        before->goLeft(1, false);
    }
    Reference<document::XDocumentInsertable>(at, UNO_QUERY_THROW)->insertDocumentFromURL(fileUrl(copyPath), loadArguments());

    const Cursor lead(body->createTextCursor(), UNO_QUERY_THROW);
    if (first)
        lead->gotoStart(false);
    else {
        lead->gotoRange(rangeOf(before), false);
        lead->goRight(1, false);
    }
    lead->gotoEnd(true);
    Reference<container::XEnumeration> rest;
    Reference<beans::XPropertySet> start = firstOf(lead, &rest);
    // The insertion point's own paragraph, left empty before the copy, would
    // move the copy down a line.
    if (isParagraph(start) && textOf(start).isEmpty() && anchorsNothing(start) && rest->hasMoreElements()) {
        const Reference<beans::XPropertySet> copyStart(rest->nextElement(), UNO_QUERY_THROW);
        dispose(start);
        start = copyStart;
    }
    start->setPropertyValue(ascii("PageDescName"), Any(pageStyle));
    // Page numbers count from 1 in each copy, as alone, unless it says otherwise.
    if (!start->getPropertyValue(ascii("PageNumberOffset")).hasValue())
        start->setPropertyValue(ascii("PageNumberOffset"), Any(sal_Int16(1)));
    dropTail(body);
}

}  // namespace

Result<std::unique_ptr<BatchDocument>> BatchDocument::load(OfficeConnection& connection, const QString& templatePath)
{
    if (!QFileInfo(templatePath).isFile())
        return failed(QStringLiteral("文件不存在：%1").arg(templatePath));
    const QString absolute = QFileInfo(templatePath).absoluteFilePath();
    const Result<Reference<frame::XModel>> model = loadTextDocument(connection, absolute, templatePath);
    if (!model)
        return failed(model.error());
    // Closed again, should the office fail from here on, as it goes.
    std::unique_ptr<BatchDocument> batch(new BatchDocument(connection, absolute, *model));
    batch->m_body = Reference<text::XTextDocument>(batch->m_model, UNO_QUERY_THROW)->getText();
    rtl::OUString firstStyle;
    Reference<beans::XPropertySet>(batch->m_body->createTextCursor(), UNO_QUERY_THROW)
        ->getPropertyValue(ascii("PageStyleName")) >>= firstStyle;
    batch->m_styles = {firstStyle};
    // A style with a first-page header of its own shows it only where the
    // style changes, not after a page break to the same style.
    if (hasFirstPageOfItsOwn(batch->m_model, firstStyle))
        batch->m_styles.push_back(addTwinPageStyle(batch->m_model, firstStyle));
    emptyBody(batch->m_model, batch->m_body);
    return batch;
}

BatchDocument::BatchDocument(OfficeConnection& connection, QString path, Reference<frame::XModel> model)
    : m_connection(connection)
    , m_path(std::move(path))
    , m_model(std::move(model))
{
}

BatchDocument::~BatchDocument()
{
    try {
        closeModel(m_model);
    } catch (const uno::Exception&) {
        // An office that died took the document with it.
    }
    m_connection.clients().remove(m_path);
}

void BatchDocument::append(const QString& path)
{
    appendCopy(m_body, QFileInfo(path).absoluteFilePath(), m_copies == 0, m_styles[size_t(m_copies) % m_styles.size()]);
    ++m_copies;
}

}  // namespace vorvel::office
