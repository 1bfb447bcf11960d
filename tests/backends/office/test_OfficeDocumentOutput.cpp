// What the engine writes: picture-filled shapes, PDFs, copies in their
// template's format, and the text it reads back.

#include "support/ResultChecks.h"
#include "Fixtures.h"
#include "OfficeEngineTest.h"
#include "OfficeProbe.h"
#include "OfficeTestRun.h"
#include "backends/office/connection/OfficeProcess.h"
#include "backends/office/documents/OfficeDocumentEngine.h"
#include "core/word/WordSession.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <pwd.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <thread>

using namespace vorvel;
using office::OfficeDocumentEngine;
using office::TextPart;
using platform::DocumentRef;
using test::OfficeEngineTest;
using test::OfficeTestRun;
using test::reported;
using test::spellings;
using test::succeeded;
using test::textAt;

namespace {

// Share of the box's pixels that show the red photo.
double redShare(const QImage& page, const QRect& box)
{
    // The loops cover both bounds of the rectangle, matching QRect::width() and height(), which
    // count both edges. For example, a 60×60 box holding 3591 red pixels gives 3591 / 3600 ≈
    // 0.9975.
    int red = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = page.pixelColor(x, y);
            // A pixel counts as the photo's red only when it is strongly red and low in both green
            // and blue, so pale or blended pixels are left out.
            if (c.red() > 200 && c.green() < 90 && c.blue() < 90)
                ++red;
        }
    }
    return double(red) / (box.width() * box.height());
}

TEST_F(OfficeEngineTest, PictureShapesOfEveryFormLandInTheSavedFile)
{
    const QString photo = run.folder() + QStringLiteral("/照片.jpg");
    test::makeJpeg(photo, QStringLiteral("red"));
    // Every code of the shape table, then codes without a shape of their own.
    const QList<int> codes = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10,  12, 14, 103, 101, 102, 28, 89, 25,
                              52, 92, 93, 13, 17, 21, 97, 23, 24, 104, 18, 99, 100, 15,  137, 0,  999};
    auto engine = makeEngine();
    ASSERT_TRUE(engine->connect());
    const QString path = blankCopy(QStringLiteral("photos.doc"));
    const DocumentRef document = reported(engine->openDocument(path));
    ASSERT_FALSE(document.isEmpty());
    // Seven boxes of 60 points sit on each row with an 80-point pitch. For example, i=8 lands at
    // (100, 100), and the 35 codes fill five rows, the last beginning at y=340.
    const auto cell = [](int i) { return QRectF(20 + (i % 7) * 80, 20 + (i / 7) * 80, 60, 60); };
    for (int i = 0; i < codes.size(); ++i) {
        const QRectF box = cell(i);
        ASSERT_TRUE(succeeded(engine->addPictureShape({codes[i], box.left(), box.top(), box.width(), box.height(), photo})))
            << codes[i];
    }
    // A picture path that does not exist must fail with a non-empty reason.
    const Result<> missing = engine->addPictureShape({1, 0, 0, 50, 50, run.folder() + QStringLiteral("/无此照片.jpg")});
    ASSERT_FALSE(missing);
    EXPECT_FALSE(missing.error().reason.isEmpty());
    const QString notAPicture = run.folder() + QStringLiteral("/坏照片.jpg");
    test::writeText(notAPicture, QStringLiteral("not a picture"));
    // A file that only has a .jpg name must also be refused; its spot at (500, 700) is later
    // checked to carry no red.
    EXPECT_FALSE(engine->addPictureShape({1, 500, 700, 50, 50, notAPicture}));
    ASSERT_TRUE(succeeded(engine->saveActiveDocument()));
    ASSERT_TRUE(engine->closeDocument(document));
    EXPECT_TRUE(test::isWord97File(path));

    const DocumentRef reopened = reported(engine->openDocument(path));
    ASSERT_FALSE(reopened.isEmpty());
    const QString png = run.folder() + QStringLiteral("/page.png");
    // The page is rendered 1190 pixels wide. At A4's 595.3 × 841.9 points that gives a height of
    // about 1683 and a scale of about 2 pixels per point.
    ASSERT_TRUE(succeeded(engine->renderFirstPage(png, 1190)));
    const QImage page(png);
    ASSERT_NEAR(page.width(), 1190, 2);
    EXPECT_NEAR(page.height(), 1683, 2) << "A4 proportions";
    const double scale = page.width() / 595.3;
    const auto shareAt = [&](const QRectF& points) {
        const QRectF pixels(points.left() * scale, points.top() * scale, points.width() * scale, points.height() * scale);
        // Each box is shrunk by 3 pixels on every side, so the edge pixels of the shape are not
        // counted against the fill.
        return redShare(page, pixels.toRect().adjusted(3, 3, -3, -3));
    };
    for (int i = 0; i < codes.size(); ++i) {
        const double share = shareAt(cell(i));
        SCOPED_TRACE(codes[i]);
        // Codes 1, 0 and 999 must give a fully filled rectangle. Every other code must leave part
        // of its box unfilled yet still show some red, so it has a form of its own.
        if (codes[i] == 1 || codes[i] == 0 || codes[i] == 999)
            EXPECT_GT(share, 0.999) << "a plain rectangle, filled";
        else
            EXPECT_TRUE(share > 0.02 && share < 0.995) << "code " << codes[i] << " a form of its own, filled: " << share;
    }
    EXPECT_LT(shareAt(QRectF(500, 700, 50, 50)), 0.01) << "no shape for a file that is no picture";
    EXPECT_TRUE(engine->closeDocument(reopened));
}

