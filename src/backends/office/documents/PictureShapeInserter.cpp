#include "PictureShapeInserter.h"

#include "ShapePresets.h"

#include <com/sun/star/awt/Size.hpp>
#include <com/sun/star/awt/XBitmap.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XNameContainer.hpp>
#include <com/sun/star/drawing/BitmapMode.hpp>
#include <com/sun/star/drawing/FillStyle.hpp>
#include <com/sun/star/drawing/XDrawPageSupplier.hpp>
#include <com/sun/star/drawing/XEnhancedCustomShapeDefaulter.hpp>
#include <com/sun/star/drawing/XShape.hpp>
#include <com/sun/star/drawing/XShapes.hpp>
#include <com/sun/star/graphic/GraphicProvider.hpp>
#include <com/sun/star/graphic/XGraphic.hpp>
#include <com/sun/star/graphic/XGraphicProvider.hpp>
#include <com/sun/star/io/IOException.hpp>
#include <com/sun/star/lang/IllegalArgumentException.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/text/HoriOrientation.hpp>
#include <com/sun/star/text/RelOrientation.hpp>
#include <com/sun/star/text/TextContentAnchorType.hpp>
#include <com/sun/star/text/WrapTextMode.hpp>
#include <com/sun/star/text/VertOrientation.hpp>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

using namespace css;
using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace vorvel::office {

namespace {

// Points to the office's 1/100 mm.
sal_Int32 hundredthMm(double points) { return sal_Int32(std::lround(points * 2540.0 / 72.0)); }

Reference<graphic::XGraphic> loadPicture(const Reference<uno::XComponentContext>& context, const QString& path)
{
    try {
        return graphic::GraphicProvider::create(context)->queryGraphic(properties({property("URL", Any(fileUrl(path)))}));
    } catch (const lang::IllegalArgumentException&) {
        return {};
    } catch (const io::IOException&) {
        return {};
    }
}

// The photo cut to the shape's proportions, centred, as a passport-photo
// frame shows it, in a file of `folder`: stretched into the shape it is not
// distorted, also in the saved copy, which keeps no other fill mode in every
// format. Upright as a photo viewer shows it. Empty when it cannot be read
// here; the office may still read it.
QString coverCut(const QString& path, double width, double height, const QTemporaryDir& folder)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull() || !folder.isValid())
        return {};
    const double aspect = width / height;
    QRect kept = image.rect();
    if (image.width() > image.height() * aspect) {
        const int keptWidth = std::max(1, int(std::lround(image.height() * aspect)));
        kept = QRect((image.width() - keptWidth) / 2, 0, keptWidth, image.height());
    } else {
        const int keptHeight = std::max(1, int(std::lround(image.width() / aspect)));
        kept = QRect(0, (image.height() - keptHeight) / 2, image.width(), keptHeight);
    }
    // A photo stays a JPEG; a picture with transparent parts keeps them.
    const bool alpha = image.hasAlphaChannel();
    const QString cut = folder.filePath(alpha ? QStringLiteral("photo.png") : QStringLiteral("photo.jpg"));
    if (!image.copy(kept).save(cut, alpha ? "PNG" : "JPG", alpha ? -1 : 95))
        return {};
    return cut;
}

// The picture's proportions, in pixels; empty when the picture does not say.
awt::Size pictureSize(const Reference<graphic::XGraphic>& picture)
{
    awt::Size size;
    const Reference<beans::XPropertySet> properties(picture, UNO_QUERY);
    if (!properties.is() || !(properties->getPropertyValue(ascii("SizePixel")) >>= size) || size.Width <= 0 || size.Height <= 0)
        return {};
    return size;
}

// Fills the shape with the picture without distorting it: stretched when it
// has the shape's proportions (a cut one has), else scaled to cover the whole
// shape and centred (the fill's default place), the rest cut off.
void fillCovering(const Reference<beans::XPropertySet>& shape, const awt::Size& shapeSize, const awt::Size& picture)
{
    const bool unknown = picture.Width <= 0 || picture.Height <= 0;
    if (unknown || std::abs(double(picture.Width) * shapeSize.Height / (double(picture.Height) * shapeSize.Width) - 1.0) < 0.01) {
        shape->setPropertyValue(ascii("FillBitmapMode"), Any(drawing::BitmapMode_STRETCH));
        return;
    }
    const double scale = std::max(double(shapeSize.Width) / picture.Width, double(shapeSize.Height) / picture.Height);
    shape->setPropertyValue(ascii("FillBitmapMode"), Any(drawing::BitmapMode_NO_REPEAT));
    shape->setPropertyValue(ascii("FillBitmapLogicalSize"), Any(true));
    shape->setPropertyValue(ascii("FillBitmapSizeX"), Any(sal_Int32(std::lround(picture.Width * scale))));
    shape->setPropertyValue(ascii("FillBitmapSizeY"), Any(sal_Int32(std::lround(picture.Height * scale))));
}

