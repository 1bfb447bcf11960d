/*
 * Compares the layout of a template's body loaded alone with its layout after being inserted into
 * a document. bodyLook() walks the body's top-level elements and renders each paragraph as one
 * string: its paragraph properties, then one line per non-empty run giving the run's text and
 * character properties. Any other element becomes the word "table". joinedUnlikeAlone() loads a
 * BatchDocument from the path, appends the same file to it, and compares the resulting list with
 * the given one element by element, returning an operator-facing reason at the first difference.
 */
#include "JoinedLikeAlone.h"

#include "BatchDocument.h"
#include "backends/office/connection/UnoBridge.h"

#include <com/sun/star/beans/XMultiPropertySet.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/style/LineSpacing.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextRange.hpp>

using namespace css;
using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace vorvel::office {

namespace {

// Converts ASCII literals into a UNO string sequence in the same order, sized up front.
uno::Sequence<rtl::OUString> names(std::initializer_list<const char*> list)
{
    uno::Sequence<rtl::OUString> out(sal_Int32(list.size()));
    sal_Int32 i = 0;
    for (const char* name : list)
        out.getArray()[i++] = ascii(name);
    return out;
}

// What bears on the layout of a paragraph and of its runs.
const uno::Sequence<rtl::OUString>& paragraphProperties()
{
    // Values are read and joined in this fixed order, so two looks are equal only when every
    // listed property renders to the same text.
    static const uno::Sequence<rtl::OUString> list =
        names({"ParaStyleName", "ParaAdjust", "ParaLastLineAdjust", "ParaLeftMargin", "ParaRightMargin", "ParaFirstLineIndent",
               "ParaTopMargin", "ParaBottomMargin", "ParaLineSpacing", "ParaIsHangingPunctuation", "ParaIsForbiddenRules",
               "ParaIsCharacterDistance"});
    return list;
}

const uno::Sequence<rtl::OUString>& runProperties()
{
    static const uno::Sequence<rtl::OUString> list =
        names({"CharFontName", "CharFontNameAsian", "CharHeight", "CharHeightAsian", "CharWeight", "CharWeightAsian",
               "CharPosture", "CharScaleWidth", "CharKerning", "CharAutoKerning", "CharEscapement", "CharEscapementHeight"});
    return list;
}

// Renders a property value as comparable text. Byte and short values widen into the 32-bit read,
// LineSpacing becomes "mode/height", any other struct becomes "?" and any other type "-", so
// differences within those last two kinds go unnoticed.
QString textOf(const Any& value)
{
    switch (value.getValueTypeClass()) {
        case uno::TypeClass_STRING:
            return toQString(value.get<rtl::OUString>());
        case uno::TypeClass_BOOLEAN:
            return value.get<bool>() ? QStringLiteral("1") : QStringLiteral("0");
        case uno::TypeClass_FLOAT:
            return QString::number(double(value.get<float>()));
        case uno::TypeClass_DOUBLE:
            return QString::number(value.get<double>());
        case uno::TypeClass_BYTE:
        case uno::TypeClass_SHORT:
        case uno::TypeClass_LONG:
            return QString::number(value.get<sal_Int32>());
        case uno::TypeClass_ENUM:
            // An enum's value is held as a long.
            return QString::number(*static_cast<const sal_Int32*>(value.getValue()));
        case uno::TypeClass_STRUCT: {
            style::LineSpacing spacing;
            if (value >>= spacing)
                return QStringLiteral("%1/%2").arg(spacing.Mode).arg(spacing.Height);
            return QStringLiteral("?");
        }
        default:
            return QStringLiteral("-");
    }
}

// getPropertyValues returns values in the order of the names, and they are joined with '|'. Throws
// if the element has no XMultiPropertySet.
QString valuesOf(const Reference<uno::XInterface>& element, const uno::Sequence<rtl::OUString>& properties)
{
    const uno::Sequence<Any> values =
        Reference<beans::XMultiPropertySet>(element, UNO_QUERY_THROW)->getPropertyValues(properties);
    QStringList parts;
    for (const Any& value : values)
        parts.append(textOf(value));
    return parts.join(u'|');
}

}  // namespace

// Only the body's own enumeration is read; headers, footers and frames do not contribute.
QStringList bodyLook(const Reference<frame::XModel>& model)
{
    QStringList look;
    const Reference<text::XText> body = Reference<text::XTextDocument>(model, UNO_QUERY_THROW)->getText();
    const Reference<container::XEnumeration> elements =
        Reference<container::XEnumerationAccess>(body, UNO_QUERY_THROW)->createEnumeration();
    while (elements->hasMoreElements()) {
        const Reference<uno::XInterface> element(elements->nextElement(), UNO_QUERY_THROW);
        // Anything that is not a paragraph is recorded only as "table", so differences inside it
        // are not compared.
        if (!Reference<lang::XServiceInfo>(element, UNO_QUERY_THROW)->supportsService(ascii("com.sun.star.text.Paragraph"))) {
            look.append(QStringLiteral("table"));
            continue;
        }
        QString paragraph = valuesOf(element, paragraphProperties());
        const Reference<container::XEnumeration> runs =
            Reference<container::XEnumerationAccess>(element, UNO_QUERY_THROW)->createEnumeration();
        while (runs->hasMoreElements()) {
            const Reference<uno::XInterface> run(runs->nextElement(), UNO_QUERY_THROW);
            const QString text = toQString(Reference<text::XTextRange>(run, UNO_QUERY_THROW)->getString());
            // Runs with empty text are skipped, so they never change the look. Each other run adds
            // a line of its text, a tab, then its values.
            if (!text.isEmpty())
                paragraph += u'\n' + text + u'\t' + valuesOf(run, runProperties());
        }
        look.append(paragraph);
    }
    return look;
}

QString joinedUnlikeAlone(OfficeConnection& connection, const QStringList& alone, const QString& path)
{
    // A failed load returns its own reason unchanged.
    Result<std::unique_ptr<BatchDocument>> joined = BatchDocument::load(connection, path);
    if (!joined)
        return joined.error().reason;
    (*joined)->append(path);
    const QStringList together = bodyLook((*joined)->model());
    // A different element count is reported before any element is compared.
    if (together.size() != alone.size())
        return QStringLiteral("模板并入一个文档后段落数不同");
    for (qsizetype i = 0; i < alone.size(); ++i) {
        if (together.at(i) != alone.at(i))
            return QStringLiteral("模板并入一个文档后第 %1 段的格式不同").arg(i + 1);
    }
    return {};
}

}  // namespace vorvel::office