QString pdfText(const QString& pdf)
{
    QProcess pdftotext;
    // The -layout option writes the text to standard output. If the tool fails or times out after
    // 30 s, the result is an empty or partial string.
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    pdftotext.waitForFinished(30000);
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// The PDF's pages as pictures (pdftoppm), to see that they carry ink.
QList<QImage> pdfPages(const QString& pdf, const QString& folder)
{
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-png"), pdf, folder + QStringLiteral("/page")});
    pdftoppm.waitForFinished(30000);
    QList<QImage> pages;
    for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name))
        pages.append(QImage(file.filePath()));
    return pages;
}

// A photo that is red in its middle and blue at both ends of its long side.
void makeBandedPhoto(const QString& path, int width, int height)
{
    // The red band covers the middle half of the long side. For 120×240 it is "rectangle 0,60
    // 119,179", and for 240×120 it is "rectangle 60,0 179,119".
    const QString middle = width < height
                               ? QStringLiteral("rectangle 0,%1 %2,%3").arg(height / 4).arg(width - 1).arg(height * 3 / 4 - 1)
                               : QStringLiteral("rectangle %1,0 %2,%3").arg(width / 4).arg(width * 3 / 4 - 1).arg(height - 1);
    QProcess convert;
    convert.start(QStringLiteral("/usr/bin/convert"),
                  {QStringLiteral("-size"), QStringLiteral("%1x%2").arg(width).arg(height), QStringLiteral("xc:blue"),
                   QStringLiteral("-fill"), QStringLiteral("red"), QStringLiteral("-draw"), middle, path});
    // An ASSERT in a void helper fails the test but returns only from this helper, so the caller
    // goes on after a failed conversion.
    ASSERT_TRUE(convert.waitForFinished(30000) && convert.exitCode() == 0);
}

// Share of the box's pixels that show the photo's blue ends.
double blueShare(const QImage& page, const QRect& box)
{
    int blue = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (const QColor c = page.pixelColor(x, y); c.blue() > 200 && c.red() < 90 && c.green() < 90)
                ++blue;
    return double(blue) / (box.width() * box.height());
}

