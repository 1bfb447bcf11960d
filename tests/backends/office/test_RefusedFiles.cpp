#include "Fixtures.h"
#include "OfficeEngineTest.h"
#include "OfficeProbe.h"
#include "OfficeTestRun.h"
#include "WorkbookFixtures.h"
#include "backends/office/OfficeDocumentEngine.h"
#include "backends/office/OfficeWorkbookReader.h"
#include "core/printing/TemplateCheck.h"
#include "core/word/WordSession.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace vorvel;
using test::OfficeEngineTest;
using test::OfficeTestRun;

namespace {

// Files a teacher may bring that the office must not print or import, and
// the words it finds for them; nothing of them stays open in the office.
class RefusedFilesTest : public OfficeEngineTest {
protected:
    QString protectedCopy(const QString& fixture, const QString& source, const QString& filter, const QString& name)
    {
        const QString shared = run.fixture(fixture, [&](const QString& path) { test::makePasswordProtected(source, path, filter); });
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
        {"password-protected", protectedCopy(QStringLiteral("protected.doc"), plain, QStringLiteral("MS Word 97"), QStringLiteral("有密码.doc")),
         QStringLiteral("文件有密码保护，请先在 Word 中去掉密码")},
        {"a cut-off Word file", bytesFile(QStringLiteral("半截.doc"), [&] {
             QFile file(plain);
             return file.open(QIODevice::ReadOnly) ? file.read(3000) : QByteArray();
         }()), QStringLiteral("不是 Word 文档，或者已经损坏")},
        {"lines of text, placeholder and all", bytesFile(QStringLiteral("文本.doc"), QByteArray("证书 |1| |2|\r\n")),
         QStringLiteral("不是 Word 文档，或者已经损坏")},
        {"a workbook", [&] {
             const QString copy = run.folder() + QStringLiteral("/表格.doc");
             QFile::remove(copy);
             QFile::copy(test::workbookFixture(QStringLiteral("roster.xls")), copy);
             return copy;
         }(), QStringLiteral("不是 Word 文档，或者已经损坏")},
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
    EXPECT_EQ(test::OfficeProbe::officeDocumentCount(reader), engine->diagnostics().parkedDocuments) << "nothing but the parked template stays open";
}

TEST_F(RefusedFilesTest, APasswordProtectedWorkbookIsNamedAsSuch)
{
    const QString protectedBook = protectedCopy(QStringLiteral("protected.xls"), test::workbookFixture(QStringLiteral("roster.xls")),
                                                QStringLiteral("MS Excel 97"), QStringLiteral("有密码.xls"));
    office::OfficeWorkbookReader reader(run.settings());
    ASSERT_TRUE(reader.start());
    EXPECT_FALSE(reader.openWorkbook(protectedBook));
    EXPECT_EQ(reader.lastError(), QStringLiteral("文件有密码保护，请先在 Excel 中去掉密码再导入"));
    EXPECT_TRUE(reader.openWorkbook(test::workbookFixture(QStringLiteral("roster.xls")))) << "the same workbook without one opens";
    reader.quit();
    EXPECT_EQ(test::OfficeProbe::officeDocumentCount(reader), 0) << "nothing stays open in the office";
}
