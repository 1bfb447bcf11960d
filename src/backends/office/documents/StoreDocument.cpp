/*
 * Writes copies of a loaded model through the office's export filters. storeTo() builds the
 * FilterName and Overwrite arguments and calls storeToURL. The other functions call it with a
 * filter chosen by the file's extension, with the PDF export, or with the PNG export.
 * storeFirstPagePng derives the picture's height from the page style's proportions.
 */
#include "StoreDocument.h"

#include "SaveFilter.h"
#include "backends/office/connection/UnoBridge.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/text/XTextDocument.hpp>

using namespace css;
using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

namespace vorvel::office {

void storeTo(const Reference<frame::XModel>& model, const QString& path, const QString& filter,
             const std::vector<beans::PropertyValue>& extra)
{
    std::vector<beans::PropertyValue> arguments = {
        property("FilterName", Any(toOUString(filter))),
        property("Overwrite", Any(true)),
    };
    // Extra arguments follow these two, in the order given.
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    Reference<frame::XStorable>(model, UNO_QUERY_THROW)->storeToURL(fileUrl(path), properties(arguments));
}

void storeCopy(const Reference<frame::XModel>& model, const QString& path)
{
    storeTo(model, path, QString::fromLatin1(saveFilterFor(path)));
}

void storePdf(const Reference<frame::XModel>& model, const QString& pdfPath)
{
    storeTo(model, pdfPath, QStringLiteral("writer_pdf_Export"));
}

void storeFirstPagePng(const Reference<frame::XModel>& model, const QString& pngPath, int widthPixels)
{
    const Reference<text::XText> body = Reference<text::XTextDocument>(model, UNO_QUERY_THROW)->getText();
    rtl::OUString styleName;
    // The page style is read at a new cursor of the body text and then looked up by name among the
    // PageStyles family.
    Reference<beans::XPropertySet>(body->createTextCursor(), UNO_QUERY_THROW)->getPropertyValue(ascii("PageStyleName")) >>=
        styleName;
    const Reference<container::XNameAccess> pageStyles(
        Reference<style::XStyleFamiliesSupplier>(model, UNO_QUERY_THROW)->getStyleFamilies()->getByName(ascii("PageStyles")),
        UNO_QUERY_THROW);
    const Reference<beans::XPropertySet> style(pageStyles->getByName(styleName), UNO_QUERY_THROW);
    sal_Int32 pageWidth = 0;
    sal_Int32 pageHeight = 0;
    style->getPropertyValue(ascii("Width")) >>= pageWidth;
    style->getPropertyValue(ascii("Height")) >>= pageHeight;
    // Height keeps the page's proportions; e.g. a 21000 x 29700 page at 1000 pixels wide gives
    // 1000 * 29700 / 21000 = 1414 (truncated). The 64-bit product keeps the multiplication from
    // overflowing. A page width of 0, or one that could not be read, gives a square picture.
    const sal_Int32 heightPixels = pageWidth > 0 ? sal_Int32(qint64(widthPixels) * pageHeight / pageWidth) : widthPixels;

    storeTo(model, pngPath, QStringLiteral("writer_png_Export"),
            {property("FilterData", Any(properties({
                                        property("PixelWidth", Any(sal_Int32(widthPixels))),
                                        property("PixelHeight", Any(heightPixels)),
                                    })))});
}

}  // namespace vorvel::office
