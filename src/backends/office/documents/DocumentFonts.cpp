/*
 * Gathers the names of the fonts a Writer document's text is drawn with. scriptsOf sorts a run's
 * characters into Asian, complex or Western by Unicode script. FontNames reads a run's three font
 * properties in one call and keeps those whose script the run uses. fontNamesOf feeds it each run
 * of the Writer texts, then each drawing shape's text as a single run. Names keep first-seen
 * order, with no case-insensitive duplicates.
 */
#include "DocumentFonts.h"

#include "DocumentTexts.h"

#include <com/sun/star/beans/XMultiPropertySet.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextRange.hpp>

using namespace css;
using css::uno::Reference;
using css::uno::UNO_QUERY;

namespace vorvel::office {

namespace {

// True for the scripts and CJK blocks that count toward a run's Asian font.
bool isAsian(char32_t c)
{
    switch (QChar::script(c)) {
        case QChar::Script_Han:
        case QChar::Script_Hiragana:
        case QChar::Script_Katakana:
        case QChar::Script_Hangul:
        case QChar::Script_Bopomofo:
        case QChar::Script_Yi:
            return true;
        default:
            // CJK punctuation, full-width forms, CJK compatibility.
            return (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x3200 && c <= 0x33FF) ||
                   (c >= 0xFE30 && c <= 0xFE4F);
    }
}

// Scripts that count toward the complex-script font; any other printable character falls to the
// Western check in scriptsOf.
bool isComplex(char32_t c)
{
    switch (QChar::script(c)) {
        case QChar::Script_Arabic:
        case QChar::Script_Hebrew:
        case QChar::Script_Syriac:
        case QChar::Script_Thaana:
        case QChar::Script_Thai:
        case QChar::Script_Lao:
        case QChar::Script_Khmer:
        case QChar::Script_Tibetan:
        case QChar::Script_Devanagari:
        case QChar::Script_Bengali:
        case QChar::Script_Gurmukhi:
        case QChar::Script_Gujarati:
        case QChar::Script_Oriya:
        case QChar::Script_Tamil:
        case QChar::Script_Telugu:
        case QChar::Script_Kannada:
        case QChar::Script_Malayalam:
        case QChar::Script_Sinhala:
        case QChar::Script_Myanmar:
            return true;
        default:
            return false;
    }
}

class FontNames {
public:
    // All three names come from one getPropertyValues call. A visible run always adds its Asian
    // name, and adds the Western and complex names only when it holds such characters. For
    // example, "abc" adds CharFontName and CharFontNameAsian but not CharFontNameComplex.
    void addRun(const QString& text, const Reference<beans::XMultiPropertySet>& properties)
    {
        const RunScripts scripts = scriptsOf(text);
        if (!scripts.asian)
            return;  // nothing visible
        // Sorted, as getPropertyValues wants them.
        static const rtl::OUString names[] = {ascii("CharFontName"), ascii("CharFontNameAsian"), ascii("CharFontNameComplex")};
        const uno::Sequence<uno::Any> values = properties->getPropertyValues(uno::Sequence<rtl::OUString>(names, 3));
        if (scripts.western)
            add(values[0]);
        add(values[1]);
        if (scripts.complex)
            add(values[2]);
    }

    // Walks each paragraph's portions. A paragraph that cannot enumerate them, or a portion
    // lacking text or properties, adds nothing.
    void addText(const Reference<text::XText>& text)
    {
        forEachParagraph(text, [this](const Reference<text::XTextRange>& paragraph) {
            const Reference<container::XEnumerationAccess> access(paragraph, UNO_QUERY);
            if (!access.is())
                return;
            const Reference<container::XEnumeration> runs = access->createEnumeration();
            while (runs->hasMoreElements()) {
                const uno::Any run = runs->nextElement();
                const Reference<text::XTextRange> range(run, UNO_QUERY);
                const Reference<beans::XMultiPropertySet> properties(run, UNO_QUERY);
                if (range.is() && properties.is())
                    addRun(toQString(range->getString()), properties);
            }
        });
    }

    QStringList names() const { return m_names; }

private:
    // "Arial;Liberation Sans" is kept as "Arial". An Any that holds no string leaves stored empty,
    // and an empty name is skipped.
    void add(const uno::Any& value)
    {
        rtl::OUString stored;
        value >>= stored;
        // A list of alternatives names the one asked for first.
        const QString name = toQString(stored).section(QLatin1Char(';'), 0, 0).trimmed();
        if (!name.isEmpty() && !m_names.contains(name, Qt::CaseInsensitive))
            m_names.append(name);
    }

    QStringList m_names;
};

}  // namespace

// Each character sets one flag, with Asian winning over complex and complex over Western. Spaces
// and unprintable characters set none, so a blank run leaves all three false.
RunScripts scriptsOf(const QString& text)
{
    RunScripts scripts;
    for (const char32_t c : text.toUcs4()) {
        if (isAsian(c))
            scripts.asian = true;
        else if (isComplex(c))
            scripts.complex = true;
        else if (!QChar::isSpace(c) && QChar::isPrint(c))
            scripts.western = true;
    }
    // Whatever a visible run holds, Chinese a placeholder brings prints in
    // the Asian font.
    if (scripts.western || scripts.complex)
        scripts.asian = true;
    return scripts;
}

// Writer texts are walked before drawing shapes, so their fonts come first in the list.
QStringList fontNamesOf(const Reference<frame::XModel>& model)
{
    FontNames names;
    for (const PlacedText& placed : writerTexts(model))
        names.addText(placed.text);
    for (const Reference<text::XText>& text : drawingShapeTexts(model)) {
        const Reference<beans::XMultiPropertySet> properties(text, UNO_QUERY);
        if (properties.is())
            names.addRun(toQString(text->getString()), properties);
    }
    return names.names();
}

}  // namespace vorvel::office
