/*
 * Defines a typed gtest contract that every platform::DocumentEngine must meet. It covers opening,
 * literal replacement, reading every text place, saving, font names, pictures, page drawing,
 * drawing filled copies together, and refusals that carry a reason. Each test gets a fresh engine
 * from the Subject, connects it in SetUp, and works on files the Subject builds from
 * contractPieces() in contractFont(). Results are unwrapped with reported() and checked with
 * succeeded(). saveActiveDocument(), exportPdf(), pageCount(), addPictureShape() and
 * renderFirstPage() take no document; they act on the active one. The active document is the last
 * one opened until activateDocument() picks another.
 */
#pragma once

#include "core/platform/DocumentEngine.h"
#include "support/PagePng.h"
#include "support/ResultChecks.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace vorvel::test {

// One piece of the contract document: where it sits and what it says.
struct ContractPiece {
    // The place is Latin text used in trace messages and, in the test that reaches every place, as
    // the <place> marker.
    const char* place;
    // The first space-separated word of the text appears in this piece only, so replacing that
    // word proves this place was reached.
    QString text;
};

// The document the contract's cases start from. Every place replaceText()
// reaches holds a word of its own and "Mark"; the body holds what the cases
// of literal, case-sensitive replacement need.
inline QList<ContractPiece> contractPieces()
{
    // The body line serves the replacement cases. "|1|" appears twice so every occurrence can be
    // replaced. "mark" beside "Mark" tests case sensitivity, and "a.c" would match "a.+" only if
    // the text sought were read as a pattern. 止 ends the line so each expected body can be
    // compared as a whole line.
    return {
        {"body", QStringLiteral("正文 Mark mark |1| a.c |1| 止")},
        {"table", QStringLiteral("表格 Mark")},
        {"header", QStringLiteral("页眉 Mark")},
        {"footer", QStringLiteral("页脚 Mark")},
        {"frame", QStringLiteral("框架 Mark")},
        {"text box", QStringLiteral("文本框 Mark")},
    };
}

// The font the contract document's text is set in.
inline QString contractFont() { return QStringLiteral("DejaVu Sans"); }

// What every platform::DocumentEngine does, whatever program stands behind
// it. Instantiated (INSTANTIATE_TYPED_TEST_SUITE_P) with a Subject that
// gives the engine and its world:
//   std::unique_ptr<platform::DocumentEngine> makeEngine();
//   QString contractDocument(const QString& name);  // a fresh file of the
//       contract document, its text in contractFont(), in a private folder
//   QString file(const QString& name);              // a path in that folder
//   QString pdfText(const QString& pdfPath);        // what a PDF shows, its
//       pages each ended by a form feed
template <typename Subject>
class DocumentEngineContract : public ::testing::Test {
protected:
    // A fatal failure here stops the test before its body, so every test body starts with a
    // connected engine.
    void SetUp() override
    {
        engine = subject.makeEngine();
        ASSERT_TRUE(succeeded(engine->connect()));
    }

    // The contract document, open and active.
    platform::DocumentRef openContractDocument(const QString& name)
    {
        // The Subject makes a fresh copy of the contract document under the given name, so each
        // test edits a file of its own.
        return reported(engine->openDocument(subject.contractDocument(name)));
    }

    QString textOf(platform::DocumentRef document) { return reported(engine->readText(document)); }

    // A picture the engine can read.
    QString picture()
    {
        // Writes a 40-pixel white PNG into the Subject's folder.
        const QString path = subject.file(QStringLiteral("photo.png"));
        QFile file(path);
        // EXPECT rather than ASSERT is used because ASSERT cannot appear in a function returning a
        // value; a failed write is still recorded.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(whitePagePng(40)) > 0);
        return path;
    }

    // The Subject is declared before the engine, so the engine is destroyed first while the
    // Subject's world still exists.
    Subject subject;
    std::unique_ptr<platform::DocumentEngine> engine;
};

TYPED_TEST_SUITE_P(DocumentEngineContract);

