/*
 * Tests the office document engine against a running office, both directly and through
 * WordSession. Each test gets a fresh engine from makeEngine() and then follows the same order:
 * connect, open a copy of the template, replace placeholders, then save or close. Results are
 * checked in two ways: through the text OfficeProbe reads back from each part (body, header,
 * footer, frame, shape), and through the engine's diagnostics counters. The counters cover
 * documents loaded, reused and parked, skipped replace calls, and the office's pid, start count
 * and closed orphans. Later tests cover sharing one office between engines, recovering after a
 * killed or aborted office, restarting an office that has grown too large, and reusing one parked
 * document across many copies.
 */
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

TEST_F(OfficeEngineTest, FillsEveryPlaceholderSpellingInAllTextAndSavesWord97)
{
    auto engine = makeEngine();
    WordSession session(*engine);
    ASSERT_TRUE(session.connect());
    // The text-box and header assertions below check that this template copy has placeholders in a
    // drawing shape and in a header as well as in the body, so the replacements further down reach
    // every kind of part.
    const QString path = templateCopy(QStringLiteral("证书 一.doc"));
    const Result<DocumentRef> opened = session.openDocument(path);
    ASSERT_TRUE(opened) << opened.error().fullText().toStdString();
    const DocumentRef document = *opened;
    const QList<TextPart> before = test::OfficeProbe::documentText(*engine, document);
    ASSERT_TRUE(textAt(before, QStringLiteral("shape")).contains(QStringLiteral("文本框 |1|")))
        << "the template must hold a drawing text box";
    ASSERT_TRUE(textAt(before, QStringLiteral("header")).contains(QStringLiteral("|1|")));

    // Activation comes before the replacements because saveActiveDocument() writes only the active
    // document.
    session.activateDocument(document);
    const QMap<int, QString> values = {{1, QStringLiteral("张三")}, {2, QStringLiteral("李四")}, {10, QStringLiteral("十")}};
    // QMap iterates in ascending key order, so placeholders 1, 2 and 10 are filled in that order,
    // each with every spelling that spellings() yields for it.
    for (auto value = values.cbegin(); value != values.cend(); ++value) {
        for (const QString& spelling : spellings(value.key()))
            session.replaceText(document, spelling, value.value());
    }
    const Result<> saved = session.saveActiveDocument();
    ASSERT_TRUE(saved) << saved.error().fullText().toStdString();
    ASSERT_TRUE(session.closeDocument(document));
    // The save must keep the template's Word 97 format; the file is then reopened from disk, so
    // the checks below read what was written rather than what was still in memory.
    EXPECT_TRUE(test::isWord97File(path));

    const Result<DocumentRef> reopened = session.openDocument(path);
    ASSERT_TRUE(reopened);
    const QList<TextPart> after = test::OfficeProbe::documentText(*engine, *reopened);
    // In the expected body the second line keeps |2｜, ｜2|, |２｜, ｜２| and |1０| as they were, so none
    // of these mixed forms may be among the spellings that get replaced.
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
    // Columns 3 to 9 get v3 to v9. Because QMap runs key 1 before key 2, each |1| first becomes
    // |2| and is then turned into 李四 when column 2's spellings are replaced.
    for (int n = 1; n <= 10; ++n)
        values[n] = QStringLiteral("v%1").arg(n);
    values[1] = QStringLiteral("|2|");
    values[2] = QStringLiteral("李四");
    auto engine = makeEngine();
    ASSERT_TRUE(engine->connect());
    QList<QList<TextPart>> results;
    // Two copies of the same template are filled with identical values, so the second run can draw
    // on what the engine learned from the first without changing the outcome.
    for (int copy = 0; copy < 2; ++copy) {
        const DocumentRef document = reported(engine->openDocument(templateCopy(QStringLiteral("copy-%1.doc").arg(copy))));
        ASSERT_FALSE(document.isEmpty());
        for (auto value = values.cbegin(); value != values.cend(); ++value) {
            for (const QString& spelling : spellings(value.key()))
                engine->replaceText(document, spelling, value.value());
        }
        results.append(test::OfficeProbe::documentText(*engine, document));
        EXPECT_TRUE(engine->closeDocument(document));
    }
    // At least one call must have been skipped, or the test would not exercise the skipping path
    // at all.
    EXPECT_GT(engine->diagnostics().skippedReplaceCalls, 0);
    const QList<TextPart>& first = results.first();
    // Worked through: "正文 |1| |2| |10| …" becomes "正文 |2| |2| |10| …" after column 1, "正文 李四 李四
    // |10| …" after column 2, and ends with v10 in third place.
    EXPECT_TRUE(textAt(first, QStringLiteral("body")).startsWith(QStringLiteral("正文 李四 李四 v10 李四 李四 李四 止\n")));
    EXPECT_TRUE(textAt(first, QStringLiteral("header")).contains(QStringLiteral("页眉 李四 止")));
    EXPECT_EQ(textAt(first, QStringLiteral("shape")), QStringLiteral("文本框 李四 李四 止"));
    for (const char* where : {"body", "header", "footer", "frame", "shape"})
        EXPECT_EQ(textAt(results.last(), QString::fromLatin1(where)), textAt(first, QString::fromLatin1(where)))
            << "the second copy reuses what was read of the first";
}

