#include "Fixtures.h"
#include "OfficeEngineTest.h"
#include "OfficeProbe.h"
#include "OfficeTestRun.h"
#include "backends/office/OfficeDocumentEngine.h"
#include "backends/office/OfficeProcess.h"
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
using test::spellings;
using test::textAt;

namespace {

TEST_F(OfficeEngineTest, FillsEveryPlaceholderSpellingInAllTextAndSavesWord97)
{
    auto engine = makeEngine();
    WordSession session(*engine);
    ASSERT_TRUE(session.connect());
    const QString path = templateCopy(QStringLiteral("证书 一.doc"));
    const Result<DocumentRef> opened = session.openDocument(path);
    ASSERT_TRUE(opened) << opened.error().fullText().toStdString();
    const DocumentRef document = *opened;
    const QList<TextPart> before = test::OfficeProbe::documentText(*engine, document);
    ASSERT_TRUE(textAt(before, QStringLiteral("shape")).contains(QStringLiteral("文本框 |1|")))
        << "the template must hold a drawing text box";
    ASSERT_TRUE(textAt(before, QStringLiteral("header")).contains(QStringLiteral("|1|")));

    session.activateDocument(document);
    const QMap<int, QString> values = {{1, QStringLiteral("张三")}, {2, QStringLiteral("李四")}, {10, QStringLiteral("十")}};
    for (auto value = values.cbegin(); value != values.cend(); ++value) {
        for (const QString& spelling : spellings(value.key()))
            session.replaceText(document, spelling, value.value());
    }
    const Result<> saved = session.saveActiveDocument();
    ASSERT_TRUE(saved) << saved.error().fullText().toStdString();
    ASSERT_TRUE(session.closeDocument(document));
    EXPECT_TRUE(test::isWord97File(path));

    const Result<DocumentRef> reopened = session.openDocument(path);
    ASSERT_TRUE(reopened);
    const QList<TextPart> after = test::OfficeProbe::documentText(*engine, *reopened);
    EXPECT_EQ(textAt(after, QStringLiteral("body")),
              QStringLiteral("正文 张三 李四 十 李四 李四 李四 止\n混合 |2｜ ｜2| |２｜ ｜２| |1０| 止\n表格 张三\n十\n锚\n锚"));
    EXPECT_TRUE(textAt(after, QStringLiteral("header")).contains(QStringLiteral("页眉 张三 止")));
    EXPECT_TRUE(textAt(after, QStringLiteral("footer")).contains(QStringLiteral("页脚 李四 止")));
    EXPECT_EQ(textAt(after, QStringLiteral("frame")), QStringLiteral("框架 十 止"));
    EXPECT_EQ(textAt(after, QStringLiteral("shape")), QStringLiteral("文本框 张三 李四 止"));
    EXPECT_TRUE(session.closeDocument(*reopened));
}

TEST_F(OfficeEngineTest, PassesSkippedForTextThatCannotMatchLeaveTheSameResult)
{
    // Column 1's value is column 2's placeholder: column 2's passes must run
    // although the template held no such text where column 1 stood.
    QMap<int, QString> values;
    for (int n = 1; n <= 10; ++n)
        values[n] = QStringLiteral("v%1").arg(n);
    values[1] = QStringLiteral("|2|");
    values[2] = QStringLiteral("李四");
    auto engine = makeEngine();
    ASSERT_TRUE(engine->connect());
    QList<QList<TextPart>> results;
    for (int copy = 0; copy < 2; ++copy) {
        const DocumentRef document = engine->openDocument(templateCopy(QStringLiteral("copy-%1.doc").arg(copy)));
        ASSERT_FALSE(document.isEmpty());
        for (auto value = values.cbegin(); value != values.cend(); ++value) {
            for (const QString& spelling : spellings(value.key()))
                engine->replaceText(document, spelling, value.value());
        }
        results.append(test::OfficeProbe::documentText(*engine, document));
        EXPECT_TRUE(engine->closeDocument(document));
    }
    EXPECT_GT(engine->diagnostics().skippedReplaceCalls, 0);
    const QList<TextPart>& first = results.first();
    EXPECT_TRUE(textAt(first, QStringLiteral("body")).startsWith(QStringLiteral("正文 李四 李四 v10 李四 李四 李四 止\n")));
    EXPECT_TRUE(textAt(first, QStringLiteral("header")).contains(QStringLiteral("页眉 李四 止")));
    EXPECT_EQ(textAt(first, QStringLiteral("shape")), QStringLiteral("文本框 李四 李四 止"));
    for (const char* where : {"body", "header", "footer", "frame", "shape"})
        EXPECT_EQ(textAt(results.last(), QString::fromLatin1(where)), textAt(first, QString::fromLatin1(where))) << "the second copy reuses what was read of the first";
}

TEST_F(OfficeEngineTest, ReplacementIsTakenLiterallyAndCountsOnlyRealHits)
{
    auto engine = makeEngine();
    ASSERT_TRUE(engine->connect()) << engine->lastError().toStdString();
    const DocumentRef document = engine->openDocument(templateCopy(QStringLiteral("literal.doc")));
    ASSERT_FALSE(document.isEmpty()) << engine->lastError().toStdString();

    EXPECT_EQ(engine->replaceText(document, QStringLiteral("|99|"), QStringLiteral("x")), false);
    EXPECT_EQ(engine->replaceText(document, QStringLiteral("|１|"), QStringLiteral("x")), false) << "no folding of widths";
    const QString literal = QStringLiteral("A&B $1 \\n \\ $0 .*");
    EXPECT_EQ(engine->replaceText(document, QStringLiteral("|1|"), literal), true);
    EXPECT_EQ(engine->replaceText(document, QStringLiteral("|1|"), literal), false) << "nothing left to replace";
    // An empty value removes the placeholder.
    EXPECT_EQ(engine->replaceText(document, QStringLiteral("|10|"), QString()), true);

    const QList<TextPart> parts = test::OfficeProbe::documentText(*engine, document);
    EXPECT_TRUE(textAt(parts, QStringLiteral("body")).startsWith(QStringLiteral("正文 A&B $1 \\n \\ $0 .* |2|  ｜2｜")));
    EXPECT_EQ(textAt(parts, QStringLiteral("shape")), QStringLiteral("文本框 A&B $1 \\n \\ $0 .* ｜2｜ 止"));
    EXPECT_TRUE(textAt(parts, QStringLiteral("header")).contains(QStringLiteral("页眉 A&B $1 \\n \\ $0 .* 止")));
    EXPECT_EQ(textAt(parts, QStringLiteral("frame")), QStringLiteral("框架  止"));
    EXPECT_TRUE(engine->closeDocument(document));
}

TEST_F(OfficeEngineTest, SecondProgramReusesTheRunningOffice)
{
    auto first = makeEngine();
    ASSERT_TRUE(first->connect()) << first->lastError().toStdString();
    const qint64 pid = first->diagnostics().office.pid;
    ASSERT_GT(pid, 0);
    const DocumentRef held = first->openDocument(templateCopy(QStringLiteral("held.doc")));
    ASSERT_FALSE(held.isEmpty());

    auto second = makeEngine();
    ASSERT_TRUE(second->connect()) << second->lastError().toStdString();
    EXPECT_EQ(second->diagnostics().office.starts, 0);
    EXPECT_EQ(second->diagnostics().office.pid, pid);
    EXPECT_EQ(office::process::findOffice(run.settings().pipeName), pid);
    EXPECT_EQ(second->diagnostics().office.orphansClosed, 0) << "a document another live program holds stays open";
    EXPECT_EQ(first->replaceText(held, QStringLiteral("|2|"), QStringLiteral("x")), true) << first->lastError().toStdString();
    EXPECT_FALSE(second->closeDocument(held)) << "the other program's document is not ours to close";
    EXPECT_TRUE(first->closeDocument(held));
}

TEST_F(OfficeEngineTest, DocumentsLeftByAProgramThatEndedAreClosedOnConnect)
{
    {
        auto gone = makeEngine();
        ASSERT_TRUE(gone->connect());
        ASSERT_FALSE(gone->openDocument(templateCopy(QStringLiteral("left-open.doc"))).isEmpty());
        // Ends without closing it, as a program that exits during a preview.
    }
    auto next = makeEngine();
    ASSERT_TRUE(next->connect());
    EXPECT_EQ(next->diagnostics().office.orphansClosed, 1);
}

TEST_F(OfficeEngineTest, KilledOfficeFailsTheCallAndTheNextConnectStartsAFreshOne)
{
    auto engine = makeEngine();
    WordSession session(*engine);
    ASSERT_TRUE(session.connect());
    const qint64 first = engine->diagnostics().office.pid;
    const Result<DocumentRef> opened = session.openDocument(templateCopy(QStringLiteral("killed.doc")));
    ASSERT_TRUE(opened);
    const DocumentRef document = *opened;

    std::thread killer([first] {
        QThread::msleep(300);
        office::process::kill(first, 10000);
    });
    int calls = 0;
    bool failed = false;
    while (!failed && calls < 100000) {
        ++calls;
        failed = !session.replaceText(document, QStringLiteral("|1|"), QStringLiteral("|1|"));
    }
    killer.join();
    ASSERT_TRUE(failed);
    EXPECT_FALSE(office::process::isRunning(first));
    EXPECT_FALSE(session.saveActiveDocument()) << "the document went with the office";
    EXPECT_FALSE(session.closeDocument(document));

    ASSERT_TRUE(session.connect());
    EXPECT_NE(engine->diagnostics().office.pid, first);
    EXPECT_TRUE(office::process::isRunning(engine->diagnostics().office.pid));
    const Result<DocumentRef> again = session.openDocument(templateCopy(QStringLiteral("killed.doc")));
    ASSERT_TRUE(again) << again.error().fullText().toStdString();
    EXPECT_EQ(session.replaceText(*again, QStringLiteral("|2|"), QStringLiteral("x")), true);
    EXPECT_TRUE(session.closeDocument(*again));
}

TEST_F(OfficeEngineTest, AbortFromAnotherThreadEndsTheOfficeAndTheNextConnectForgetsItsDocuments)
{
    auto engine = makeEngine();
    ASSERT_TRUE(engine->connect()) << engine->lastError().toStdString();
    const qint64 first = engine->diagnostics().office.pid;
    ASSERT_GT(first, 0);
    const QString path = templateCopy(QStringLiteral("aborted.doc"));
    ASSERT_TRUE(engine->closeDocument(engine->openDocument(path)));
    ASSERT_EQ(engine->diagnostics().parkedDocuments, 1);
    const DocumentRef open = engine->openDocument(blankCopy(QStringLiteral("aborted-open.doc")));
    ASSERT_FALSE(open.isEmpty()) << engine->lastError().toStdString();

    std::thread([&] { engine->abort(); }).join();
    EXPECT_FALSE(office::process::isRunning(first)) << "ended by the time abort() returns";

    ASSERT_TRUE(engine->connect()) << engine->lastError().toStdString();
    EXPECT_NE(engine->diagnostics().office.pid, first);
    EXPECT_EQ(engine->diagnostics().parkedDocuments, 0);
    EXPECT_FALSE(engine->activateDocument(open)) << "documents of the old office are forgotten";
    const int loaded = engine->diagnostics().documentsLoaded;
    const DocumentRef again = engine->openDocument(path);
    ASSERT_FALSE(again.isEmpty()) << engine->lastError().toStdString();
    EXPECT_EQ(engine->diagnostics().documentsLoaded, loaded + 1) << "loaded afresh into the new office";
    EXPECT_EQ(engine->replaceText(again, QStringLiteral("|2|"), QStringLiteral("x")), true) << engine->lastError().toStdString();
    EXPECT_TRUE(engine->closeDocument(again));
}

TEST_F(OfficeEngineTest, CloseDocumentWithNothingOpenDoesNothing)
{
    auto engine = makeEngine();
    WordSession session(*engine);
    EXPECT_FALSE(session.closeDocument(DocumentRef(1))) << "no office yet";
    ASSERT_TRUE(session.connect());
    EXPECT_FALSE(session.closeDocument(DocumentRef(1)));
    EXPECT_FALSE(session.saveActiveDocument());
    EXPECT_FALSE(session.exportPdf(run.folder() + QStringLiteral("/nothing.pdf")));
    EXPECT_TRUE(session.connect()) << "the office is still there";
}

TEST_F(OfficeEngineTest, GrownOfficeIsRestartedOnlyWhenNoDocumentIsOpen)
{
    office::OfficeSettings settings = run.settings();
    settings.restartAboveBytes = 1;  // any office has grown past this
    OfficeDocumentEngine engine(settings);
    ASSERT_TRUE(engine.connect());
    const qint64 pid = engine.diagnostics().office.pid;
    const DocumentRef document = engine.openDocument(templateCopy(QStringLiteral("grown.doc")));
    ASSERT_FALSE(document.isEmpty());
    ASSERT_TRUE(engine.connect());
    EXPECT_EQ(engine.diagnostics().office.pid, pid) << "an open document keeps the office";
    EXPECT_EQ(engine.replaceText(document, QStringLiteral("|2|"), QStringLiteral("x")), true);
    ASSERT_TRUE(engine.closeDocument(document));
    ASSERT_EQ(engine.diagnostics().parkedDocuments, 1) << "kept for the next copy, yet no reason to keep the office";
    ASSERT_TRUE(engine.connect()) << engine.lastError().toStdString();
    EXPECT_NE(engine.diagnostics().office.pid, pid);
    EXPECT_FALSE(office::process::isRunning(pid));
}

// Share of the box's pixels that show the red photo.
double redShare(const QImage& page, const QRect& box)
{
    int red = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = page.pixelColor(x, y);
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
    const QList<int> codes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 103, 101, 102, 28, 89,
                              25, 52, 92, 93, 13, 17, 21, 97, 23, 24, 104, 18, 99, 100, 15, 137, 0, 999};
    auto engine = makeEngine();
    ASSERT_TRUE(engine->connect());
    const QString path = blankCopy(QStringLiteral("photos.doc"));
    const DocumentRef document = engine->openDocument(path);
    ASSERT_FALSE(document.isEmpty());
    const auto cell = [](int i) { return QRectF(20 + (i % 7) * 80, 20 + (i / 7) * 80, 60, 60); };
    for (int i = 0; i < codes.size(); ++i) {
        const QRectF box = cell(i);
        ASSERT_TRUE(engine->addPictureShape({codes[i], box.left(), box.top(), box.width(), box.height(), photo}))
            << codes[i] << ": " << engine->lastError().toStdString();
    }
    EXPECT_FALSE(engine->addPictureShape({1, 0, 0, 50, 50, run.folder() + QStringLiteral("/无此照片.jpg")}));
    EXPECT_FALSE(engine->lastError().isEmpty());
    const QString notAPicture = run.folder() + QStringLiteral("/坏照片.jpg");
    test::writeText(notAPicture, QStringLiteral("not a picture"));
    EXPECT_FALSE(engine->addPictureShape({1, 500, 700, 50, 50, notAPicture}));
    ASSERT_TRUE(engine->saveActiveDocument()) << engine->lastError().toStdString();
    ASSERT_TRUE(engine->closeDocument(document));
    EXPECT_TRUE(test::isWord97File(path));

