#include "support/ResultChecks.h"
#include "Fixtures.h"
#include "OfficeEngineTest.h"
#include "OfficeProbe.h"
#include "OfficeTestRun.h"
#include "WorkbookFixtures.h"
#include "backends/office/documents/OfficeDocumentEngine.h"
#include "backends/office/workbooks/OfficeWorkbookReader.h"
#include "core/printing/merge/TemplateCheck.h"
#include "core/word/WordSession.h"

#include <QDir>
#include <QFile>
#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <gtest/gtest.h>

using namespace vorvel;
using test::OfficeEngineTest;
using test::OfficeTestRun;
using test::reported;
using test::succeeded;

namespace {

// A web server on 127.0.0.1 that answers every request with "404" and
// counts them, on a thread of its own while it lives.
class CountingWebServer {
public:
    CountingWebServer()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(m_fd, 16) != 0 ||
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~CountingWebServer()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int port() const { return m_port; }
    int requests() const { return m_requests; }

private:
    void serve()
    {
        while (!m_stop) {
            pollfd wait{m_fd, POLLIN, 0};
            if (::poll(&wait, 1, 50) <= 0)
                continue;
            const int client = ::accept(m_fd, nullptr, nullptr);
            if (client < 0)
                continue;
            ++m_requests;
            pollfd request{client, POLLIN, 0};
            char buffer[4096];
            if (::poll(&request, 1, 1000) > 0)
                (void)!::read(client, buffer, sizeof buffer);
            const char answer[] = "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n";
            (void)!::write(client, answer, sizeof answer - 1);
            ::close(client);
        }
    }

    int m_fd = -1;
    int m_port = 0;
    std::atomic<int> m_requests = 0;
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

// Files a teacher may bring that the office must not print or import, and
// the words it finds for them; nothing of them stays open in the office.
class RefusedFilesTest : public OfficeEngineTest {
protected:
    QString protectedCopy(const QString& fixture, const QString& source, const QString& filter, const QString& name)
    {
        const QString shared =
            run.fixture(fixture, [&](const QString& path) { test::makePasswordProtected(source, path, filter); });
        const QString copy = run.folder() + QLatin1Char('/') + name;
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(shared, copy));
        return copy;
    }
    QString bytesFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = run.folder() + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
};

}  // namespace

TEST_F(RefusedFilesTest, ATemplateThatIsNoWordDocumentOrHasAPasswordIsRefusedWithWhy)
{
    const QString plain = templateCopy(QStringLiteral("模板.doc"));
    struct Case {
        const char* name;
        QString path;
        QString said;  // in the refusal; empty: accepted
    };
    const Case cases[] = {
        {"a Word 97 template", plain, {}},
        {"password-protected",
         protectedCopy(QStringLiteral("protected.doc"), plain, QStringLiteral("MS Word 97"), QStringLiteral("有密码.doc")),
         QStringLiteral("文件有密码保护，请先在 Word 中去掉密码")},
        {"a cut-off Word file",
         bytesFile(QStringLiteral("半截.doc"),
                   [&] {
                       QFile file(plain);
                       return file.open(QIODevice::ReadOnly) ? file.read(3000) : QByteArray();
                   }()),
         QStringLiteral("不是 Word 文档，或者已经损坏")},
        {"lines of text, placeholder and all", bytesFile(QStringLiteral("文本.doc"), QByteArray("证书 |1| |2|\r\n")),
         QStringLiteral("不是 Word 文档，或者已经损坏")},
        {"a workbook",
         [&] {
             const QString copy = run.folder() + QStringLiteral("/表格.doc");
             QFile::remove(copy);
             QFile::copy(test::workbookFixture(QStringLiteral("roster.xls")), copy);
             return copy;
         }(),
         QStringLiteral("不是 Word 文档，或者已经损坏")},
        {"empty", bytesFile(QStringLiteral("空.doc"), {}), QStringLiteral("模板文件是空的（0 字节）")},
    };
    auto engine = makeEngine();
    WordSession session(*engine);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TemplateCheck check = checkTemplate(session, c.path, 10);
        if (c.said.isEmpty()) {
            EXPECT_FALSE(check.refusal) << check.refusal.value_or(QString()).toStdString();
            EXPECT_TRUE(check.hasPlaceholder);
        } else {
            ASSERT_TRUE(check.refusal);
            EXPECT_TRUE(check.refusal->contains(c.said)) << check.refusal->toStdString();
            EXPECT_TRUE(check.refusal->contains(c.path)) << "the template is named";
        }
    }
    office::OfficeWorkbookReader reader(run.settings());
    ASSERT_TRUE(reader.start());
    EXPECT_EQ(test::OfficeProbe::officeDocumentCount(reader), engine->diagnostics().parkedDocuments)
        << "nothing but the parked template stays open";
}

TEST_F(RefusedFilesTest, APasswordProtectedWorkbookIsNamedAsSuch)
{
    const QString protectedBook =
        protectedCopy(QStringLiteral("protected.xls"), test::workbookFixture(QStringLiteral("roster.xls")),
                      QStringLiteral("MS Excel 97"), QStringLiteral("有密码.xls"));
    office::OfficeWorkbookReader reader(run.settings());
    ASSERT_TRUE(reader.start());
    const Result<> opened = reader.openWorkbook(protectedBook);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().reason, QStringLiteral("文件有密码保护，请先在 Excel 中去掉密码再导入"));
    EXPECT_TRUE(reader.openWorkbook(test::workbookFixture(QStringLiteral("roster.xls"))))
        << "the same workbook without one opens";
    reader.quit();
    EXPECT_EQ(test::OfficeProbe::officeDocumentCount(reader), 0) << "nothing stays open in the office";
}

TEST_F(RefusedFilesTest, APictureATemplateLinksToOnTheNetworkIsNeverFetched)
{
    CountingWebServer server;
    ASSERT_GT(server.port(), 0);
    // A Word 2007 template whose picture is a link to a web address, as a
    // teacher's template picked up from the internet may hold.
    const QString source = run.folder() + QStringLiteral("/链接图片.fodt");
    test::writeText(source, QStringLiteral(
                                R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" xmlns:xlink="http://www.w3.org/1999/xlink" xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
<office:body><office:text><text:p>奖状 |2|<draw:frame draw:name="picture" text:anchor-type="as-char" svg:width="2cm" svg:height="2cm"><draw:image xlink:href="http://127.0.0.1:%1/picture.png" xlink:type="simple" xlink:show="embed" xlink:actuate="onLoad"/></draw:frame></text:p></office:text></office:body></office:document>
)")
                                .arg(server.port()));
    const QString linked = OfficeTestRun::convert(source, QStringLiteral("docx"), run.folder() + QStringLiteral("/linked"));
    ASSERT_TRUE(QFile::exists(linked));
    const int whileMaking = server.requests();

    const auto engine = makeEngine();
    ASSERT_TRUE(succeeded(engine->connect()));
    const platform::DocumentRef document = reported(engine->openDocument(linked));
    ASSERT_FALSE(document.isEmpty());
    ASSERT_TRUE(engine->activateDocument(document));
    const QString pdf = run.folder() + QStringLiteral("/链接图片.pdf");
    EXPECT_TRUE(succeeded(engine->exportPdf(pdf)));
    engine->closeDocument(document);
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(server.requests(), whileMaking) << "the office asked the network for the linked picture";
}