TEST_F(OfficeEngineTest, ReplacementIsTakenLiterallyAndCountsOnlyRealHits)
{
    auto engine = makeEngine();
    ASSERT_TRUE(succeeded(engine->connect()));
    const DocumentRef document = reported(engine->openDocument(templateCopy(QStringLiteral("literal.doc"))));
    ASSERT_FALSE(document.isEmpty());

    // A find text that does not occur must report false, not true.
    EXPECT_EQ(reported(engine->replaceText(document, QStringLiteral("|99|"), QStringLiteral("x"))), false);
    EXPECT_EQ(reported(engine->replaceText(document, QStringLiteral("|１|"), QStringLiteral("x"))), false)
        << "no folding of widths";
    const QString literal = QStringLiteral("A&B $1 \\n \\ $0 .*");
    // The value contains &, $1, $0, backslashes and .*, and must land in the document character
    // for character, so the engine must not apply regex or back-reference expansion to it.
    EXPECT_EQ(reported(engine->replaceText(document, QStringLiteral("|1|"), literal)), true);
    // A true result means at least one hit. After the first call has replaced every |1|, the same
    // call has nothing to find and returns false.
    EXPECT_EQ(reported(engine->replaceText(document, QStringLiteral("|1|"), literal)), false) << "nothing left to replace";
    // An empty value removes the placeholder.
    EXPECT_EQ(reported(engine->replaceText(document, QStringLiteral("|10|"), QString())), true);

    const QList<TextPart> parts = test::OfficeProbe::documentText(*engine, document);
    EXPECT_TRUE(textAt(parts, QStringLiteral("body")).startsWith(QStringLiteral("正文 A&B $1 \\n \\ $0 .* |2|  ｜2｜")));
    EXPECT_EQ(textAt(parts, QStringLiteral("shape")), QStringLiteral("文本框 A&B $1 \\n \\ $0 .* ｜2｜ 止"));
    EXPECT_TRUE(textAt(parts, QStringLiteral("header")).contains(QStringLiteral("页眉 A&B $1 \\n \\ $0 .* 止")));
    // The frame held only |10|; replacing it with the empty value leaves the two spaces that
    // surrounded it.
    EXPECT_EQ(textAt(parts, QStringLiteral("frame")), QStringLiteral("框架  止"));
    EXPECT_TRUE(engine->closeDocument(document));
}

TEST_F(OfficeEngineTest, HeaderSharedByLeftAndFirstPagesIsReadOnce)
{
    auto engine = makeEngine();
    ASSERT_TRUE(succeeded(engine->connect()));
    const DocumentRef shared = reported(engine->openDocument(templateCopy(QStringLiteral("shared-header.doc"))));
    ASSERT_FALSE(shared.isEmpty());
    // The template's left and first pages use the same header as the right page, so its text must
    // appear once, not once per page kind.
    EXPECT_EQ(textAt(test::OfficeProbe::documentText(*engine, shared), QStringLiteral("header")), QStringLiteral("页眉 |1| 止"));
    EXPECT_TRUE(engine->closeDocument(shared));

    // This document is built from a flat-XML fixture in which the left page has a header of its
    // own; the expected text joins the right and left headers with a newline.
    const DocumentRef own = reported(engine->openDocument(
        copyOf(QStringLiteral("left-header.doc"), test::leftHeaderFodt(), QStringLiteral("left-header-copy.doc"))));
    ASSERT_FALSE(own.isEmpty());
    const QList<TextPart> parts = test::OfficeProbe::documentText(*engine, own);
    EXPECT_EQ(textAt(parts, QStringLiteral("header")), QStringLiteral("右页眉 |1|\n左页眉 |1|"))
        << "a left page's own header is read too";
    EXPECT_TRUE(engine->closeDocument(own));
}

