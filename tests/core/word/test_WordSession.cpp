/*
 * Checks WordSession, which passes document operations to an engine, here a fake that records
 * calls and can be told to fail, die or throw. Nothing reaches the engine before a connect
 * succeeds. Each failure carries a reason, the engine's detail, and whether the office is down.
 * Exceptions from the engine are turned into failures. release() leaves the office and its open
 * documents as they are.
 */
#include "core/word/WordSession.h"
#include "fakes/FakeDocumentEngine.h"
#include "support/PagePng.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace vorvel;
using platform::DocumentRef;
using test::FakeDocumentEngine;
using test::TempProgramFolder;

namespace {

// Converts any Result into an optional Failure, so calls with different result types fit one
// std::function signature below.
template <typename T>
std::optional<Failure> failureOf(const Result<T>& result)
{
    if (result)
        return std::nullopt;
    return result.error();
}

// Every operation once, as a caller that ignores the results would run
// them; none of them may work.
void expectEveryOperationFails(WordSession& session, DocumentRef document)
{
    EXPECT_FALSE(session.openDocument(QStringLiteral("/nowhere/证书.doc")));
    EXPECT_FALSE(session.activateDocument(document));
    EXPECT_FALSE(session.replaceText(document, QStringLiteral("|1|"), QStringLiteral("x")));
    EXPECT_FALSE(session.saveActiveDocument());
    EXPECT_FALSE(session.exportPdf(QStringLiteral("/nowhere/a.pdf")));
    EXPECT_FALSE(session.closeDocument(document));
    EXPECT_FALSE(session.addPictureShape({1, 0, 0, 10, 10, QStringLiteral("/nowhere/照片.jpg")}));
    EXPECT_FALSE(session.renderFirstPage(QStringLiteral("/nowhere/page.png"), 100));
}

// An unconnected session refuses every call without reaching the engine and marks the failure as
// office down.
TEST(WordSession, BeforeConnectNothingReachesTheEngine)
{
    FakeDocumentEngine engine;
    WordSession session(engine);
    EXPECT_FALSE(session.isConnected());
    expectEveryOperationFails(session, DocumentRef(1));
    EXPECT_TRUE(engine.calls.isEmpty());
    const Result<> saved = session.saveActiveDocument();
    ASSERT_FALSE(saved);
    EXPECT_TRUE(saved.error().officeDown()) << "a caller can tell that the office is missing";
}

// The failed connect is the only call the engine sees. failCall affects one call only, so the next
// connect succeeds.
TEST(WordSession, FailedConnectLeavesTheSessionEmptyAndSaysTheOfficeIsDown)
{
    FakeDocumentEngine engine;
    engine.failCall(QStringLiteral("connect"));
    WordSession session(engine);
    const Result<> connected = session.connect();
    ASSERT_FALSE(connected);
    EXPECT_TRUE(connected.error().officeDown());
    EXPECT_FALSE(connected.error().reason.isEmpty());
    EXPECT_EQ(connected.error().detail, QStringLiteral("connect failed as the test asked")) << "the engine's words are kept";
    expectEveryOperationFails(session, DocumentRef(1));
    EXPECT_EQ(engine.operations(), QStringList{QStringLiteral("connect")});

    EXPECT_TRUE(session.connect()) << "a later connect that works fills the session";
}

// An empty DocumentRef is refused before the engine is called, so only connect is recorded.
TEST(WordSession, EmptyDocumentReferenceDoesNothing)
{
    FakeDocumentEngine engine;
    WordSession session(engine);
    ASSERT_TRUE(session.connect());
    EXPECT_FALSE(session.activateDocument(DocumentRef()));
    EXPECT_FALSE(session.replaceText(DocumentRef(), QStringLiteral("|1|"), QStringLiteral("x")));
    EXPECT_FALSE(session.closeDocument(DocumentRef()));
    EXPECT_EQ(engine.operations(), QStringList{QStringLiteral("connect")});
}

TEST(WordSession, ClosingADocumentThatIsNotOpenFailsAndTheSessionGoesOn)
{
    FakeDocumentEngine engine;
    WordSession session(engine);
    ASSERT_TRUE(session.connect());
    EXPECT_FALSE(session.closeDocument(DocumentRef(7)));
    EXPECT_TRUE(engine.openDocuments().isEmpty());
    EXPECT_TRUE(session.connect()) << "the session goes on";
}

// Tracing the text: |1| becomes |2|, and the ｜1｜ form is absent. Then every |2| becomes 张三, and
// the fullwidth ｜２｜ becomes 张三 too, giving "张三 获得 张三 张三".
TEST(WordSession, RecordRunsThroughToADrawnAndClosedCopy)
{
    TempProgramFolder folder;
    folder.writeBytes(QStringLiteral("证书.doc"), QStringLiteral("|1| 获得 ｜２｜ |2|").toUtf8());
    FakeDocumentEngine engine;
    WordSession session(engine);

    ASSERT_TRUE(session.connect());
    const Result<DocumentRef> document = session.openDocument(folder.file(QStringLiteral("证书.doc")));
    ASSERT_TRUE(document);
    EXPECT_TRUE(session.activateDocument(*document));
    // Column 1's value holds column 2's placeholder, which column 2's turn fills.
    EXPECT_EQ(session.replaceText(*document, QStringLiteral("|1|"), QStringLiteral("|2|")), true);
    EXPECT_EQ(session.replaceText(*document, QStringLiteral("｜1｜"), QStringLiteral("|2|")), false);
    EXPECT_EQ(session.replaceText(*document, QStringLiteral("|2|"), QStringLiteral("张三")), true);
    EXPECT_EQ(session.replaceText(*document, QStringLiteral("｜２｜"), QStringLiteral("张三")), true);
    EXPECT_TRUE(session.saveActiveDocument());
    EXPECT_TRUE(session.exportPdf(folder.file(QStringLiteral("证书.pdf"))));
    EXPECT_TRUE(session.closeDocument(*document));

    EXPECT_EQ(QString::fromUtf8(folder.readBytes(QStringLiteral("证书.doc"))), QStringLiteral("张三 获得 张三 张三"));
    EXPECT_EQ(QString::fromUtf8(folder.readBytes(QStringLiteral("证书.pdf"))), QStringLiteral("张三 获得 张三 张三"));
    EXPECT_TRUE(engine.openDocuments().isEmpty());
    EXPECT_EQ(engine.operations(),
              (QStringList{"connect", "openDocument", "activateDocument", "replaceText", "replaceText", "replaceText",
                           "replaceText", "saveActiveDocument", "exportPdf", "closeDocument"}));
}

// Closing b leaves a as the only open document, and a second close of b fails.
TEST(WordSession, ClosingByReferenceClosesThatDocumentAndNoOther)
{
    TempProgramFolder folder;
    folder.writeBytes(QStringLiteral("a.doc"), "A");
    folder.writeBytes(QStringLiteral("b.doc"), "B");
    FakeDocumentEngine engine;
    WordSession session(engine);
    ASSERT_TRUE(session.connect());
    const Result<DocumentRef> a = session.openDocument(folder.file(QStringLiteral("a.doc")));
    const Result<DocumentRef> b = session.openDocument(folder.file(QStringLiteral("b.doc")));
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(session.closeDocument(*b));
    ASSERT_EQ(engine.openDocuments().size(), 1);
    EXPECT_EQ(engine.openDocuments().front().ref, *a);
    EXPECT_FALSE(session.closeDocument(*b)) << "closed once only";
}

// Each operation is failed once and then called again. The second call must work, so exactly one
// shape and one rendered page exist at the end. closeDocument comes last because the other calls
// need the document open.
TEST(WordSession, FailedCallGivesTheReasonAndTheEngineWords)
{
    TempProgramFolder folder;
    folder.writeBytes(QStringLiteral("a.doc"), "|1|");
    folder.writeBytes(QStringLiteral("photo.png"), test::whitePagePng(8));
    FakeDocumentEngine engine;
    WordSession session(engine);
    ASSERT_TRUE(session.connect());

    engine.failCall(QStringLiteral("openDocument"));
    const Result<DocumentRef> refused = session.openDocument(folder.file(QStringLiteral("a.doc")));
    ASSERT_FALSE(refused);
    EXPECT_FALSE(refused.error().reason.isEmpty());
    // A refused call is not an office failure, unlike a failed connect.
    EXPECT_FALSE(refused.error().officeDown());

    const Result<DocumentRef> document = session.openDocument(folder.file(QStringLiteral("a.doc")));
    ASSERT_TRUE(document);
    const struct {
        const char* operation;
        std::function<std::optional<Failure>()> call;
    } cases[] = {
        {"replaceText", [&] { return failureOf(session.replaceText(*document, QStringLiteral("|1|"), QStringLiteral("x"))); }},
        {"saveActiveDocument", [&] { return failureOf(session.saveActiveDocument()); }},
        {"exportPdf", [&] { return failureOf(session.exportPdf(folder.file(QStringLiteral("a.pdf")))); }},
        {"addPictureShape",
         [&] {
             return failureOf(session.addPictureShape({1, 0, 0, 1, 1, folder.file(QStringLiteral("photo.png"))}));
         }},
        {"renderFirstPage", [&] { return failureOf(session.renderFirstPage(folder.file(QStringLiteral("p.png")), 10)); }},
        {"closeDocument", [&] { return failureOf(session.closeDocument(*document)); }},
    };
    QStringList reasons;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        engine.failCall(QString::fromLatin1(c.operation));
        const std::optional<Failure> failure = c.call();
        ASSERT_TRUE(failure);
        EXPECT_FALSE(failure->reason.isEmpty());
        EXPECT_EQ(failure->detail, QStringLiteral("%1 failed as the test asked").arg(QString::fromLatin1(c.operation)));
        reasons.append(failure->reason);
        EXPECT_FALSE(c.call()) << "only the call that failed is lost";
    }
    EXPECT_EQ(engine.shapes.size(), 1);
    EXPECT_EQ(engine.renderedPages.size(), 1);
    reasons.removeDuplicates();
    // Six distinct reasons show each operation's failure names its own step.
    EXPECT_EQ(reasons.size(), 6) << "each step names itself: " << reasons.join(u'|').toStdString();
}

