// A document kept loaded serves the next copy of its template: the copies
// must come out exactly as from documents loaded afresh.

#include "support/ResultChecks.h"
#include "OfficeEngineTest.h"
#include "OfficeProbe.h"
#include "backends/office/connection/OfficeProcess.h"

#include <QThread>
#include <algorithm>
#include <gtest/gtest.h>
#include <utility>

using namespace vorvel;
using office::OfficeDocumentEngine;
using office::TextPart;
using platform::DocumentRef;
using test::reported;
using test::spellings;
using test::succeeded;
using test::textAt;

namespace {

// Column values in column order, as the merge replaces them.
using Record = QList<std::pair<int, QString>>;

// The places a `TextPart` may name. The first test compares kept and fresh copies in each of these
// five, so a difference only in a header, frame or shape still fails.
const QStringList kPlaces = {QStringLiteral("body"), QStringLiteral("header"), QStringLiteral("footer"), QStringLiteral("frame"),
                             QStringLiteral("shape")};

// The helpers drive an engine through the steps a merge takes, and read results back through
// engines of their own, so the engine under test cannot colour what is read.
class DocumentReuseTest : public test::OfficeEngineTest {
protected:
    // Open, fill, save and close one copy, as the merge does.
    bool merge(OfficeDocumentEngine& engine, const QString& path, const Record& record,
               const std::function<void()>& beforeClose = {})
    {
        // Records the failed step's full text in the test and returns false, so each early return
        // both reports and stops the merge.
        const auto failed = [&](const char* step, const Failure& failure) {
            ADD_FAILURE() << step << ": " << failure.fullText().toStdString();
            return false;
        };
        const Result<DocumentRef> document = engine.openDocument(path);
        if (!document)
            return failed("open", document.error());
        // `saveActiveDocument` takes no document, so the copy must be the active one before the
        // save below.
        if (const Result<> active = engine.activateDocument(*document); !active)
            return failed("open", active.error());
        // Columns are filled in the record's order, each through every spelling of its
        // placeholder. A value that holds a later column's placeholder is therefore filled by that
        // later pass. A failed replacement is only expected, not returned, so the remaining steps
        // still run.
        for (const auto& [column, value] : record) {
            for (const QString& spelling : spellings(column))
                EXPECT_TRUE(succeeded(engine.replaceText(*document, spelling, value)));
        }
        if (const Result<> saved = engine.saveActiveDocument(); !saved)
            return failed("save", saved.error());
        // Runs after the save and before the close, so a caller can change the open document (add
        // a picture, export a PDF). That change is then part of what a kept document must shed
        // before it serves the next copy.
        if (beforeClose)
            beforeClose();
        // After this close the engine may keep the document loaded for the next copy of its
        // template; the tests read that from `diagnostics().parkedDocuments`.
        if (const Result<> closed = engine.closeDocument(*document); !closed)
            return failed("close", closed.error());
        return true;
    }

    // The text of a saved copy, read from a document of its own.
    QList<TextPart> readBack(const QString& path)
    {
        // A separate, newly connected engine per read, so the text comes from the saved file and
        // not from a document the engine under test keeps.
        auto reader = makeEngine();
        EXPECT_TRUE(reader->connect());
        const DocumentRef document = reported(reader->openDocument(path));
        EXPECT_FALSE(document.isEmpty()) << path.toStdString();
        const QList<TextPart> parts = test::OfficeProbe::documentText(*reader, document);
        reader->closeDocument(document);
        return parts;
    }

    // Like `readBack`, but returns the document's stamp: editing cycles, editing seconds, and
    // modified and printed times.
    office::DocumentStamp stampOf(const QString& path)
    {
        auto reader = makeEngine();
        EXPECT_TRUE(reader->connect());
        const DocumentRef document = reported(reader->openDocument(path));
        const office::DocumentStamp stamp = test::OfficeProbe::documentStamp(*reader, document);
        reader->closeDocument(document);
        return stamp;
    }