    const DocumentRef reopened = engine->openDocument(path);
    ASSERT_FALSE(reopened.isEmpty());
    const QString png = run.folder() + QStringLiteral("/page.png");
    ASSERT_TRUE(engine->renderFirstPage(png, 1190)) << engine->lastError().toStdString();
    const QImage page(png);
    ASSERT_NEAR(page.width(), 1190, 2);
    EXPECT_NEAR(page.height(), 1683, 2) << "A4 proportions";
    const double scale = page.width() / 595.3;
    const auto shareAt = [&](const QRectF& points) {
        const QRectF pixels(points.left() * scale, points.top() * scale, points.width() * scale, points.height() * scale);
        return redShare(page, pixels.toRect().adjusted(3, 3, -3, -3));
    };
    for (int i = 0; i < codes.size(); ++i) {
        const double share = shareAt(cell(i));
        SCOPED_TRACE(codes[i]);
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
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    pdftotext.waitForFinished(30000);
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// The PDF's pages as pictures (pdftoppm), to see that they carry ink.
QList<QImage> pdfPages(const QString& pdf, const QString& folder)
{
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-png"), pdf,
                                                folder + QStringLiteral("/page")});
    pdftoppm.waitForFinished(30000);
    QList<QImage> pages;
    for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name))
        pages.append(QImage(file.filePath()));
    return pages;
}