// Once the office dies, later calls fail too. The next connect starts a second office, where the
// old reference is gone and the document must be opened again.
TEST(WordSession, DeadOfficeFailsTheCallAndTheNextConnectStartsAFreshOne)
{
    TempProgramFolder folder;
    folder.writeBytes(QStringLiteral("a.doc"), "|1|");
    FakeDocumentEngine engine;
    WordSession session(engine);
    ASSERT_TRUE(session.connect());
    const Result<DocumentRef> document = session.openDocument(folder.file(QStringLiteral("a.doc")));
    ASSERT_TRUE(document);
    engine.dieDuring(QStringLiteral("replaceText"));
    EXPECT_FALSE(session.replaceText(*document, QStringLiteral("|1|"), QStringLiteral("x")));
    EXPECT_FALSE(session.saveActiveDocument());
    EXPECT_FALSE(session.closeDocument(*document));

    ASSERT_TRUE(session.connect());
    EXPECT_EQ(engine.officeStarts, 2);
    const Result<DocumentRef> again = session.openDocument(folder.file(QStringLiteral("a.doc")));
    ASSERT_TRUE(again);
    EXPECT_EQ(session.replaceText(*again, QStringLiteral("|1|"), QStringLiteral("x")), true);
}

// A back end that breaks its promise not to throw.
class ThrowingEngine : public FakeDocumentEngine {
public:
    Result<> connect() override
    {
        if (throwOnConnect)
            throw std::runtime_error("no pipe");
        return FakeDocumentEngine::connect();
    }
    Result<> saveActiveDocument() override { throw std::runtime_error("disk gone"); }
    Result<> exportPdf(const QString&) override { throw 42; }
    bool throwOnConnect = false;
};