// A portrait photo in the usual landscape box, and a landscape one in a
// portrait box: each covers its box undistorted, centred, so only the red
// middle shows, and nothing spills over the box's edges. On the preview's
// page, in the PDF a printer is sent and in the saved copy alike.
TEST_F(OfficeEngineTest, APhotoCoversItsShapeCentredWithoutDistortion)
{
    const QString portrait = run.folder() + QStringLiteral("/竖照片.png");
    const QString landscape = run.folder() + QStringLiteral("/横照片.png");
    makeBandedPhoto(portrait, 120, 240);
    makeBandedPhoto(landscape, 240, 120);
    // The boxes are in page points. Worked through: the portrait photo scaled to cover 200×150
    // becomes 200×400, so the centred 150 rows span 31%–69% of its height, inside the red 25%–75%.
    // Likewise the landscape photo in the 100×150 box becomes 300×150 and shows 33%–67% of its
    // width.
    const QRectF wide(60, 60, 200, 150);
    const QRectF tall(320, 60, 100, 150);
    auto engine = makeEngine();
    ASSERT_TRUE(engine->connect());
    const QString copy = blankCopy(QStringLiteral("covered.doc"));
    const DocumentRef document = reported(engine->openDocument(copy));
    ASSERT_FALSE(document.isEmpty());
    for (const auto& [box, photo] : {std::pair{wide, portrait}, std::pair{tall, landscape}})
        ASSERT_TRUE(succeeded(engine->addPictureShape({1, box.left(), box.top(), box.width(), box.height(), photo})));

    const QString png = run.folder() + QStringLiteral("/covered.png");
    ASSERT_TRUE(succeeded(engine->renderFirstPage(png, 1190)));
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("covered.pdf"));
    ASSERT_TRUE(succeeded(engine->exportPdf(pdf)));
    QProcess pdftoppm;
    // The exported PDF is rasterised at 144 dpi into a single paper.png. The scale below is taken
    // from each image's own width, so the three images can differ in resolution.
    pdftoppm.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("144"), QStringLiteral("-png"),
                                                QStringLiteral("-singlefile"), pdf, out.filePath(QStringLiteral("paper"))});
    ASSERT_TRUE(pdftoppm.waitForFinished(30000) && pdftoppm.exitCode() == 0);
    ASSERT_TRUE(succeeded(engine->saveActiveDocument()));
    EXPECT_TRUE(engine->closeDocument(document));
    // The copy in the print-record folder, opened again.
    const DocumentRef reopened = reported(engine->openDocument(copy));
    ASSERT_FALSE(reopened.isEmpty());
    const QString copyPng = run.folder() + QStringLiteral("/covered-copy.png");
    ASSERT_TRUE(succeeded(engine->renderFirstPage(copyPng, 1190)));
    EXPECT_TRUE(engine->closeDocument(reopened));

    for (const auto& [what, file] : {std::pair{"preview", png}, std::pair{"paper", out.filePath(QStringLiteral("paper.png"))},
                                     std::pair{"saved copy", copyPng}}) {
        SCOPED_TRACE(what);
        const QImage page(file);
        ASSERT_FALSE(page.isNull());
        const double scale = page.width() / 595.3;
        const auto pixels = [&](const QRectF& points) {
            return QRectF(points.left() * scale, points.top() * scale, points.width() * scale, points.height() * scale).toRect();
        };
        for (const QRectF& box : {wide, tall}) {
            const QRect inside = pixels(box).adjusted(3, 3, -3, -3);
            EXPECT_GT(redShare(page, inside), 0.98) << "the photo's middle fills the box";
            EXPECT_LT(blueShare(page, inside), 0.01) << "its ends are cut off, not squeezed in";
            // The surrounding rectangle is 12 points larger on every side. Coloured pixels in it
            // may exceed the inner box's share of its area by only 0.08, which bounds any spill
            // beyond the box's edges.
            const QRect around = pixels(box.adjusted(-12, -12, 12, 12));
            const double spilled = redShare(page, around) + blueShare(page, around);
            const double boxShare = double(inside.width() * inside.height()) / (around.width() * around.height());
            EXPECT_LT(spilled, boxShare + 0.08) << "nothing outside the box";
        }
    }
}