TEST_F(OfficeEngineTest, SecondProgramReusesTheRunningOffice)
{
    auto first = makeEngine();
    ASSERT_TRUE(succeeded(first->connect()));
    // The pid is recorded so the later checks can confirm that the second engine attached to this
    // same office process.
    const qint64 pid = first->diagnostics().office.pid;
    ASSERT_GT(pid, 0);
    const DocumentRef held = reported(first->openDocument(templateCopy(QStringLiteral("held.doc"))));
    ASSERT_FALSE(held.isEmpty());

    auto second = makeEngine();
    ASSERT_TRUE(succeeded(second->connect()));
    // A second engine on the same pipe name must find the running office rather than start one, so
    // starts stays 0 and the pid is the same.
    EXPECT_EQ(second->diagnostics().office.starts, 0);
    EXPECT_EQ(second->diagnostics().office.pid, pid);
    EXPECT_EQ(office::process::findOffice(run.settings().pipeName), pid);
    EXPECT_EQ(second->diagnostics().office.orphansClosed, 0) << "a document another live program holds stays open";
    // After the second engine connects, the first engine can still edit its document, so
    // connecting did not close it as an orphan.
    EXPECT_EQ(reported(first->replaceText(held, QStringLiteral("|2|"), QStringLiteral("x"))), true);
    EXPECT_FALSE(second->closeDocument(held)) << "the other program's document is not ours to close";
    EXPECT_TRUE(first->closeDocument(held));
}

TEST_F(OfficeEngineTest, DocumentsLeftByAProgramThatEndedAreClosedOnConnect)
{
    {
        auto gone = makeEngine();
        ASSERT_TRUE(gone->connect());
        ASSERT_TRUE(succeeded(gone->openDocument(templateCopy(QStringLiteral("left-open.doc")))));
        // Ends without closing it, as a program that exits during a preview.
    }
    auto next = makeEngine();
    ASSERT_TRUE(next->connect());
    // Exactly one document was left behind, so the next connect must report exactly one orphan
    // closed.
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

    // The office is killed from another thread 300 ms after this point, while the loop below keeps
    // calling into it.
    std::thread killer([first] {
        QThread::msleep(300);
        office::process::kill(first, 10000);
    });
    int calls = 0;
    bool failed = false;
    // Replacing |1| with |1| leaves the document unchanged, so every call keeps finding text until
    // the office dies. The limit of 100000 calls keeps the loop finite if no call ever fails.
    while (!failed && calls < 100000) {
        ++calls;
        failed = !session.replaceText(document, QStringLiteral("|1|"), QStringLiteral("|1|"));
    }
    killer.join();
    ASSERT_TRUE(failed);
    EXPECT_FALSE(office::process::isRunning(first));
    EXPECT_FALSE(session.saveActiveDocument()) << "the document went with the office";
    EXPECT_FALSE(session.closeDocument(document));

    // Connecting again after the kill must start a new process with a different pid, and the
    // template copy must open and fill in that new office.
    ASSERT_TRUE(session.connect());
    EXPECT_NE(engine->diagnostics().office.pid, first);
    EXPECT_TRUE(office::process::isRunning(engine->diagnostics().office.pid));
    const Result<DocumentRef> again = session.openDocument(templateCopy(QStringLiteral("killed.doc")));
    ASSERT_TRUE(again) << again.error().fullText().toStdString();
    EXPECT_EQ(reported(session.replaceText(*again, QStringLiteral("|2|"), QStringLiteral("x"))), true);
    EXPECT_TRUE(session.closeDocument(*again));
}

TEST_F(OfficeEngineTest, AbortFromAnotherThreadEndsTheOfficeAndTheNextConnectForgetsItsDocuments)
{
    auto engine = makeEngine();
    ASSERT_TRUE(succeeded(engine->connect()));
    const qint64 first = engine->diagnostics().office.pid;
    ASSERT_GT(first, 0);
    const QString path = templateCopy(QStringLiteral("aborted.doc"));
    // Closing a freshly opened document parks it in the engine rather than discarding it; the
    // check that exactly one document is parked depends on that.
    ASSERT_TRUE(succeeded(engine->closeDocument(reported(engine->openDocument(path)))));
    ASSERT_EQ(engine->diagnostics().parkedDocuments, 1);
    const DocumentRef open = reported(engine->openDocument(blankCopy(QStringLiteral("aborted-open.doc"))));
    ASSERT_FALSE(open.isEmpty());

    // abort() runs on a separate thread, and that thread is joined at once, so the process check
    // on the next line sees the state as abort() left it.
    std::thread([&] { engine->abort(); }).join();
    EXPECT_FALSE(office::process::isRunning(first)) << "ended by the time abort() returns";

    // After the reconnect, the parked document is gone, the old reference is refused, and opening
    // the same path counts as a new load rather than a reuse.
    ASSERT_TRUE(succeeded(engine->connect()));
    EXPECT_NE(engine->diagnostics().office.pid, first);
    EXPECT_EQ(engine->diagnostics().parkedDocuments, 0);
    EXPECT_FALSE(engine->activateDocument(open)) << "documents of the old office are forgotten";
    const int loaded = engine->diagnostics().documentsLoaded;
    const DocumentRef again = reported(engine->openDocument(path));
    ASSERT_FALSE(again.isEmpty());
    EXPECT_EQ(engine->diagnostics().documentsLoaded, loaded + 1) << "loaded afresh into the new office";
    EXPECT_EQ(reported(engine->replaceText(again, QStringLiteral("|2|"), QStringLiteral("x"))), true);
    EXPECT_TRUE(engine->closeDocument(again));
}

