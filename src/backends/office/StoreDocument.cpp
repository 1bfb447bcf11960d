/*
 * Writes a loaded document out through XStorable::storeToURL, which stores a copy and leaves the
 * model's own location unchanged. It can write the document in the format chosen for the target
 * path, as a PDF, or as a PNG of its first page. Each call overwrites an existing file. A failed
 * interface query or store reaches the caller as a UNO exception.
 */
#include "StoreDocument.h"

#include "SaveFilter.h"
#include "UnoBridge.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/text/XTextDocument.hpp>

#include <QFileInfo>

using namespace css;
using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

namespace vorvel::office {

void storeCopy(const Reference<frame::XModel>& model, const QString& path)
{
    Reference<frame::XStorable>(model, UNO_QUERY_THROW)
        ->storeToURL(fileUrl(path), properties({
                                        // saveFilterFor picks the export filter from the target
                                        // path.
                                        property("FilterName", Any(ascii(saveFilterFor(path)))),
                                        property("Overwrite", Any(true)),
                                    }));
}

void storePdf(const Reference<frame::XModel>& model, const QString& pdfPath)
{
    // The PDF and PNG targets are made absolute, so a relative path resolves against the current
    // directory.
    Reference<frame::XStorable>(model, UNO_QUERY_THROW)
        ->storeToURL(fileUrl(QFileInfo(pdfPath).absoluteFilePath()),
                     properties({
                         property("FilterName", Any(ascii("writer_pdf_Export"))),
                         property("Overwrite", Any(true)),
                     }));
}

void storeFirstPagePng(const Reference<frame::XModel>& model, const QString& pngPath, int widthPixels)
{
    const Reference<text::XText> body = Reference<text::XTextDocument>(model, UNO_QUERY_THROW)->getText();
    rtl::OUString styleName;
    // The page style at the body's cursor is the one whose size sets the image's proportions.
    Reference<beans::XPropertySet>(body->createTextCursor(), UNO_QUERY_THROW)->getPropertyValue(ascii("PageStyleName")) >>= styleName;
    const Reference<container::XNameAccess> pageStyles(
        Reference<style::XStyleFamiliesSupplier>(model, UNO_QUERY_THROW)->getStyleFamilies()->getByName(ascii("PageStyles")),
        UNO_QUERY_THROW);
    const Reference<beans::XPropertySet> style(pageStyles->getByName(styleName), UNO_QUERY_THROW);
    sal_Int32 pageWidth = 0;
    sal_Int32 pageHeight = 0;
    // Page sizes are in 1/100 mm; only their ratio is used.
    style->getPropertyValue(ascii("Width")) >>= pageWidth;
    style->getPropertyValue(ascii("Height")) >>= pageHeight;
    // The product is taken in 64 bits so a large pixel width times the page height cannot
    // overflow. For A4 (21000 x 29700) at 800 pixels: 800 * 29700 / 21000 = 1131. If no width was
    // read, the image is square.
    const sal_Int32 heightPixels = pageWidth > 0 ? sal_Int32(qint64(widthPixels) * pageHeight / pageWidth) : widthPixels;

    const Reference<frame::XStorable> storable(model, UNO_QUERY_THROW);
    // PixelWidth and PixelHeight in FilterData set the size of the rendered page image.
    storable->storeToURL(fileUrl(QFileInfo(pngPath).absoluteFilePath()),
                         properties({
                             property("FilterName", Any(ascii("writer_png_Export"))),
                             property("FilterData", Any(properties({
                                                        property("PixelWidth", Any(sal_Int32(widthPixels))),
                                                        property("PixelHeight", Any(heightPixels)),
                                                    }))),
                             property("Overwrite", Any(true)),
                         }));
}

}  // namespace vorvel::office