void placeOnPage(const Reference<beans::XPropertySet>& shape, const platform::PictureShape& photo)
{
    shape->setPropertyValue(ascii("AnchorType"), Any(text::TextContentAnchorType_AT_PAGE));
    shape->setPropertyValue(ascii("AnchorPageNo"), Any(sal_Int16(1)));
    shape->setPropertyValue(ascii("HoriOrient"), Any(text::HoriOrientation::NONE));
    shape->setPropertyValue(ascii("HoriOrientRelation"), Any(text::RelOrientation::PAGE_FRAME));
    shape->setPropertyValue(ascii("HoriOrientPosition"), Any(hundredthMm(photo.left)));
    shape->setPropertyValue(ascii("VertOrient"), Any(text::VertOrientation::NONE));
    shape->setPropertyValue(ascii("VertOrientRelation"), Any(text::RelOrientation::PAGE_FRAME));
    shape->setPropertyValue(ascii("VertOrientPosition"), Any(hundredthMm(photo.top)));
    // In front of the text, which flows on underneath, as the word processor
    // places a shape added to a page.
    shape->setPropertyValue(ascii("Surround"), Any(text::WrapTextMode_THROUGH));
    shape->setPropertyValue(ascii("Opaque"), Any(true));
}

}  // namespace

Result<> insertPictureShape(const Reference<uno::XComponentContext>& context, const Reference<frame::XModel>& model,
                            const platform::PictureShape& photo)
{
    if (!QFileInfo(photo.picturePath).isFile())
        return failed(QStringLiteral("照片文件不存在：%1").arg(photo.picturePath));
    if (photo.width <= 0 || photo.height <= 0)
        return failed(QStringLiteral("照片的宽度和高度必须大于 0"));
    // Private to this account, made exclusively, and gone once the office
    // has the picture in the document.
    const QTemporaryDir cutFolder(QDir::tempPath() + QStringLiteral("/vorvel-photo-XXXXXX"));
    const QString cut = coverCut(photo.picturePath, photo.width, photo.height, cutFolder);
    const Reference<graphic::XGraphic> picture = loadPicture(context, cut.isEmpty() ? photo.picturePath : cut);
    const Reference<awt::XBitmap> bitmap(picture, UNO_QUERY);
    if (!bitmap.is())
        return failed(QStringLiteral("无法读取照片：%1").arg(photo.picturePath));

    // A fill picture is named in the document's bitmap table; Writer ignores
    // pictures set on the shape directly.
    const Reference<lang::XMultiServiceFactory> factory(model, UNO_QUERY_THROW);
    const Reference<container::XNameContainer> bitmaps(factory->createInstance(ascii("com.sun.star.drawing.BitmapTable")),
                                                       UNO_QUERY_THROW);
    rtl::OUString name;
    for (int n = 1;; ++n) {
        name = toOUString(QStringLiteral("vorvel-photo-%1").arg(n));
        if (!bitmaps->hasByName(name))
            break;
    }
    bitmaps->insertByName(name, Any(bitmap));

    const Reference<drawing::XShape> shape(factory->createInstance(ascii("com.sun.star.drawing.CustomShape")), UNO_QUERY_THROW);
    const Reference<beans::XPropertySet> shapeProperties(shape, UNO_QUERY_THROW);
    placeOnPage(shapeProperties, photo);
    const Reference<drawing::XShapes> page(Reference<drawing::XDrawPageSupplier>(model, UNO_QUERY_THROW)->getDrawPage(),
                                           UNO_QUERY_THROW);
    page->add(shape);
    try {
        Reference<drawing::XEnhancedCustomShapeDefaulter>(shape, UNO_QUERY_THROW)
            ->createCustomShapeDefaults(toOUString(shapePreset(photo.typeCode)));
        const awt::Size size(hundredthMm(photo.width), hundredthMm(photo.height));
        shape->setSize(size);
        placeOnPage(shapeProperties, photo);
        shapeProperties->setPropertyValue(ascii("FillStyle"), Any(drawing::FillStyle_BITMAP));
        shapeProperties->setPropertyValue(ascii("FillBitmapName"), Any(name));
        fillCovering(shapeProperties, size, pictureSize(picture));
    } catch (...) {
        // Half a shape is worse than none.
        page->remove(shape);
        throw;
    }
    return {};
}

}  // namespace vorvel::office
