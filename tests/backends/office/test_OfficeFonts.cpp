/*
 * Prints documents through the office engine and checks which faces end up in the PDFs. Also
 * checks which glyph forms get drawn, how a template's font names are read and reported, and that
 * a font the user installed under a Windows name takes precedence. Documents are written as flat
 * ODF text and converted to .doc through OfficeTestRun, whose fixture(name, maker) gives back the
 * .doc path. PrintingEngine wraps one OfficeDocumentEngine and numbers its PDFs, so several prints
 * of a test never overwrite each other.
 */
#include "support/ResultChecks.h"
#include "Fixtures.h"
#include "FontFixtures.h"
#include "OfficeTestRun.h"
#include "backends/office/documents/OfficeDocumentEngine.h"
#include "backends/office/documents/OfficeFontResolver.h"
#include "core/word/TemplateFonts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>

using namespace vorvel;
using office::OfficeDocumentEngine;
using platform::DocumentRef;
using test::FontPage;
using test::OfficeTestRun;
using test::reported;
using test::succeeded;

namespace {

// The patterns match the names of fonts embedded in a PDF. The CJK ones accept any lowercase
// suffix after the family prefix and a bold or regular weight.
const QString kSong = QStringLiteral("^NotoSerifCJK[a-z]*-Regular");
const QString kSongBold = QStringLiteral("^NotoSerifCJK[a-z]*-Bold");
const QString kHei = QStringLiteral("^NotoSansCJK[a-z]*-Regular");
const QString kHeiBold = QStringLiteral("^NotoSansCJK[a-z]*-Bold");
// Anchored at both ends, so only this exact face passes and the Light face cannot match the
// Regular one.
const QString kKai = QStringLiteral("^LXGWWenKai-Regular$");
const QString kKaiLight = QStringLiteral("^LXGWWenKai-Light$");

// The Windows font names of Chinese templates and the face each prints in.
const QList<std::pair<QString, QString>> kWindowsFonts = {
    {QStringLiteral("宋体"), kSong},
    {QStringLiteral("SimSun"), kSong},
    {QStringLiteral("新宋体"), kSong},
    {QStringLiteral("NSimSun"), kSong},
    {QStringLiteral("宋体-方正超大字符集"), kSong},
    {QStringLiteral("黑体"), kHeiBold},
    {QStringLiteral("SimHei"), kHeiBold},
    {QStringLiteral("微软雅黑"), kHei},
    {QStringLiteral("Microsoft YaHei"), kHei},
    {QStringLiteral("等线"), kHei},
    {QStringLiteral("DengXian"), kHei},
    {QStringLiteral("楷体"), kKai},
    {QStringLiteral("KaiTi"), kKai},
    {QStringLiteral("楷体_GB2312"), kKai},
    {QStringLiteral("华文楷体"), kKai},
    {QStringLiteral("STKaiti"), kKai},
    {QStringLiteral("仿宋"), kKaiLight},
    {QStringLiteral("FangSong"), kKaiLight},
    {QStringLiteral("仿宋_GB2312"), kKaiLight},
    {QStringLiteral("华文仿宋"), kKaiLight},
    {QStringLiteral("华文行楷"), kKai},
    {QStringLiteral("华文新魏"), kKai},
    {QStringLiteral("方正舒体"), kKai},
    {QStringLiteral("隶书"), kSongBold},
    {QStringLiteral("幼圆"), kHei},
};

// Characters whose simplified-Chinese and Japanese forms differ.
const QString kDifferingForms = QStringLiteral("户骨直角");

// An engine whose prints are the PDFs the office draws, kept in a folder.
struct PrintingEngine {
    // The folder must already exist, since print() writes into it without creating it.
    explicit PrintingEngine(const office::OfficeSettings& settings, const QString& pdfFolder)
        : folder(pdfFolder)
        , engine(settings)
    {
    }