TEST_F(OfficeEngineTest, DrawsTheActiveDocumentAsItIsNowIntoOnePdf)
{
    auto engine = makeEngine();
    ASSERT_TRUE(engine->connect());
    const DocumentRef document = reported(engine->openDocument(templateCopy(QStringLiteral("drawn.doc"))));
    ASSERT_FALSE(document.isEmpty());
    // The distinct marker text shows that the PDF carries the filled document, not the template.
    ASSERT_EQ(reported(engine->replaceText(document, QStringLiteral("|1|"), QStringLiteral("Vorvel-mark-17"))), true);
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("证书.pdf"));
    ASSERT_TRUE(succeeded(engine->exportPdf(pdf)));
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("Vorvel-mark-17"))) << "the filled text, not the template's";
    EXPECT_EQ(pdfPages(pdf, out.path()).size(), 1) << "the whole one-page document, once";
    EXPECT_TRUE(engine->closeDocument(document));
    // Once its only document is closed, no document is active, so exporting must fail.
    EXPECT_FALSE(engine->exportPdf(out.filePath(QStringLiteral("none.pdf")))) << "no document is active";
}

}  // namespace

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, which every isFormat check below rejects.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST_F(OfficeEngineTest, ACopyIsSavedInTheFormatItsTemplateHad)
{
    const QString doc = templateCopy(QStringLiteral("format-template.doc"));
    const struct {
        const char* format;
        std::function<bool(const QByteArray&)> isFormat;
    } cases[] = {
        // A Word 2007–365 file is a zip holding word/document.xml.
        {"docx", [](const QByteArray& b) { return b.startsWith("PK\x03\x04") && b.contains("word/document.xml"); }},
        // An OpenDocument text names its type first, uncompressed.
        {"odt",
         [](const QByteArray& b) {
             return b.startsWith("PK\x03\x04") && b.contains("mimetypeapplication/vnd.oasis.opendocument.text");
         }},
        {"doc", [](const QByteArray& b) { return b.startsWith(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)); }},
    };
    auto engine = makeEngine();
    WordSession session(*engine);
    ASSERT_TRUE(session.connect());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const QString format = QString::fromLatin1(c.format);
        // A template of that format, and a copy of it under the copy's name.
        const QString templatePath =
            format == u"doc" ? doc : OfficeTestRun::convert(doc, format, run.folder() + QStringLiteral("/") + format);
        ASSERT_TRUE(c.isFormat(fileBytes(templatePath)));
        const QString copy = run.folder() + QStringLiteral("/张三.") + format;
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(templatePath, copy));
        // QFile::copy keeps the source file's permissions, so the copy is made readable and
        // writable by its owner before the engine saves over it.
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);

        const Result<DocumentRef> opened = session.openDocument(copy);
        ASSERT_TRUE(opened) << opened.error().fullText().toStdString();
        ASSERT_TRUE(session.activateDocument(*opened));
        // Only placeholder 2 is filled, so the reread text must still hold |1| and then 张三.
        for (const QString& spelling : spellings(2))
            session.replaceText(*opened, spelling, QStringLiteral("张三"));
        ASSERT_TRUE(session.saveActiveDocument());
        ASSERT_TRUE(session.closeDocument(*opened));
        EXPECT_TRUE(c.isFormat(fileBytes(copy)));

        const Result<DocumentRef> reopened = session.openDocument(copy);
        ASSERT_TRUE(reopened);
        const Result<QString> text = session.readText(*reopened);
        ASSERT_TRUE(text) << text.error().fullText().toStdString();
        EXPECT_TRUE(text->contains(QStringLiteral("正文 |1| 张三"))) << text->toStdString();
        EXPECT_TRUE(session.closeDocument(*reopened));
    }
}

TEST_F(OfficeEngineTest, ReadTextHoldsEveryPieceOfTheDocument)
{
    auto engine = makeEngine();
    WordSession session(*engine);
    ASSERT_TRUE(session.connect());
    const Result<DocumentRef> opened = session.openDocument(templateCopy(QStringLiteral("read-text.doc")));
    ASSERT_TRUE(opened);
    const Result<QString> text = session.readText(*opened);
    ASSERT_TRUE(text) << text.error().fullText().toStdString();
    // Each piece comes from a different part of the document (body, mixed line, header, footer,
    // frame and text box), so readText must gather all of them into one string.
    for (const char16_t* piece : {u"正文 |1|", u"混合 |2｜", u"页眉 |1|", u"页脚 ", u"框架 |10|", u"文本框 |1|"})
        EXPECT_TRUE(text->contains(QString::fromUtf16(piece))) << QString::fromUtf16(piece).toStdString();
    ASSERT_TRUE(session.closeDocument(*opened));
    // After the document is closed, the same reference must give a failed result, not empty text.
    EXPECT_FALSE(session.readText(*opened)) << "a closed document has no text";
}