TYPED_TEST_P(DocumentEngineContract, OpensADocumentAndRefusesAFileThatIsMissingOrNoDocumentWithWhy)
{
    auto& engine = *this->engine;
    const QString junk = this->subject.file(QStringLiteral("坏.doc"));
    {
        QFile file(junk);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Sixteen bytes repeated 64 times give a 1024-byte file that is not a readable document.
        file.write(QByteArray("\xD0\xCF\x00\x01\xFF\xFE\x80 damaged \x00\x9F\xC3", 16).repeated(64));
    }
    // A missing path and an unreadable file must both be refused with a non-empty reason. Neither
    // may report officeDown().
    for (const QString& path : {this->subject.file(QStringLiteral("无此文件.doc")), junk}) {
        SCOPED_TRACE(path.toStdString());
        const Result<platform::DocumentRef> refused = engine.openDocument(path);
        ASSERT_FALSE(refused);
        EXPECT_FALSE(refused.error().reason.isEmpty());
        EXPECT_FALSE(refused.error().officeDown());
    }
    // After both refusals, the same engine must still open a good document.
    const platform::DocumentRef document = this->openContractDocument(QStringLiteral("opened.doc"));
    ASSERT_FALSE(document.isEmpty());
    EXPECT_TRUE(this->textOf(document).contains(QStringLiteral("正文 Mark")));
    EXPECT_TRUE(succeeded(engine.closeDocument(document)));
}

TYPED_TEST_P(DocumentEngineContract, ReplacesLiterallyAndCaseSensitivelyAndTellsWhetherAnythingWasReplaced)
{
    struct Case {
        const char* name;
        QString find;
        QString replacement;
        bool replaced;
        QString bodyAfter;
    };
    // Each case runs on the body as the ones before left it.
    const Case cases[] = {
        {"every occurrence", QStringLiteral("|1|"), QStringLiteral("张三"), true,
         QStringLiteral("正文 Mark mark 张三 a.c 张三 止")},
        {"nothing left to replace", QStringLiteral("|1|"), QStringLiteral("李四"), false,
         QStringLiteral("正文 Mark mark 张三 a.c 张三 止")},
        {"case-sensitive", QStringLiteral("mark"), QStringLiteral("m"), true, QStringLiteral("正文 Mark m 张三 a.c 张三 止")},
        {"no pattern in the text sought", QStringLiteral("a.+"), QStringLiteral("x"), false,
         QStringLiteral("正文 Mark m 张三 a.c 张三 止")},
        {"no pattern in the replacement", QStringLiteral("a.c"), QStringLiteral("$1 \\n & .*"), true,
         QStringLiteral("正文 Mark m 张三 $1 \\n & .* 张三 止")},
        {"nothing sought", QString(), QStringLiteral("x"), false, QStringLiteral("正文 Mark m 张三 $1 \\n & .* 张三 止")},
        {"an empty replacement removes", QStringLiteral("张三 "), QString(), true, QStringLiteral("正文 Mark m $1 \\n & .* 止")},
    };
    auto& engine = *this->engine;
    const platform::DocumentRef document = this->openContractDocument(QStringLiteral("literal.doc"));
    ASSERT_FALSE(document.isEmpty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bool is true only when something changed. The second "|1|" case, the "a.+" case and
        // the empty search each find nothing.
        EXPECT_EQ(reported(engine.replaceText(document, c.find, c.replacement)), c.replaced);
        // The expected body must equal one whole line of readText(), so stray text left on the
        // line fails the case.
        EXPECT_TRUE(this->textOf(document).split(u'\n').contains(c.bodyAfter)) << this->textOf(document).toStdString();
    }
}

