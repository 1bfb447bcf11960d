/*
 * Keeps a plain-text copy of every text of a Writer document: the body, the header and footer
 * variants, frames, footnotes and endnotes. A replace that cannot match can then be skipped
 * without asking the office. load fills the copy from searchedTexts, and mayOccur answers from it.
 * replaced applies a replace to the copy once the office reports how many it made. If the count
 * disagrees, the copy is dropped, and mayOccur answers true for any text until load runs again.
 */
#include "WriterTextCopy.h"

#include <com/sun/star/beans/XMultiPropertySet.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/text/XEndnotesSupplier.hpp>
#include <com/sun/star/text/XFootnotesSupplier.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextFramesSupplier.hpp>

#include <vector>

using namespace css;
using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace vorvel::office {

namespace {

// Builds the name sequence in list order, as getPropertyValues expects it.
Sequence<rtl::OUString> names(std::initializer_list<const char*> list)
{
    Sequence<rtl::OUString> result(sal_Int32(list.size()));
    sal_Int32 i = 0;
    for (const char* name : list)
        result.getArray()[i++] = ascii(name);
    return result;
}

// A value that does not query to XText is skipped, such as a header of a style that has none.
void appendText(std::vector<Reference<text::XText>>& texts, const Any& value)
{
    const Reference<text::XText> text(value, UNO_QUERY);
    if (text.is())
        texts.push_back(text);
}

// Notes are taken in index order.
void appendNotes(std::vector<Reference<text::XText>>& texts, const Reference<container::XIndexAccess>& notes)
{
    for (sal_Int32 i = 0; i < notes->getCount(); ++i)
        appendText(texts, notes->getByIndex(i));
}

int occurrences(const QString& text, const QString& findText)
{
    int count = 0;
    // The search resumes after each match, so matches never overlap: "aa" in "aaaa" counts 2, the
    // same count QString::replace makes.
    for (qsizetype at = text.indexOf(findText); at >= 0; at = text.indexOf(findText, at + findText.size()))
        ++count;
    return count;
}

// A find text that could reach across a paragraph or into a field's stand-in
// character is left to the office.
bool simple(const QString& findText)
{
    for (const QChar c : findText) {
        // Control and format characters, U+FFFC, and line or paragraph separators make a find text
        // not simple.
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format || c == QChar(0xFFFC)
            || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
    }
    return !findText.isEmpty();
}

}  // namespace

std::vector<Reference<text::XText>> searchedTexts(const Reference<frame::XModel>& model)
{
    std::vector<Reference<text::XText>> texts;
    // The body comes first, then the headers and footers of each page style, frames, footnotes and
    // endnotes.
    texts.push_back(Reference<text::XTextDocument>(model, UNO_QUERY_THROW)->getText());

    const Reference<container::XNameAccess> pageStyles(
        Reference<style::XStyleFamiliesSupplier>(model, UNO_QUERY_THROW)->getStyleFamilies()->getByName(ascii("PageStyles")),
        UNO_QUERY_THROW);
    // A left or first-page header that is shared is the same text again.
    const Sequence<rtl::OUString> switches =
        names({"HeaderIsOn", "FooterIsOn", "HeaderIsShared", "FooterIsShared", "FirstIsShared"});
    for (const rtl::OUString& name : pageStyles->getElementNames()) {
        const Reference<beans::XMultiPropertySet> style(pageStyles->getByName(name), UNO_QUERY_THROW);
        // The flags are read in one call, indexed as in switches: 0 and 1 for on, 2 and 3 for
        // shared, 4 for first-page shared. A flag that is absent or not a bool reads as false.
        const Sequence<Any> flags = style->getPropertyValues(switches);
        const auto flag = [&](sal_Int32 i) {
            bool value = false;
            flags[i] >>= value;
            return value;
        };
        // Kind 0 is the header and kind 1 the footer; 2 + kind picks that kind's shared flag.
        for (sal_Int32 kind = 0; kind < 2; ++kind) {
            if (!flag(kind))
                continue;
            const char* text = kind == 0 ? "HeaderText" : "FooterText";
            std::vector<rtl::OUString> wanted = {ascii(text)};
            // For example, a header that is on and not shared, with the first page shared, gives
            // HeaderText and HeaderTextLeft.
            if (!flag(2 + kind))
                wanted.push_back(ascii(text) + ascii("Left"));
            if (!flag(4))
                wanted.push_back(ascii(text) + ascii("First"));
            for (const Any& value : style->getPropertyValues(Sequence<rtl::OUString>(wanted.data(), sal_Int32(wanted.size()))))
                appendText(texts, value);
        }
    }

    const Reference<container::XNameAccess> frames = Reference<text::XTextFramesSupplier>(model, UNO_QUERY_THROW)->getTextFrames();
    for (const rtl::OUString& name : frames->getElementNames())
        appendText(texts, frames->getByName(name));
    appendNotes(texts, Reference<text::XFootnotesSupplier>(model, UNO_QUERY_THROW)->getFootnotes());
    appendNotes(texts, Reference<text::XEndnotesSupplier>(model, UNO_QUERY_THROW)->getEndnotes());
    return texts;
}

void WriterTextCopy::load(const Reference<frame::XModel>& model)
{
    // The copy is cleared first, so a failed load leaves none, and every replace is then sent to
    // the office.
    m_parts.reset();
    try {
        QStringList parts;
        for (const Reference<text::XText>& text : searchedTexts(model))
            parts.append(toQString(text->getString()));
        // The copy is kept only once every text has been read.
        m_parts = std::move(parts);
    } catch (const uno::RuntimeException&) {
        // A runtime failure, which can mean the office is gone, goes on to the caller.
        throw;
    } catch (const uno::Exception&) {
        // Without the whole text no replace may be skipped.
    }
}

bool WriterTextCopy::mayOccur(const QString& findText) const
{
    // With no copy, or a find text that could cross texts, the office has to be asked.
    if (!m_parts || !simple(findText))
        return true;
    for (const QString& part : *m_parts) {
        // Each text is searched on its own, because a match cannot span two of them.
        if (part.contains(findText))
            return true;
    }
    return false;
}

void WriterTextCopy::replaced(const QString& findText, const QString& replacement, int replaced)
{
    if (!m_parts)
        return;
    int expected = 0;
    for (const QString& part : *m_parts)
        expected += occurrences(part, findText);
    // If the office reports 2 replaces where the copy holds 3, the copy no longer matches the
    // document and is dropped.
    if (!simple(findText) || expected != replaced) {
        m_parts.reset();
        return;
    }
    // Matches are replaced left to right without overlap, the same way occurrences counted them.
    for (QString& part : *m_parts)
        part.replace(findText, replacement);
}

}  // namespace vorvel::office