TEST(WordSession, NothingEscapesTheSession)
{
    ThrowingEngine engine;
    WordSession session(engine);
    ASSERT_TRUE(session.connect());
    Result<> saved;
    EXPECT_NO_THROW(saved = session.saveActiveDocument());
    ASSERT_FALSE(saved);
    // The thrown exception's text becomes the failure detail.
    EXPECT_EQ(saved.error().detail, QStringLiteral("disk gone"));
    Result<> drawn;
    EXPECT_NO_THROW(drawn = session.exportPdf(QStringLiteral("/tmp/x.pdf")));
    EXPECT_FALSE(drawn);

    engine.throwOnConnect = true;
    Result<> connected;
    EXPECT_NO_THROW(connected = session.connect());
    ASSERT_FALSE(connected);
    // A throwing connect counts as an unreachable office and leaves the session disconnected.
    EXPECT_TRUE(connected.error().officeDown()) << "an office that could not be reached";
    EXPECT_FALSE(session.isConnected());
}

// After release the session refuses calls, and even its destruction closes nothing: the engine
// still has the document open and has seen no close.
TEST(WordSession, ReleaseLeavesTheOfficeAndItsDocumentsAlone)
{
    TempProgramFolder folder;
    folder.writeBytes(QStringLiteral("a.doc"), "|1|");
    FakeDocumentEngine engine;
    {
        WordSession session(engine);
        ASSERT_TRUE(session.connect());
        const Result<DocumentRef> document = session.openDocument(folder.file(QStringLiteral("a.doc")));
        ASSERT_TRUE(document);
        session.release();
        EXPECT_FALSE(session.isConnected());
        EXPECT_FALSE(session.closeDocument(*document)) << "a released session is empty";
    }
    EXPECT_EQ(engine.openDocuments().size(), 1);
    EXPECT_EQ(engine.operations(), (QStringList{"connect", "openDocument"}));
}

}  // namespace