    // Opens, draws for the printer and closes the document; the PDF it became.
    QString print(const QString& path)
    {
        // EXPECT rather than ASSERT so a failed print still yields a path and the calling test
        // reports what it finds in the PDF.
        EXPECT_TRUE(succeeded(engine.connect()));
        const DocumentRef document = reported(engine.openDocument(path));
        EXPECT_FALSE(document.isEmpty());
        // Numbered by how many prints came before, so the first print is print-1.pdf and the
        // second print-2.pdf.
        const QString pdf = QStringLiteral("%1/print-%2.pdf").arg(folder).arg(pdfs.size() + 1);
        // Removes any PDF left by an earlier run, so a failed export cannot pass off an old file
        // as this print.
        QFile::remove(pdf);
        EXPECT_TRUE(succeeded(engine.exportPdf(pdf)));
        engine.closeDocument(document);
        pdfs.append(pdf);
        // VORVEL_KEEP_PDFS keeps them past the test, named after the document.
        const QString keep = qEnvironmentVariable("VORVEL_KEEP_PDFS");
        // The copy is made only if the keep folder exists or could be made. It is named after the
        // document, so windows-font-3.doc is kept as windows-font-3.doc.pdf.
        if (!keep.isEmpty() && QDir().mkpath(keep))
            QFile::copy(pdf, QStringLiteral("%1/%2.pdf").arg(keep, QFileInfo(path).fileName()));
        return pdf;
    }

    QString folder;
    // Grows by one per print and so gives the next file number.
    QStringList pdfs;
    OfficeDocumentEngine engine;
};

class OfficeFontsTest : public ::testing::Test {
protected:
    // Writes the pages as flat ODF beside the target and converts that file to .doc at the target
    // path.
    QString fontFixture(const QString& name, const QList<FontPage>& pages)
    {
        return run.fixture(name, [&](const QString& path) {
            const QString source = path + QStringLiteral(".fodt");
            test::writeText(source, test::fontPagesFodt(pages));
            OfficeTestRun::convertToDoc(source, path);
        });
    }

    // Every test shares the one OfficeTestRun instance and its folder and settings.
    OfficeTestRun& run = OfficeTestRun::instance();
};

}  // namespace

TEST_F(OfficeFontsTest, EveryWindowsFontNamePrintsInItsMappedFace)
{
    // A PDF's pages share their fonts, so each name prints as a document of
    // its own: all of them made by one cold office, the first time.
    const auto makeAll = [&](const QString& anyPath) {
        // Writes all 25 sources next to whichever fixture was asked for, then converts them in one
        // batch. The index i in each file name matches the fixture name requested in the loop
        // below.
        const QString folder = QFileInfo(anyPath).absolutePath();
        QStringList sources;
        for (qsizetype i = 0; i < kWindowsFonts.size(); ++i) {
            sources.append(QStringLiteral("%1/windows-font-%2.fodt").arg(folder).arg(i));
            test::writeText(sources.back(),
                            test::fontPagesFodt({{kWindowsFonts[i].first, QStringLiteral("荣誉证书") + kDifferingForms}}));
        }
        // Converted files land in a work folder first and are moved up beside the fixtures. The
        // work folder is then removed, so no half-converted files stay behind.
        const QString work = folder + QStringLiteral("/windows-fonts-work");
        for (const QString& converted : OfficeTestRun::convert(sources, QStringLiteral("doc"), work))
            QFile::rename(converted, folder + QLatin1Char('/') + QFileInfo(converted).fileName());
        QDir(work).removeRecursively();
    };
    PrintingEngine printing(run.settings(), run.folder());
    for (qsizetype i = 0; i < kWindowsFonts.size(); ++i) {
        const auto& [font, face] = kWindowsFonts[i];
        const QString pdf = printing.print(run.fixture(QStringLiteral("windows-font-%1.doc").arg(i), makeAll));
        // Every font on page 1 must match, so a fallback face drawing even one character fails the
        // case.
        const QStringList used = test::pdfFontsOfPage(pdf, 1);
        ASSERT_FALSE(used.isEmpty()) << font.toStdString();
        for (const QString& name : used)
            EXPECT_TRUE(QRegularExpression(face).match(name).hasMatch())
                << font.toStdString() << " printed in " << name.toStdString() << ", not " << face.toStdString();
    }
}

