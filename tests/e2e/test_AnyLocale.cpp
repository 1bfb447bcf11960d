/*
 * Runs a full print and an Excel import under three locale environments: LANG=C, no locale
 * variables at all, and a Chinese LANG with no installed locales. Each case clears the locale
 * variables and sets its own. It then starts a separate office named after the case and prints two
 * records from a template in Chinese-named folders through the real CUPS queue. Finally it imports
 * a workbook from another Chinese folder on the same office thread. EnvironmentScope restores
 * every variable it touched when the fixture ends.
 */
#include "PdfOutput.h"
#include "PrintRig.h"
#include "app/TimerTicker.h"
#include "backends/office/Fixtures.h"
#include "backends/office/FontFixtures.h"
#include "backends/office/OfficeTestRun.h"
#include "backends/office/WorkbookFixtures.h"
#include "backends/office/workbooks/OfficeWorkbookReader.h"
#include "core/roster/ExcelRosterImporter.h"
#include "core/roster/RosterGrid.h"
#include "fakes/FakeClipboard.h"
#include "support/RosterCells.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

using namespace vorvel;
using namespace vorvel::test;

namespace {

// The test skips unless CUPS has a queue of this name.
const QString kPrinter = QStringLiteral("证书打印机");

// The environment a desktop may start the program in.
struct LocaleCase {
    const char* name;
    QList<std::pair<const char*, QByteArray>> set;
    bool noInstalledLocales = false;  // LOCPATH on an empty folder: only C.UTF-8 exists
};

// gtest prints a parameter by its case name.
void PrintTo(const LocaleCase& locale, std::ostream* out) { *out << locale.name; }

// Sets variables for the life of the object and puts the old ones back.
class EnvironmentScope {
public:
    void set(const char* name, const QByteArray& value)
    {
        remember(name);
        qputenv(name, value);
    }
    void unset(const char* name)
    {
        remember(name);
        qunsetenv(name);
    }
    ~EnvironmentScope()
    {
        // A null saved value marks a variable that was unset before, so it is removed again rather
        // than set to empty.
        for (const auto& [name, value] : m_saved) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }

private:
    void remember(const char* name)
    {
        // Only the first value seen for a name is kept, so repeated set and unset calls still
        // restore the value from before the scope.
        for (const auto& saved : m_saved)
            if (qstrcmp(saved.first, name) == 0)
                return;
        // The name is kept as a pointer, so it must outlive the scope; the string literals passed
        // here do.
        m_saved.append({name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray()});
    }
    QList<std::pair<const char*, QByteArray>> m_saved;
};

QString songCertificateFodt()
{
    // This is one page in the 宋体 face, with the same placeholder sentence as the certificate
    // template.
    return test::fontPagesFodt(
        {{QStringLiteral("宋体"), QStringLiteral("|1| 的 |2| 同学荣获 ｜３｜。"), QStringLiteral("宋体")}});
}

class AnyLocaleTest : public ::testing::TestWithParam<LocaleCase> {
protected:
    void SetUp() override
    {
        if (!hasQueue(kPrinter))
            GTEST_SKIP() << "no queue 证书打印机: run scripts/start-cups.sh first";
        const LocaleCase& locale = GetParam();
        // Every locale variable is cleared first, so a case's environment is exactly what it sets,
        // not a mix with the runner's.
        for (const char* name : {"LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LANG", "LANGUAGE", "LOCPATH"})
            environment.unset(name);
        for (const auto& [name, value] : locale.set)
            environment.set(name, value);
        if (locale.noInstalledLocales)
            environment.set("LOCPATH", QFile::encodeName(emptyLocales.path()));
    }

    EnvironmentScope environment;
    QTemporaryDir emptyLocales;
    QTemporaryDir work;
    // The process ID tags names and record numbers, so this run's pages can be told apart in the
    // shared cups-pdf folder.
    QString tag = QString::number(::getpid());
};

const LocaleCase kCases[] = {
    {"LangC", {{"LANG", "C"}}},
    {"LangUnset", {}},
    {"ChineseLocaleNotInstalled", {{"LANG", "zh_CN.UTF-8"}}, true},
};

}  // namespace