TEST_F(OfficeEngineTest, DrawsTheActiveDocumentAsItIsNowIntoOnePdf)
{
    auto engine = makeEngine();
    ASSERT_TRUE(engine->connect());
    const DocumentRef document = engine->openDocument(templateCopy(QStringLiteral("drawn.doc")));
    ASSERT_FALSE(document.isEmpty());
    ASSERT_EQ(engine->replaceText(document, QStringLiteral("|1|"), QStringLiteral("Vorvel-mark-17")), true);
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("证书.pdf"));
    ASSERT_TRUE(engine->exportPdf(pdf)) << engine->lastError().toStdString();
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("Vorvel-mark-17"))) << "the filled text, not the template's";
    EXPECT_EQ(pdfPages(pdf, out.path()).size(), 1) << "the whole one-page document, once";
    EXPECT_TRUE(engine->closeDocument(document));
    EXPECT_FALSE(engine->exportPdf(out.filePath(QStringLiteral("none.pdf")))) << "no document is active";
}

}  // namespace

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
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
        {"odt", [](const QByteArray& b) { return b.startsWith("PK\x03\x04") && b.contains("mimetypeapplication/vnd.oasis.opendocument.text"); }},
        {"doc", [](const QByteArray& b) { return b.startsWith(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)); }},
    };
    auto engine = makeEngine();
    WordSession session(*engine);
    ASSERT_TRUE(session.connect());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const QString format = QString::fromLatin1(c.format);
        // A template of that format, and a copy of it under the copy's name.
        const QString templatePath = format == u"doc" ? doc : OfficeTestRun::convert(doc, format, run.folder() + QStringLiteral("/") + format);
        ASSERT_TRUE(c.isFormat(fileBytes(templatePath)));
        const QString copy = run.folder() + QStringLiteral("/张三.") + format;
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(templatePath, copy));
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);

        const Result<DocumentRef> opened = session.openDocument(copy);
        ASSERT_TRUE(opened) << opened.error().fullText().toStdString();
        ASSERT_TRUE(session.activateDocument(*opened));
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
    for (const char16_t* piece : {u"正文 |1|", u"混合 |2｜", u"页眉 |1|", u"页脚 ", u"框架 |10|", u"文本框 |1|"})
        EXPECT_TRUE(text->contains(QString::fromUtf16(piece))) << QString::fromUtf16(piece).toStdString();
    ASSERT_TRUE(session.closeDocument(*opened));
    EXPECT_FALSE(session.readText(*opened)) << "a closed document has no text";
}