TEST_F(OfficeFontsTest, ChineseTextTakesTheSimplifiedFormsWhereTheTemplateDoesNotMarkItsLanguage)
{
    // The same characters in the Song and the Hei face, the Asian language
    // of the text: English (a template from an English Word), none, Chinese
    // (PRC), Japanese. The CJK faces hold the forms of both.
    const QStringList languages = {QStringLiteral("en-US"), QStringLiteral("zxx"), QStringLiteral("zh-CN"),
                                   QStringLiteral("ja-JP")};
    QList<FontPage> pages;
    // Three fonts times four languages give 12 pages. The pages of each font start at pages 1, 5
    // and 9, in the order of languages.
    for (const QString& font : {QStringLiteral("宋体"), QStringLiteral("微软雅黑"), QStringLiteral("Arial")}) {
        for (const QString& language : languages)
            pages.append({font, kDifferingForms, QString(), language});
    }
    const QString path = fontFixture(QStringLiteral("glyph-forms.doc"), pages);

    PrintingEngine printing(run.settings(), run.folder());
    const QString pdf = printing.print(path);
    // If the page count is off, the page arithmetic below would compare the wrong pages.
    ASSERT_EQ(test::pdfPageCount(pdf), pages.size());
    for (const int first : {1, 5, 9}) {
        // first+2 is the zh-CN page and first+3 the ja-JP page, so for first 5 they are pages 7
        // and 8.
        const QByteArray chinese = test::pdfPageRaster(pdf, first + 2);
        const QByteArray japanese = test::pdfPageRaster(pdf, first + 3);
        ASSERT_FALSE(chinese.isEmpty());
        ASSERT_NE(chinese, japanese) << "page " << first << ": the face must tell the forms apart for this test to mean anything";
        // The en-US and zxx pages must be drawn exactly like the zh-CN page. For page 6 the label
        // is languages[(6-1)%4], which is zxx.
        for (const int unmarked : {first, first + 1}) {
            const QByteArray drawn = test::pdfPageRaster(pdf, unmarked);
            EXPECT_EQ(drawn, chinese) << "page " << unmarked << " (" << languages[(unmarked - 1) % 4].toStdString()
                                      << "): simplified-Chinese forms";
        }
    }
}

TEST_F(OfficeFontsTest, TemplateFontsAreReadFromEveryTextAndTheTeacherIsToldWhatPrintsInstead)
{
    // Fonts sit in the title, the page header, a frame, a table cell and the default style. This
    // shows whether names are gathered from every kind of text.
    const QString fodt = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:font-face-decls>
  <style:font-face style:name="华文行楷" svg:font-family="华文行楷"/>
  <style:font-face style:name="Times New Roman" svg:font-family="&apos;Times New Roman&apos;"/>
  <style:font-face style:name="黑体" svg:font-family="黑体"/>
  <style:font-face style:name="楷体" svg:font-family="楷体"/>
  <style:font-face style:name="仿宋" svg:font-family="仿宋"/>
  <style:font-face style:name="DejaVu Sans" svg:font-family="&apos;DejaVu Sans&apos;"/>
 </office:font-face-decls>
 <office:styles>
  <style:default-style style:family="paragraph"><style:text-properties style:font-name="DejaVu Sans" style:font-name-asian="DejaVu Sans"/></style:default-style>
 </office:styles>
 <office:automatic-styles>
  <style:style style:name="Title" style:family="paragraph"><style:text-properties style:font-name="Times New Roman" style:font-name-asian="华文行楷"/></style:style>
  <style:style style:name="Cell" style:family="paragraph"><style:text-properties style:font-name-asian="黑体"/></style:style>
  <style:style style:name="Head" style:family="paragraph"><style:text-properties style:font-name-asian="楷体"/></style:style>
  <style:style style:name="Box" style:family="paragraph"><style:text-properties style:font-name-asian="仿宋"/></style:style>
  <style:page-layout style:name="pm1"><style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm"/></style:page-layout>
 </office:automatic-styles>
 <office:master-styles>
  <style:master-page style:name="Standard" style:page-layout-name="pm1"><style:header><text:p text:style-name="Head">页眉</text:p></style:header></style:master-page>
 </office:master-styles>
 <office:body><office:text>
  <text:p text:style-name="Title">|2| 同学<draw:frame text:anchor-type="paragraph" svg:x="11cm" svg:y="1cm" svg:width="6cm" svg:height="2cm"><draw:text-box><text:p text:style-name="Box">框架</text:p></draw:text-box></draw:frame></text:p>
  <table:table table:name="T1"><table:table-column/>
   <table:table-row><table:table-cell office:value-type="string"><text:p text:style-name="Cell">奖</text:p></table:table-cell></table:table-row>
  </table:table>
 </office:text></office:body>
</office:document>
)");
    const QString path = run.fixture(QStringLiteral("font-names.doc"), [&](const QString& target) {
        test::writeText(target + QStringLiteral(".fodt"), fodt);
        OfficeTestRun::convertToDoc(target + QStringLiteral(".fodt"), target);
    });
    OfficeDocumentEngine engine(run.settings());
    ASSERT_TRUE(succeeded(engine.connect()));
    const DocumentRef document = reported(engine.openDocument(path));
    ASSERT_FALSE(document.isEmpty());
    // The expected order follows the automatic styles: Title's western then Asian face, then Cell,
    // Head and Box. DejaVu Sans, used only by the default style, is not in the list.
    const QStringList names = reported(engine.documentFontNames(document));
    EXPECT_EQ(names, (QStringList{QStringLiteral("Times New Roman"), QStringLiteral("华文行楷"), QStringLiteral("黑体"),
                                  QStringLiteral("楷体"), QStringLiteral("仿宋")}))
        << names.join(u',').toStdString();
    engine.closeDocument(document);

    office::OfficeFontResolver fonts(run.settings());
    // One line: each name, an arrow and the face that prints instead, joined by fullwidth commas
    // in the order given.
    EXPECT_EQ(fontSubstitutionLine(names, fonts),
              QStringLiteral("模板字体替换：Times New Roman → Liberation Serif，华文行楷 → 霞鹜文楷，黑体 → Noto Sans CJK SC，"
                             "楷体 → 霞鹜文楷，仿宋 → 霞鹜文楷"));
    EXPECT_TRUE(fonts.resolve(QStringLiteral("DejaVu Sans")).installed);
    // Names are matched regardless of case.
    EXPECT_TRUE(fonts.resolve(QStringLiteral("dejavu sans")).installed) << "names are matched as the office matches them";

    // Asked after closeDocument, the same reference must give an error with a reason rather than
    // an empty list.
    const Result<QStringList> closed = engine.documentFontNames(document);
    ASSERT_FALSE(closed) << "a closed document has none";
    EXPECT_FALSE(closed.error().reason.isEmpty());
}