TEST_F(OfficeEngineTest, CloseDocumentWithNothingOpenDoesNothing)
{
    auto engine = makeEngine();
    WordSession session(*engine);
    // DocumentRef(1) was never opened. Closing it must fail both before any office exists and
    // after connecting, and saving or exporting with no active document must fail too.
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
    // Because the limit is 1 byte, every connect finds the office over its limit, so only the open
    // document decides whether the office is restarted.
    settings.restartAboveBytes = 1;  // any office has grown past this
    OfficeDocumentEngine engine(settings);
    ASSERT_TRUE(engine.connect());
    const qint64 pid = engine.diagnostics().office.pid;
    const DocumentRef document = reported(engine.openDocument(templateCopy(QStringLiteral("grown.doc"))));
    ASSERT_FALSE(document.isEmpty());
    ASSERT_TRUE(engine.connect());
    EXPECT_EQ(engine.diagnostics().office.pid, pid) << "an open document keeps the office";
    EXPECT_EQ(reported(engine.replaceText(document, QStringLiteral("|2|"), QStringLiteral("x"))), true);
    ASSERT_TRUE(engine.closeDocument(document));
    // Closing parks the document, yet the next connect still restarts the office: only an open
    // document keeps it alive, a parked one does not.
    ASSERT_EQ(engine.diagnostics().parkedDocuments, 1) << "kept for the next copy, yet no reason to keep the office";
    ASSERT_TRUE(succeeded(engine.connect()));
    EXPECT_NE(engine.diagnostics().office.pid, pid);
    EXPECT_FALSE(office::process::isRunning(pid));
}

}  // namespace

TEST_F(OfficeEngineTest, ManyFindTextsAreReplacedInCopyAfterCopyOfOneDocument)
{
    // More find texts than the document keeps searches for: the last search
    // then serves the rest in turn.
    const int finds = 70;
    // Each of the 70 paragraphs reads "第n项 |n| 止", giving 70 distinct find texts, one per
    // paragraph.
    QString body;
    for (int n = 1; n <= finds; ++n)
        body += QStringLiteral("<text:p>第%1项 |%1| 止</text:p>").arg(n);
    const QString templatePath = run.folder() + QStringLiteral("/多占位符.fodt");
    test::writeText(templatePath, test::flatDocument(QString(), body));
    auto engine = makeEngine();
    ASSERT_TRUE(succeeded(engine->connect()));
    // The second copy is served by the document the first left, with the
    // same values for the even find texts and others for the odd ones.
    for (int copy = 1; copy <= 2; ++copy) {
        SCOPED_TRACE(copy);
        // Any copy left by an earlier run is deleted first, because QFile::copy does not overwrite
        // an existing file.
        const QString copyPath = run.folder() + QStringLiteral("/副本%1.fodt").arg(copy);
        QFile::remove(copyPath);
        ASSERT_TRUE(QFile::copy(templatePath, copyPath));
        const DocumentRef document = reported(engine->openDocument(copyPath));
        ASSERT_FALSE(document.isEmpty());
        QString expected;
        for (int n = 1; n <= finds; ++n) {
            // Odd n carry the copy number and even n do not: for example, n=3 gets 值3-1 in copy 1
            // and 值3-2 in copy 2, while n=4 gets 值4 in both.
            const QString value = n % 2 ? QStringLiteral("值%1-%2").arg(n).arg(copy) : QStringLiteral("值%1").arg(n);
            ASSERT_TRUE(reported(engine->replaceText(document, QStringLiteral("|%1|").arg(n), value)));
            expected += QStringLiteral("第%1项 %2 止\n").arg(n).arg(value);
        }
        // readText ends each paragraph with a newline, so the expected text is built the same way
        // and both sides are trimmed before they are compared.
        EXPECT_EQ(reported(engine->readText(document)).trimmed(), expected.trimmed());
        ASSERT_TRUE(succeeded(engine->closeDocument(document)));
    }
    // Only the second copy is served by the parked document left by the first, so exactly one
    // reuse is counted.
    EXPECT_EQ(engine->diagnostics().documentsReused, 1);
}