    // Values for columns 1, 2 and 10; later checks expect the texts these produce, such as 文本框 张三
    // 李四 止.
    const Record simple = {{1, QStringLiteral("张三")}, {2, QStringLiteral("李四")}, {10, QStringLiteral("十")}};
};

TEST_F(DocumentReuseTest, CopiesFromAKeptDocumentEqualCopiesFromFreshLoads)
{
    // The fourth record repeats the first, so its kept copy must show nothing of the third
    // record's longer values or line break.
    const QList<Record> records = {
        simple,
        // Column 1's value is column 2's placeholder, filled by the later passes.
        {{1, QStringLiteral("|2|")}, {2, QStringLiteral("王五")}, {10, QString()}},
        // A value longer than the text box's text, then a line end, which
        // makes a paragraph there.
        {{1, QStringLiteral("一个很长很长的名字")}, {2, QStringLiteral("第一行\n第二行")}, {10, QStringLiteral("A&B $1 𠀀")}},
        simple,
    };
    // One engine for all four copies: the template is loaded once and kept, then reused for each
    // later copy, so loads stay 1 and reuses reach 3.
    auto engine = makeEngine();
    ASSERT_TRUE(engine->connect());
    for (int i = 0; i < records.size(); ++i)
        ASSERT_TRUE(merge(*engine, templateCopy(QStringLiteral("kept-%1.doc").arg(i)), records[i])) << i;
    EXPECT_EQ(engine->diagnostics().documentsLoaded, 1);
    EXPECT_EQ(engine->diagnostics().documentsReused, records.size() - 1);
    EXPECT_EQ(engine->diagnostics().parkedDocuments, 1);
    EXPECT_FALSE(engine->closeDocument(DocumentRef(1))) << "a kept document is not open for the caller";
    // Dropped before the fresh runs, so none of them can be served by this engine's kept document.
    engine.reset();

    // An engine per copy, so each copy comes from a first load and none is reused.
    for (int i = 0; i < records.size(); ++i) {
        auto fresh = makeEngine();
        ASSERT_TRUE(fresh->connect());
        ASSERT_TRUE(merge(*fresh, templateCopy(QStringLiteral("fresh-%1.doc").arg(i)), records[i])) << i;
        EXPECT_EQ(fresh->diagnostics().documentsReused, 0);
    }

    for (int i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        const QList<TextPart> kept = readBack(run.folder() + QStringLiteral("/kept-%1.doc").arg(i));
        const QList<TextPart> fresh = readBack(run.folder() + QStringLiteral("/fresh-%1.doc").arg(i));
        for (const QString& where : kPlaces)
            EXPECT_EQ(textAt(kept, where), textAt(fresh, where)) << where.toStdString();
    }
    // In record 1, column 1's value is `|2|`, which column 2's pass then turns into 王五. Every spot
    // of `|1|` and `|2|` therefore reads 王五 in the body, header and shape alike.
    const QList<TextPart> cascade = readBack(run.folder() + QStringLiteral("/kept-1.doc"));
    EXPECT_TRUE(textAt(cascade, QStringLiteral("body")).startsWith(QStringLiteral("正文 王五 王五  王五 王五 王五 止\n")));
    EXPECT_TRUE(textAt(cascade, QStringLiteral("header")).contains(QStringLiteral("页眉 王五 止")));
    EXPECT_EQ(textAt(cascade, QStringLiteral("shape")), QStringLiteral("文本框 王五 王五 止"));
    // The text box takes the whole long value, and the line break of column 2 shows as a line end
    // in the shape's text.
    EXPECT_EQ(textAt(readBack(run.folder() + QStringLiteral("/kept-2.doc")), QStringLiteral("shape")),
              QStringLiteral("文本框 一个很长很长的名字 第一行\n第二行 止"));
    const QList<TextPart> last = readBack(run.folder() + QStringLiteral("/kept-3.doc"));
    // Copy 3 came from the kept document right after copy 2's long values; plain 张三 李四 here shows
    // the document was back as loaded.
    EXPECT_EQ(textAt(last, QStringLiteral("shape")), QStringLiteral("文本框 张三 李四 止")) << "nothing left of the copy before";
    EXPECT_EQ(textAt(last, QStringLiteral("frame")), QStringLiteral("框架 十 止"));
    EXPECT_TRUE(textAt(last, QStringLiteral("footer")).contains(QStringLiteral("页脚 李四 止")));
}

TEST_F(DocumentReuseTest, DocumentNotBackAsLoadedIsClosedAndItsTemplateLoadedAfresh)
{
    auto engine = makeEngine();
    ASSERT_TRUE(engine->connect());
    // With the check that a document is back as loaded made to fail, every close discards the
    // document. Three copies mean three loads, no reuse and nothing kept, yet the copies still
    // come out right.
    test::OfficeProbe::failUndoChecks(*engine);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(merge(*engine, templateCopy(QStringLiteral("unchecked-%1.doc").arg(i)), simple)) << i;
    EXPECT_EQ(engine->diagnostics().documentsLoaded, 3);
    EXPECT_EQ(engine->diagnostics().documentsReused, 0);
    EXPECT_EQ(engine->diagnostics().parkedDocuments, 0);
    const QList<TextPart> parts = readBack(run.folder() + QStringLiteral("/unchecked-2.doc"));
    EXPECT_EQ(textAt(parts, QStringLiteral("shape")), QStringLiteral("文本框 张三 李四 止"));
}

TEST_F(DocumentReuseTest, DocumentWithAPhotoIsClosedAndOtherBytesAreLoadedAfresh)
{
    const QString photo = run.folder() + QStringLiteral("/reuse-photo.jpg");
    test::makeJpeg(photo, QStringLiteral("blue"));
    auto engine = makeEngine();
    ASSERT_TRUE(engine->connect());
    // The picture is added and saved after the fill. Per the message below, its entry in the
    // bitmap table is not undone, so this document is not kept.
    ASSERT_TRUE(merge(*engine, templateCopy(QStringLiteral("photo-0.doc")), simple, [&] {
        EXPECT_TRUE(engine->addPictureShape({1, 400, 600, 60, 80, photo}));
        EXPECT_TRUE(engine->saveActiveDocument());
    }));
    EXPECT_EQ(engine->diagnostics().parkedDocuments, 0) << "the picture in the bitmap table is not undone";

    // Another template while one is kept: loaded, and kept beside it.
    ASSERT_TRUE(merge(*engine, templateCopy(QStringLiteral("photo-1.doc")), simple));
    // A different template is loaded and kept beside photo-1's. That gives three loads (photo-0,
    // photo-1, this one) and two kept documents.
    ASSERT_TRUE(merge(*engine, blankCopy(QStringLiteral("other-template.doc")), {{1, QStringLiteral("x")}}));
    EXPECT_EQ(engine->diagnostics().documentsLoaded, 3);
    EXPECT_EQ(engine->diagnostics().parkedDocuments, 2);
    // Served by the document kept from photo-1, so loads stay at 3 and one reuse is counted.
    ASSERT_TRUE(merge(*engine, templateCopy(QStringLiteral("photo-2.doc")), simple));
    EXPECT_EQ(engine->diagnostics().documentsLoaded, 3);
    EXPECT_EQ(engine->diagnostics().documentsReused, 1);

    // The template's text box has text; a photo's shape has none.
    const auto shapes = [&](const QString& name) {
        const QList<TextPart> parts = readBack(run.folder() + QLatin1Char('/') + name);
        return std::count_if(parts.begin(), parts.end(),
                             [](const TextPart& part) { return part.where == QStringLiteral("shape") && part.text.isEmpty(); });
    };
    // Only photo-0 has an empty shape, the photo's. Zero in photo-1 and photo-2 shows the
    // discarded document's picture reached no later copy.
    EXPECT_EQ(shapes(QStringLiteral("photo-0.doc")), 1) << "the photo's shape";
    EXPECT_EQ(shapes(QStringLiteral("photo-1.doc")), 0);
    EXPECT_EQ(shapes(QStringLiteral("photo-2.doc")), 0);
}

TEST_F(DocumentReuseTest, CopiesKeepTheTemplatesRevisionEditingTimeAndPrintStamp)
{
    // Drawn for the printer as the print run does.
    auto engine = makeEngine();
    ASSERT_TRUE(engine->connect());
    // Exporting before the close puts a print into each copy's history, which a kept document must
    // undo for the next copy.
    const auto print = [&] { EXPECT_TRUE(succeeded(engine->exportPdf(run.folder() + QStringLiteral("/stamped.pdf")))); };
    for (int i = 0; i < 3; ++i) {
        // A kept document waits longer than a copy takes before the last copy.
        if (i == 2)
            QThread::msleep(2500);
        ASSERT_TRUE(merge(*engine, templateCopy(QStringLiteral("stamped-%1.doc").arg(i)), simple, print)) << i;
    }
    EXPECT_EQ(engine->diagnostics().documentsReused, 2);
    engine.reset();
    // A fresh engine's single copy gives the expected stamp: one editing cycle more than the
    // template as loaded.
    auto fresh = makeEngine();
    ASSERT_TRUE(fresh->connect());
    ASSERT_TRUE(merge(*fresh, templateCopy(QStringLiteral("stamped-fresh.doc")), simple));

    const office::DocumentStamp loaded = stampOf(templateCopy(QStringLiteral("stamped-template.doc")));
    const office::DocumentStamp first = stampOf(run.folder() + QStringLiteral("/stamped-fresh.doc"));
    EXPECT_EQ(first.editingCycles, loaded.editingCycles + 1);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const office::DocumentStamp copy = stampOf(run.folder() + QStringLiteral("/stamped-%1.doc").arg(i));
        EXPECT_EQ(copy.editingCycles, first.editingCycles);
        EXPECT_LT(copy.editingSeconds, loaded.editingSeconds + 2) << "no time counted while the document waited";
        EXPECT_TRUE(copy.modified.isValid());
        EXPECT_EQ(copy.printed, loaded.printed) << "a copy printed before leaves no stamp on the next";
    }
}