TEST_F(OfficeFontsTest, FontTheUserInstalledUnderTheWindowsNameWinsOverTheMap)
{
    // The teacher copied "SimSun" (宋体) into her own fonts folder; here a
    // renamed DejaVu Sans stands in for it.
    const QString home = run.folder() + QStringLiteral("/老师的家");
    const QString fontsFolder = home + QStringLiteral("/.local/share/fonts");
    ASSERT_TRUE(QDir().mkpath(fontsFolder));
    // Copies a system font under new family names. VorvelTeachersSimSun is the name looked for in
    // the PDF below.
    test::writeRenamedFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"),
                           fontsFolder + QStringLiteral("/simsun.ttf"), QStringLiteral("SimSun"), QStringLiteral("宋体"),
                           QStringLiteral("VorvelTeachersSimSun"));
    // HOME and the XDG variables are saved, so they can be put back after the test.
    const QByteArray homeBefore = qgetenv("HOME");
    const QByteArray dataBefore = qgetenv("XDG_DATA_HOME");
    const QByteArray cacheBefore = qgetenv("XDG_CACHE_HOME");
    // The fonts folder lies under this HOME; the two XDG variables are unset so they cannot point
    // the data and cache folders elsewhere.
    qputenv("HOME", QFile::encodeName(home));
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CACHE_HOME");
    // The separate office's settings are made only after the environment is changed.
    const office::OfficeSettings settings = run.separateOffice(QStringLiteral("own-fonts"));
    const QString path =
        fontFixture(QStringLiteral("own-simsun.doc"),
                    {{QStringLiteral("宋体"), QStringLiteral("Vorvel 荣誉"), QStringLiteral("宋体"), QString()}});
    {
        office::OfficeFontResolver fonts(settings);
        EXPECT_TRUE(fonts.resolve(QStringLiteral("宋体")).installed);
        EXPECT_TRUE(fonts.resolve(QStringLiteral("SimSun")).installed);
        // Only 新宋体 appears in the substitution line, because 宋体 resolves to the installed font.
        EXPECT_FALSE(fonts.resolve(QStringLiteral("新宋体")).installed);
        EXPECT_EQ(fontSubstitutionLine({QStringLiteral("宋体"), QStringLiteral("新宋体")}, fonts),
                  QStringLiteral("模板字体替换：新宋体 → Noto Serif CJK SC"));

        PrintingEngine printing(settings, run.folder());
        const QString pdf = printing.print(path);
        // Ends this separate office before the environment is restored.
        printing.engine.abort();
        const QStringList used = test::pdfFontsOfPage(pdf, 1);
        EXPECT_TRUE(used.contains(QStringLiteral("VorvelTeachersSimSun"))) << used.join(u',').toStdString();
    }
    qputenv("HOME", homeBefore);
    // A value that was null was unset before the test, so it stays unset.
    if (!dataBefore.isNull())
        qputenv("XDG_DATA_HOME", dataBefore);
    if (!cacheBefore.isNull())
        qputenv("XDG_CACHE_HOME", cacheBefore);
}