TYPED_TEST_P(DocumentEngineContract, ReachesAndReadsEveryPlaceOfTheDocument)
{
    auto& engine = *this->engine;
    const platform::DocumentRef document = this->openContractDocument(QStringLiteral("places.doc"));
    ASSERT_FALSE(document.isEmpty());
    // Each piece must come back as a line of its own with Mark swapped for the given word. This
    // means readText() must reach the table, header, footer, frame and text box as well as the
    // body.
    const auto expectLines = [&](const QString& mark) {
        const QStringList lines = this->textOf(document).split(u'\n');
        for (const ContractPiece& piece : contractPieces()) {
            EXPECT_TRUE(lines.contains(QString(piece.text).replace(QStringLiteral("Mark"), mark)))
                << piece.place << " is read as a line of its own: " << lines.join(u'|').toStdString();
        }
    };
    expectLines(QStringLiteral("Mark"));
    // One call must replace Mark in all six places at once.
    EXPECT_EQ(reported(engine.replaceText(document, QStringLiteral("Mark"), QStringLiteral("Done"))), true);
    expectLines(QStringLiteral("Done"));

    for (const ContractPiece& piece : contractPieces()) {
        SCOPED_TRACE(piece.place);
        // Takes the first word of the piece, for example 表格 in the table piece; it becomes
        // <table>.
        const QString word = piece.text.section(u' ', 0, 0);
        const QString done = QStringLiteral("<%1>").arg(QString::fromLatin1(piece.place));
        EXPECT_EQ(reported(engine.replaceText(document, word, done)), true);
        // For example, "<table> Done" shows the table line was reached, and that it already held
        // Done from the earlier call.
        EXPECT_TRUE(this->textOf(document).contains(done + QStringLiteral(" Done")));
    }
}