TEST_P(AnyLocaleTest, PrintingAndImportingWorkWithChinesePathsAndSheetNames)
{
    OfficeTestRun& run = OfficeTestRun::instance();
    // Everything under folders with Chinese names, the office started afresh
    // in this environment.
    const QString programFolder = work.filePath(QStringLiteral("证书程序"));
    const QString templatePath = programFolder + QStringLiteral("/模板/奖状 模板.doc");
    QDir().mkpath(programFolder + QStringLiteral("/模板"));
    ASSERT_TRUE(QFile::copy(run.fixture(QStringLiteral("certificate-song.doc"),
                                        [](const QString& path) {
                                            writeText(path + QStringLiteral(".fodt"), songCertificateFodt());
                                            OfficeTestRun::convertToDoc(path + QStringLiteral(".fodt"), path);
                                        }),
                            templatePath));
    const office::OfficeSettings settings = run.separateOffice(QString::fromLatin1(GetParam().name));
    QDir().mkpath(work.filePath(QStringLiteral("pdf")));
    PrintRig rig(programFolder, settings, work.filePath(QStringLiteral("pdf")));
    rig.useTemplate(templatePath, kPrinter);

    const QStringList names = {QStringLiteral("张三") + tag, QStringLiteral("欧阳娜娜") + tag};
    QString pasted;
    for (qsizetype i = 0; i < names.size(); ++i)
        pasted += QStringLiteral("R%1x%2\t%3\t一等奖\r\n").arg(i + 1).arg(tag, names[i]);
    rig.setRoster(pasted);
    rig.range.setFirstText(QStringLiteral("1"));
    rig.range.setLastText(QStringLiteral("2"));
    // The start is set one second back, so a PDF stamped in the same second as the print still
    // counts.
    const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
    rig.commands.printRange();
    // Any message box the run raised would show up in dialogs.messages.
    EXPECT_TRUE(rig.dialogs.messages.isEmpty()) << rig.dialogs.messages.join(u'\n').toStdString();

    for (const QString& name : names)
        EXPECT_TRUE(QFile::exists(programFolder + QStringLiteral("/打印记录/") + name + QStringLiteral(".doc")))
            << name.toStdString();
    // The office drew the Chinese text, in the template's Song face.
    ASSERT_EQ(rig.officePdfs.size(), 2);
    for (qsizetype i = 0; i < names.size(); ++i) {
        // pdftotext puts spaces between scripts and breaks lines its own way.
        const QString text = pdfText(rig.officePdfs[i]).remove(QRegularExpression(QStringLiteral("\\s")));
        EXPECT_TRUE(text.contains(names[i] + QStringLiteral("同学荣获一等奖"))) << text.toStdString();
        // Page 1 must use at least one font whose name contains NotoSerifCJK.
        EXPECT_TRUE(pdfFontsOfPage(rig.officePdfs[i], 1).filter(QStringLiteral("NotoSerifCJK")).size() > 0)
            << pdfFontsOfPage(rig.officePdfs[i], 1).join(u',').toStdString();
    }
    // This waits for two finished PDFs and an empty queue, or for the default 120 s.
    const QStringList printed = pdfsSince(kPrinter, start, 2);
    QString printedText;
    for (const QString& pdf : printed)
        printedText += pdfText(pdf);
    // The tagged record numbers show that both records reached the printer.
    for (qsizetype i = 0; i < names.size(); ++i)
        EXPECT_TRUE(printedText.contains(QStringLiteral("R%1x%2").arg(i + 1).arg(tag)))
            << "record " << i + 1 << " reached the printer";
    // Printed files are removed unless VORVEL_KEEP_PDFS is set.
    for (const QString& pdf : printed)
        if (qEnvironmentVariableIsEmpty("VORVEL_KEEP_PDFS"))
            QFile::remove(pdf);

    // A workbook in a Chinese folder whose first sheet has a Chinese name.
    const QString workbook = programFolder + QStringLiteral("/名册 文件/学生名册.xls");
    QDir().mkpath(programFolder + QStringLiteral("/名册 文件"));
    ASSERT_TRUE(QFile::copy(workbookFixture(QStringLiteral("formats.xls")), workbook));
    office::OfficeWorkbookReader reader(settings);
    FakeClipboard clipboard;
    TimerTicker saveTicker;
    // The grid and importer share the rig's roster, settings, dialogs, progress and office thread.
    RosterGrid grid{rig.roster, rig.settings, clipboard, rig.dialogs, rig.range, saveTicker};
    ExcelRosterImporter importer{rig.roster, grid, reader, rig.dialogs, rig.progress, rig.office};
    // The queued answer is the file the importer gets when it asks for one.
    rig.dialogs.fileAnswers.push_back(workbook);
    importer.importRoster();
    EXPECT_TRUE(rig.dialogs.messages.isEmpty()) << rig.dialogs.messages.join(u'\n').toStdString();
    const QList<QStringList> cells = rosterCells(rig.roster);
    ASSERT_GE(cells.size(), 2);
    // The record number, then the sheet's columns.
    EXPECT_EQ(cells[0].mid(1, 2), (QStringList{QStringLiteral("姓名|1|"), QStringLiteral("生日|2|")}));
    EXPECT_EQ(cells[1].mid(1, 2), (QStringList{QStringLiteral("张三"), QStringLiteral("2026年9月1日")}));
    EXPECT_EQ(reader.diagnostics().starts, 0) << "the import used the office that printed";
    // The session is released and the office aborted, so no office from this case stays running
    // into the next case.
    rig.session.release();
    rig.engine.abort();
}

// Each instance is named after its case, for example
// Locales/AnyLocaleTest.PrintingAndImportingWorkWithChinesePathsAndSheetNames/LangC.
INSTANTIATE_TEST_SUITE_P(Locales, AnyLocaleTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LocaleCase>& locale) { return std::string(locale.param.name); });