TEST_F(DocumentReuseTest, KeptDocumentIsNoOrphanAndAKilledOfficeTakesItAlong)
{
    auto engine = makeEngine();
    ASSERT_TRUE(engine->connect());
    ASSERT_TRUE(merge(*engine, templateCopy(QStringLiteral("orphan-0.doc")), simple));
    ASSERT_EQ(engine->diagnostics().parkedDocuments, 1);

    auto other = makeEngine();
    ASSERT_TRUE(other->connect());
    // Another engine connecting must not close the first engine's kept document as an orphan.
    EXPECT_EQ(other->diagnostics().office.orphansClosed, 0) << "a kept document belongs to a running program";
    ASSERT_TRUE(merge(*engine, templateCopy(QStringLiteral("orphan-1.doc")), simple));
    EXPECT_EQ(engine->diagnostics().documentsReused, 1);

    // The office is killed under the engine; reconnecting starts a new office. The kept document
    // goes with the old one, so the next copy is a second load, and its text must still be right.
    const qint64 pid = engine->diagnostics().office.pid;
    ASSERT_TRUE(office::process::kill(pid, 10000));
    ASSERT_TRUE(succeeded(engine->connect()));
    EXPECT_NE(engine->diagnostics().office.pid, pid);
    EXPECT_EQ(engine->diagnostics().parkedDocuments, 0);
    ASSERT_TRUE(merge(*engine, templateCopy(QStringLiteral("orphan-2.doc")), simple));
    EXPECT_EQ(engine->diagnostics().documentsLoaded, 2);
    EXPECT_EQ(textAt(readBack(run.folder() + QStringLiteral("/orphan-2.doc")), QStringLiteral("shape")),
              QStringLiteral("文本框 张三 李四 止"));
}

}  // namespace