TYPED_TEST_P(DocumentEngineContract, SavesTheActiveDocumentToItsFileAndDrawsItAsItIsNow)
{
    auto& engine = *this->engine;
    const QString path = this->subject.contractDocument(QStringLiteral("saved.doc"));
    const platform::DocumentRef document = reported(engine.openDocument(path));
    ASSERT_FALSE(document.isEmpty());
    // Activating a document that is already open and active must succeed.
    EXPECT_TRUE(succeeded(engine.activateDocument(document)));
    ASSERT_EQ(reported(engine.replaceText(document, QStringLiteral("|1|"), QStringLiteral("Saved"))), true);
    // The file is saved with both "|1|" turned into Saved; the later change to Drawn exists only
    // in memory.
    ASSERT_TRUE(succeeded(engine.saveActiveDocument()));
    ASSERT_EQ(reported(engine.replaceText(document, QStringLiteral("Saved"), QStringLiteral("Drawn"))), true);
    const QString pdf = this->subject.file(QStringLiteral("saved.pdf"));
    // The PDF is drawn from the document as it is now, so it shows Drawn and no Saved.
    ASSERT_TRUE(succeeded(engine.exportPdf(pdf)));
    const QString shown = this->subject.pdfText(pdf);
    EXPECT_TRUE(shown.contains(QStringLiteral("Drawn")) && !shown.contains(QStringLiteral("Saved"))) << shown.toStdString();
    EXPECT_TRUE(succeeded(engine.closeDocument(document)));

    // Reopening reads the file. It holds Saved from the save, and it holds no Drawn because
    // closing did not save.
    const platform::DocumentRef reopened = reported(engine.openDocument(path));
    ASSERT_FALSE(reopened.isEmpty());
    const QString text = this->textOf(reopened);
    EXPECT_TRUE(text.contains(QStringLiteral("正文 Mark mark Saved a.c Saved 止"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Drawn"))) << "closing does not save";
}

TYPED_TEST_P(DocumentEngineContract, KeepsDocumentsApartAndSavesTheActiveOne)
{
    auto& engine = *this->engine;
    const QString firstPath = this->subject.contractDocument(QStringLiteral("first.doc"));
    const QString secondPath = this->subject.contractDocument(QStringLiteral("second.doc"));
    const platform::DocumentRef first = reported(engine.openDocument(firstPath));
    const platform::DocumentRef second = reported(engine.openDocument(secondPath));
    ASSERT_FALSE(first.isEmpty() || second.isEmpty());
    // Two different files must give two distinct refs.
    EXPECT_FALSE(first == second);
    ASSERT_EQ(reported(engine.replaceText(first, QStringLiteral("|1|"), QStringLiteral("First"))), true);
    // An edit made through first must not show in second.
    EXPECT_FALSE(this->textOf(second).contains(QStringLiteral("First")));

    // The document opened last is the active one until another is activated.
    ASSERT_TRUE(succeeded(engine.saveActiveDocument()));
    // Second was opened last, so the save above wrote it unchanged. Activating first makes the
    // next save write first with its edit.
    ASSERT_TRUE(succeeded(engine.activateDocument(first)));
    ASSERT_TRUE(succeeded(engine.saveActiveDocument()));
    EXPECT_TRUE(succeeded(engine.closeDocument(first)));
    EXPECT_TRUE(succeeded(engine.closeDocument(second)));

    // After both are closed, only first's file holds First.
    const platform::DocumentRef savedFirst = reported(engine.openDocument(firstPath));
    EXPECT_TRUE(this->textOf(savedFirst).contains(QStringLiteral("First")));
    const platform::DocumentRef savedSecond = reported(engine.openDocument(secondPath));
    EXPECT_FALSE(this->textOf(savedSecond).contains(QStringLiteral("First")));
}

TYPED_TEST_P(DocumentEngineContract, ADocumentThatIsNotOpenFailsEveryCallWithWhy)
{
    auto& engine = *this->engine;
    const platform::DocumentRef closed = this->openContractDocument(QStringLiteral("closed.doc"));
    ASSERT_FALSE(closed.isEmpty());
    ASSERT_TRUE(succeeded(engine.closeDocument(closed)));
    const QString pdf = this->subject.file(QStringLiteral("nothing.pdf"));
    const QString png = this->subject.file(QStringLiteral("nothing.png"));
    const QString photo = this->picture();
    struct Case {
        const char* name;
        std::function<std::optional<Failure>()> call;
    };
    // failureOf turns any Result into its Failure, or nullopt on success, so calls with different
    // value types fit one std::function.
    const auto failureOf = [](const auto& result) { return result ? std::nullopt : std::optional<Failure>(result.error()); };
    // Every case runs twice: once for the closed document and once for a ref this test never
    // opened.
    for (const platform::DocumentRef document : {closed, platform::DocumentRef(4711)}) {
        const Case cases[] = {
            {"close", [&] { return failureOf(engine.closeDocument(document)); }},
            {"activate", [&] { return failureOf(engine.activateDocument(document)); }},
            {"replace", [&] { return failureOf(engine.replaceText(document, QStringLiteral("Mark"), QStringLiteral("x"))); }},
            {"read", [&] { return failureOf(engine.readText(document)); }},
            {"fonts", [&] { return failureOf(engine.documentFontNames(document)); }},
            // No document is active.
            {"save", [&] { return failureOf(engine.saveActiveDocument()); }},
            {"PDF", [&] { return failureOf(engine.exportPdf(pdf)); }},
            {"picture",
             [&] {
                 // No document is active, so adding a picture must fail even though the picture
                 // file is good.
                 return failureOf(engine.addPictureShape({1, 10, 10, 50, 50, photo}));
             }},
            {"page", [&] { return failureOf(engine.renderFirstPage(png, 200)); }},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const std::optional<Failure> failure = c.call();
            // Every call must fail, and each failure must carry a reason.
            ASSERT_TRUE(failure);
            EXPECT_FALSE(failure->reason.isEmpty());
        }
    }
    // Failed exports and page drawings must leave no file behind.
    EXPECT_FALSE(QFile::exists(pdf) || QFile::exists(png));
    // Calls on bad refs must not break the engine, so connect() still succeeds.
    EXPECT_TRUE(succeeded(engine.connect())) << "the engine goes on";
}

TYPED_TEST_P(DocumentEngineContract, NamesTheFontsTheTextIsSetIn)
{
    const platform::DocumentRef document = this->openContractDocument(QStringLiteral("fonts.doc"));
    ASSERT_FALSE(document.isEmpty());
    const QStringList names = reported(this->engine->documentFontNames(document));
    // The contract text is set in contractFont(), so that name must be among those reported.
    EXPECT_TRUE(names.contains(contractFont())) << names.join(u',').toStdString();
    // removeDuplicates() on a copy returns how many entries it dropped; zero means each font is
    // named once.
    EXPECT_EQ(QStringList(names).removeDuplicates(), 0) << "each once";
}

TYPED_TEST_P(DocumentEngineContract, AddsAPictureThatCanBeReadAndDrawsTheFirstPage)
{
    auto& engine = *this->engine;
    const platform::DocumentRef document = this->openContractDocument(QStringLiteral("drawn.doc"));
    ASSERT_FALSE(document.isEmpty());
    const QString photo = this->picture();
    const QString notAPicture = this->subject.file(QStringLiteral("照片.jpg"));
    {
        QFile file(notAPicture);
        // A file with a picture's extension but text inside must be refused as a picture.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("not a picture") > 0);
    }
    struct Case {
        const char* name;
        platform::PictureShape shape;
        bool added;
    };
    // The two good shapes must be added to the open document. The missing file, the file that is
    // not a picture, and the zeroed value in "no size" must each fail with a reason.
    const Case cases[] = {
        {"a picture", {1, 50, 60, 80, 100, photo}, true},
        {"another shape", {5, 200, 60, 80, 80, photo}, true},
        {"no such file", {1, 50, 60, 80, 100, this->subject.file(QStringLiteral("无此照片.png"))}, false},
        {"no picture", {1, 50, 60, 80, 100, notAPicture}, false},
        {"no size", {1, 50, 60, 0, 100, photo}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<> added = engine.addPictureShape(c.shape);
        EXPECT_EQ(bool(added), c.added);
        if (!added)
            EXPECT_FALSE(added.error().reason.isEmpty());
    }

    const QString png = this->subject.file(QStringLiteral("page.png"));
    // A width of 0 must fail.
    EXPECT_FALSE(engine.renderFirstPage(png, 0)) << "a page needs a width";
    ASSERT_TRUE(succeeded(engine.renderFirstPage(png, 300)));
    QFile drawn(png);
    ASSERT_TRUE(drawn.open(QIODevice::ReadOnly));
    // A width of 300 must give a PNG about 300 pixels wide, within 2 pixels.
    EXPECT_NEAR(pngWidth(drawn.readAll()), 300, 2);
    // The document still saves after the pictures were added.
    EXPECT_TRUE(succeeded(engine.saveActiveDocument())) << "a document with a picture is saved as any other";
}

// The pages of a PDF the subject draws, as its text shows them.
template <typename Subject>
QStringList pagesOf(Subject& subject, const QString& pdfPath)
{
    // pdfText ends every page with a form feed, so splitting leaves an empty string after the last
    // page. That string is dropped; for example, "A\fB\f" gives [A, B].
    QStringList pages = subject.pdfText(pdfPath).split(u'\f');
    if (!pages.isEmpty() && pages.last().isEmpty())
        pages.removeLast();
    return pages;
}

TYPED_TEST_P(DocumentEngineContract, DrawsFilledCopiesTogetherPageForPageAsEachAlone)
{
    auto& engine = *this->engine;
    const QString templatePath = this->subject.contractDocument(QStringLiteral("together.doc"));
    // One list of find-and-replace steps per record. These are the same steps drawTogether later
    // applies to its own copies of the template.
    QList<QList<platform::Replacement>> copies;
    QStringList pagesAlone;
    int pagesCounted = 0;
    platform::DocumentRef last;
    // Each of three records is filled into its own copy, counted, and exported alone. The texts of
    // those pages become the reference for the joined drawing.
    for (int record = 1; record <= 3; ++record) {
        // The body, a table and a frame filled; headers and text boxes are
        // not where copies drawn together are filled (see batchObstacle()).
        copies.append({{QStringLiteral("|1|"), QStringLiteral("Record%1").arg(record)},
                       {QStringLiteral("表格"), QStringLiteral("表%1").arg(record)},
                       {QStringLiteral("框架"), QStringLiteral("边框%1").arg(record)}});
        last = reported(engine.openDocument(this->subject.contractDocument(QStringLiteral("together-%1.doc").arg(record))));
        ASSERT_FALSE(last.isEmpty());
        ASSERT_TRUE(succeeded(engine.activateDocument(last)));
        for (const platform::Replacement& step : copies.last())
            ASSERT_EQ(reported(engine.replaceText(last, step.find, step.replacement)), true);
        // The page count of the active copy. The counts are summed to check that the joined PDF
        // has exactly as many pages.
        const int pages = reported(engine.pageCount());
        EXPECT_GE(pages, 1);
        pagesCounted += pages;
        const QString alone = this->subject.file(QStringLiteral("together-%1.pdf").arg(record));
        ASSERT_TRUE(succeeded(engine.exportPdf(alone)));
        pagesAlone += pagesOf(this->subject, alone);
        // The last copy stays open and active through the drawing.
        if (record < 3)
            ASSERT_TRUE(succeeded(engine.closeDocument(last)));
    }
    // Record3 must show among the lone pages, which shows each copy was drawn as filled.
    ASSERT_TRUE(pagesAlone.join(u'\f').contains(QStringLiteral("Record3"))) << "each copy drawn as filled";

    // Again with the same copies: what one drawing filled is gone for the next.
    for (const char* round : {"together.pdf", "together-again.pdf"}) {
        SCOPED_TRACE(round);
        const QString joined = this->subject.file(QString::fromUtf8(round));
        // drawTogether fills its own copies from the template path and draws them into one PDF.
        // Running it twice with the same copies shows that no fill from the first run is left for
        // the second.
        ASSERT_TRUE(succeeded(engine.drawTogether(templatePath, copies, joined)));
        // The joined pages must equal the lone pages, in record order.
        EXPECT_EQ(pagesOf(this->subject, joined), pagesAlone);
    }
    EXPECT_EQ(pagesAlone.size(), pagesCounted);

    const QString again = this->subject.file(QStringLiteral("together-3-again.pdf"));
    // The third copy was left open and active. It must survive drawTogether and still export.
    ASSERT_TRUE(succeeded(engine.exportPdf(again))) << "the active document is still there";
    // Uses the third copy's page count to take the last pages of the lone PDFs. For example, with
    // one page per copy, mid(3 - 1) leaves only Record3's page.
    EXPECT_EQ(pagesOf(this->subject, again).join(u'\f'),
              pagesAlone.mid(pagesAlone.size() - reported(engine.pageCount())).join(u'\f'));
    EXPECT_TRUE(succeeded(engine.closeDocument(last)));

    const QString none = this->subject.file(QStringLiteral("none.pdf"));
    // These copies have unlike step lists, three steps against one. They must be refused along
    // with an empty list of copies and a missing template.
    const QList<QList<platform::Replacement>> unlike = {copies.first(), {{QStringLiteral("|1|"), QStringLiteral("R")}}};
    for (const Result<>& refused : {engine.drawTogether(templatePath, unlike, none), engine.drawTogether(templatePath, {}, none),
                                    engine.drawTogether(this->subject.file(QStringLiteral("无此模板.doc")), copies, none)}) {
        ASSERT_FALSE(refused);
        EXPECT_FALSE(refused.error().reason.isEmpty());
    }
    // No refused drawing may create the output.
    EXPECT_FALSE(QFile::exists(none));
}

TYPED_TEST_P(DocumentEngineContract, BeforeConnectNoCallWorks)
{
    // A fresh engine that was never connected must fail opening, closing and saving.
    const std::unique_ptr<platform::DocumentEngine> fresh = this->subject.makeEngine();
    const Result<platform::DocumentRef> opened = fresh->openDocument(this->subject.contractDocument(QStringLiteral("early.doc")));
    ASSERT_FALSE(opened);
    EXPECT_FALSE(opened.error().reason.isEmpty());
    EXPECT_FALSE(fresh->closeDocument(platform::DocumentRef(1)));
    EXPECT_FALSE(fresh->saveActiveDocument());
}

REGISTER_TYPED_TEST_SUITE_P(DocumentEngineContract, OpensADocumentAndRefusesAFileThatIsMissingOrNoDocumentWithWhy,
                            ReplacesLiterallyAndCaseSensitivelyAndTellsWhetherAnythingWasReplaced,
                            ReachesAndReadsEveryPlaceOfTheDocument, SavesTheActiveDocumentToItsFileAndDrawsItAsItIsNow,
                            KeepsDocumentsApartAndSavesTheActiveOne, ADocumentThatIsNotOpenFailsEveryCallWithWhy,
                            NamesTheFontsTheTextIsSetIn, AddsAPictureThatCanBeReadAndDrawsTheFirstPage,
                            DrawsFilledCopiesTogetherPageForPageAsEachAlone, BeforeConnectNoCallWorks);

}  // namespace vorvel::test
