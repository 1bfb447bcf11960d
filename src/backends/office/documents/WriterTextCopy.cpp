/*
 * Keeps a copy, in the program, of the texts that Writer's replace-all searches, so that a replace
 * whose find text cannot match needs no office call. load reads every text through searchedTexts.
 * mayOccur answers from the copy. replaced must follow each replace the office runs, and changes
 * the copy the same way only when the office's count of hits equals the copy's own count. After
 * any failed read or any disagreement the copy is gone, and every later check answers that the
 * text may occur.
 */
#include "WriterTextCopy.h"

#include "DocumentTexts.h"

#include <vector>

using namespace css;
using css::uno::Reference;

namespace vorvel::office {

namespace {

// Counts matches that do not overlap, resuming past each hit, the same way QString::replace steps:
// "aaa" holds "aa" once.
int occurrences(const QString& text, const QString& findText)
{
    int count = 0;
    for (qsizetype at = text.indexOf(findText); at >= 0; at = text.indexOf(findText, at + findText.size()))
        ++count;
    return count;
}

// A find text that could reach across a paragraph or into a field's stand-in
// character is left to the office.
bool simple(const QString& findText)
{
    for (const QChar c : findText) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format || c == QChar(0xFFFC) ||
            c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
    }
    // An empty find text also counts as not simple, so the office always handles it.
    return !findText.isEmpty();
}

}  // namespace

std::vector<Reference<text::XText>> searchedTexts(const Reference<frame::XModel>& model)
{
    std::vector<Reference<text::XText>> texts;
    for (const PlacedText& placed : writerTexts(model))
        texts.push_back(placed.text);
    return texts;
}

void WriterTextCopy::load(const Reference<frame::XModel>& model)
{
    // The copy is cleared first, so a read that fails part way leaves no copy instead of a partial
    // one.
    m_parts.reset();
    try {
        QStringList parts;
        for (const Reference<text::XText>& text : searchedTexts(model))
            parts.append(toQString(text->getString()));
        m_parts = std::move(parts);
    } catch (const uno::RuntimeException&) {
        // A RuntimeException reaches the caller; any other UNO exception only leaves the copy
        // unset.
        throw;
    } catch (const uno::Exception&) {
        // Without the whole text no replace may be skipped.
    }
}

bool WriterTextCopy::mayOccur(const QString& findText) const
{
    if (!m_parts || !simple(findText))
        return true;
    // Each part is searched on its own, which is enough because a simple find text holds no
    // separator that could reach from one part into the next.
    for (const QString& part : *m_parts) {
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
    // With "ab" three times in the copy and 2 replacements reported, the copy is dropped rather
    // than edited.
    if (!simple(findText) || expected != replaced) {
        m_parts.reset();
        return;
    }
    for (QString& part : *m_parts)
        part.replace(findText, replacement);
}

}  // namespace vorvel::office
