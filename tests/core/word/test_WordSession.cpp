#include "fakes/FakeDocumentEngine.h"
#include "support/TempProgramFolder.h"
#include "core/word/WordSession.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace vorvel;
using platform::DocumentRef;
using test::FakeDocumentEngine;
using test::TempProgramFolder;

namespace {

// Every operation once, as a caller that ignores the results would run them.
void runEveryOperation(WordSession& session, DocumentRef document)
{
    session.openDocument(QStringLiteral("/nowhere/证书.doc"));
    session.activateDocument(document);
    EXPECT_EQ(session.replaceText(document, QStringLiteral("|1|"), QStringLiteral("x")), 0);
    EXPECT_FALSE(session.saveActiveDocument());
    EXPECT_FALSE(session.printOut());
    EXPECT_FALSE(session.closeDocument(1));
    EXPECT_FALSE(session.addPictureShape({1, 0, 0, 10, 10, QStringLiteral("/nowhere/照片.jpg")}));
    EXPECT_FALSE(session.renderFirstPage(QStringLiteral("/nowhere/page.png"), 100));
}

TEST(WordSession, BeforeConnectNothingReachesTheEngine)
{
    FakeDocumentEngine engine;
    WordSession session(engine);
    EXPECT_FALSE(session.isConnected());
    runEveryOperation(session, DocumentRef(1));
    EXPECT_TRUE(engine.calls.isEmpty());
    EXPECT_FALSE(session.lastError().isEmpty());
}

TEST(WordSession, FailedConnectLeavesTheSessionEmpty)
{
    FakeDocumentEngine engine;
    engine.failCall(QStringLiteral("connect"));
    WordSession session(engine);
    EXPECT_FALSE(session.connect());
    EXPECT_FALSE(session.lastError().isEmpty());
    runEveryOperation(session, DocumentRef(1));
    EXPECT_EQ(engine.operations(), QStringList{QStringLiteral("connect")});

    EXPECT_TRUE(session.connect()) << "a later connect that works fills the session";
    EXPECT_TRUE(session.lastError().isEmpty());
}

TEST(WordSession, EmptyDocumentReferenceDoesNothing)
{
    FakeDocumentEngine engine;
    WordSession session(engine);
    ASSERT_TRUE(session.connect());
    EXPECT_FALSE(session.activateDocument(DocumentRef()));
    EXPECT_EQ(session.replaceText(DocumentRef(), QStringLiteral("|1|"), QStringLiteral("x")), 0);
    EXPECT_EQ(engine.operations(), QStringList{QStringLiteral("connect")});
}

TEST(WordSession, CloseFirstDocumentWithNothingOpenDoesNothing)
{
    FakeDocumentEngine engine;
    WordSession session(engine);
    EXPECT_FALSE(session.closeDocument(1)) << "no office yet";
    ASSERT_TRUE(session.connect());
    EXPECT_FALSE(session.closeDocument(1));
    EXPECT_TRUE(engine.openDocuments().isEmpty());
    EXPECT_TRUE(session.connect()) << "the session goes on";
}

TEST(WordSession, RecordRunsThroughToAPrintedAndClosedCopy)
{
    TempProgramFolder folder;
    folder.writeBytes(QStringLiteral("证书.doc"), QStringLiteral("|1| 获得 ｜２｜ |2|").toUtf8());
    FakeDocumentEngine engine;
    QString printer = QStringLiteral("一楼打印机");
    engine.defaultPrinter = [&] { return printer; };
    WordSession session(engine);

    ASSERT_TRUE(session.connect());
    const DocumentRef document = session.openDocument(folder.file(QStringLiteral("证书.doc")));
    ASSERT_FALSE(document.isEmpty());
    EXPECT_TRUE(session.activateDocument(document));
    // Column 1's value holds column 2's placeholder, which column 2's turn fills.
    EXPECT_EQ(session.replaceText(document, QStringLiteral("|1|"), QStringLiteral("|2|")), 1);
    EXPECT_EQ(session.replaceText(document, QStringLiteral("｜1｜"), QStringLiteral("|2|")), 0);
    EXPECT_EQ(session.replaceText(document, QStringLiteral("|2|"), QStringLiteral("张三")), 1);
    EXPECT_EQ(session.replaceText(document, QStringLiteral("｜２｜"), QStringLiteral("张三")), 1);
    EXPECT_TRUE(session.saveActiveDocument());
    EXPECT_TRUE(session.printOut());
    printer = QStringLiteral("二楼打印机");  // switched during the run
    EXPECT_TRUE(session.printOut());
    EXPECT_TRUE(session.closeDocument(1));

    EXPECT_EQ(QString::fromUtf8(folder.readBytes(QStringLiteral("证书.doc"))), QStringLiteral("张三 获得 张三 张三"));
    ASSERT_EQ(engine.printed.size(), 2);
    EXPECT_EQ(engine.printed[0].printer, QStringLiteral("一楼打印机"));
    EXPECT_EQ(engine.printed[1].printer, QStringLiteral("二楼打印机"));
    EXPECT_EQ(engine.printed[0].text, QStringLiteral("张三 获得 张三 张三"));
    EXPECT_TRUE(engine.openDocuments().isEmpty());
    EXPECT_EQ(engine.operations(),
              (QStringList{"connect", "openDocument", "activateDocument", "replaceText", "replaceText", "replaceText",
                           "replaceText", "saveActiveDocument", "printActiveDocument", "printActiveDocument", "closeDocument"}));
}

TEST(WordSession, FailedCallGivesAnEmptyResultAndTheReason)
{
    TempProgramFolder folder;
    folder.writeBytes(QStringLiteral("a.doc"), "|1|");
    FakeDocumentEngine engine;
    WordSession session(engine);
    ASSERT_TRUE(session.connect());

    engine.failCall(QStringLiteral("openDocument"));
    EXPECT_TRUE(session.openDocument(folder.file(QStringLiteral("a.doc"))).isEmpty());
    EXPECT_FALSE(session.lastError().isEmpty());

    const DocumentRef document = session.openDocument(folder.file(QStringLiteral("a.doc")));
    ASSERT_FALSE(document.isEmpty());
    EXPECT_TRUE(session.lastError().isEmpty());
    const struct {
        const char* operation;
        std::function<bool()> call;
    } cases[] = {
        {"replaceText", [&] { return session.replaceText(document, QStringLiteral("|1|"), QStringLiteral("x")) == 1; }},
        {"saveActiveDocument", [&] { return session.saveActiveDocument(); }},
        {"printActiveDocument", [&] { return session.printOut(); }},
        {"addPictureShape", [&] { return session.addPictureShape({1, 0, 0, 1, 1, folder.file(QStringLiteral("a.doc"))}); }},
        {"renderFirstPage", [&] { return session.renderFirstPage(folder.file(QStringLiteral("p.png")), 10); }},
        {"closeDocument", [&] { return session.closeDocument(1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        engine.failCall(QString::fromLatin1(c.operation));
        EXPECT_FALSE(c.call());
        EXPECT_FALSE(session.lastError().isEmpty());
        EXPECT_TRUE(c.call()) << "only the call that failed is lost";
    }
    EXPECT_EQ(engine.shapes.size(), 1);
    EXPECT_EQ(engine.renderedPages.size(), 1);
}

TEST(WordSession, DeadOfficeFailsTheCallAndTheNextConnectStartsAFreshOne)
{
    TempProgramFolder folder;
    folder.writeBytes(QStringLiteral("a.doc"), "|1|");
    FakeDocumentEngine engine;
    WordSession session(engine);
    ASSERT_TRUE(session.connect());
    const DocumentRef document = session.openDocument(folder.file(QStringLiteral("a.doc")));
    engine.dieDuring(QStringLiteral("replaceText"));
    EXPECT_EQ(session.replaceText(document, QStringLiteral("|1|"), QStringLiteral("x")), 0);
    EXPECT_FALSE(session.lastError().isEmpty());
    EXPECT_FALSE(session.saveActiveDocument());
    EXPECT_FALSE(session.closeDocument(1));

    ASSERT_TRUE(session.connect());
    EXPECT_EQ(engine.officeStarts, 2);
    const DocumentRef again = session.openDocument(folder.file(QStringLiteral("a.doc")));
    EXPECT_EQ(session.replaceText(again, QStringLiteral("|1|"), QStringLiteral("x")), 1);
}

// A back end that breaks its promise not to throw.
class ThrowingEngine : public FakeDocumentEngine {
public:
    bool saveActiveDocument() override { throw std::runtime_error("disk gone"); }
    bool printActiveDocument() override { throw 42; }
};

TEST(WordSession, NothingEscapesTheSession)
{
    ThrowingEngine engine;
    WordSession session(engine);
    ASSERT_TRUE(session.connect());
    EXPECT_NO_THROW(EXPECT_FALSE(session.saveActiveDocument()));
    EXPECT_EQ(session.lastError(), QStringLiteral("disk gone"));
    EXPECT_NO_THROW(EXPECT_FALSE(session.printOut()));
    EXPECT_FALSE(session.lastError().isEmpty());
}

TEST(WordSession, ReleaseLeavesTheOfficeAndItsDocumentsAlone)
{
    TempProgramFolder folder;
    folder.writeBytes(QStringLiteral("a.doc"), "|1|");
    FakeDocumentEngine engine;
    {
        WordSession session(engine);
        ASSERT_TRUE(session.connect());
        session.openDocument(folder.file(QStringLiteral("a.doc")));
        session.release();
        EXPECT_FALSE(session.isConnected());
        EXPECT_FALSE(session.closeDocument(1)) << "a released session is empty";
    }
    EXPECT_EQ(engine.openDocuments().size(), 1);
    EXPECT_EQ(engine.operations(), (QStringList{"connect", "openDocument"}));
}

}  // namespace
