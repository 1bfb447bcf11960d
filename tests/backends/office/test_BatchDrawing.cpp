// Filled copies of one template drawn into one PDF, page for page as each
// alone, and what keeps a template from being drawn that way.

#include "Fixtures.h"
#include "OfficeEngineTest.h"
#include "OfficeTestRun.h"
#include "WordDocx.h"
#include "support/PdfPages.h"
#include "support/ResultChecks.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace vorvel;
using platform::DocumentRef;
using test::OfficeEngineTest;
using test::OfficeTestRun;
using test::reported;
using test::succeeded;

namespace {

// A flat XML document with a first page style whose header differs from the
// other pages' (Word 97 keeps it as one style with a first-page header) and
// body paragraphs that may name a page style or break to a new page.
QString twoStyleDocument(const QString& body, const QString& firstHeader, const QString& header)
{
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:automatic-styles>
  <style:page-layout style:name="pm1"><style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm"
   fo:margin-top="2cm" fo:margin-bottom="2cm" fo:margin-left="2cm" fo:margin-right="2cm"/></style:page-layout>
  <style:style style:name="First" style:family="paragraph" style:master-page-name="First_20_Page"/>
  <style:style style:name="Break" style:family="paragraph"><style:paragraph-properties fo:break-before="page"/></style:style>
  <style:style style:name="Justified" style:family="paragraph"><style:paragraph-properties fo:text-align="justify"/>
   <style:text-properties fo:font-size="16pt"/></style:style>
  <style:style style:name="Bold" style:family="text"><style:text-properties fo:font-weight="bold" fo:font-size="16pt"/></style:style>
  <style:style style:name="Line" style:family="paragraph"><style:paragraph-properties fo:line-height="0.45cm"
   fo:margin-top="0cm" fo:margin-bottom="0cm"/></style:style>
 </office:automatic-styles>
 <office:master-styles>
  <style:master-page style:name="Standard" style:page-layout-name="pm1">%3</style:master-page>
  <style:master-page style:name="First_20_Page" style:display-name="First Page" style:page-layout-name="pm1"
   style:next-style-name="Standard">%2</style:master-page>
 </office:master-styles>
 <office:body><office:text>%1</office:text></office:body>
</office:document>
)")
        .arg(body, firstHeader, header);
}

QString header(const QString& text) { return QStringLiteral("<style:header><text:p>%1</text:p></style:header>").arg(text); }

QString textBox(const QString& text)
{
    return QStringLiteral(
               "<draw:custom-shape text:anchor-type=\"paragraph\" svg:x=\"2cm\" svg:y=\"1cm\" svg:width=\"8cm\" "
               "svg:height=\"2cm\"><text:p>%1</text:p><draw:enhanced-geometry draw:type=\"rectangle\"/></draw:custom-shape>")
        .arg(text);
}

// Two pages: the first page's header, a text box on each page, an explicit
// page break, the placeholder |1| in the body, on the first page once in
// larger bold type and six times in a justified paragraph whose lines the
// values break; |2| and |3| on the first page, |3| in larger bold type. The
// second page is full to its last line, one more paragraph would start a third, and its
// text box is anchored in the last paragraph, where the next copy begins.
QString twoPageTemplateFodt()
{
    QString lines;
    for (int line = 1; line < 53; ++line)
        lines += QStringLiteral("<text:p text:style-name=\"Line\">行 %1</text:p>").arg(line);
    return twoStyleDocument(
        QStringLiteral(
            "<text:p text:style-name=\"First\">证书 <text:span text:style-name=\"Bold\">|1|</text:span> 第一页</text:p>"
            "<text:p text:style-name=\"Justified\">兹证明 |1| 同学在本学年度 |1| 活动中表现突出，参加 |1| 项目荣获 |1|，"
            "成绩 |1| Test |1| 特发此证以资鼓励。</text:p>"
            "<text:p>活动 |2| 组别 <text:span text:style-name=\"Bold\">|3|</text:span></text:p>"
            "<text:p>锚一%1</text:p>"
            "<text:p text:style-name=\"Break\">第二页 |1| 止</text:p>"
            "<text:p>锚二</text:p>%3<text:p text:style-name=\"Line\">%2</text:p>")
            .arg(textBox(QStringLiteral("文本框")), textBox(QStringLiteral("第二框")), lines),
        header(QStringLiteral("首页页眉")), header(QStringLiteral("其余页眉")));
}

class BatchDrawingTest : public OfficeEngineTest {
protected:
    // The two-page template in the format given ("doc", "docx"), made once per test run.
    QString twoPageTemplate(const QString& format)
    {
        return run.fixture(QStringLiteral("two-page.") + format, [&](const QString& path) {
            const QString work = path + QStringLiteral(".work");
            QDir().mkpath(work);
            const QString source = work + QStringLiteral("/two-page.fodt");
            test::writeText(source, twoPageTemplateFodt());
            const bool made = QFile::rename(OfficeTestRun::convert(source, format, work), path);
            QDir(work).removeRecursively();
            if (!made)
                throw std::runtime_error("cannot make the two-page template");
        });
    }
};

TEST_F(BatchDrawingTest, DrawsFilledCopiesTogetherPageForPageAsEachAlone)
{
    const char* const formats[] = {"doc", "docx"};
    const int records = 4;
    for (const char* format : formats) {
        SCOPED_TRACE(format);
        const QString extension = QString::fromLatin1(format);
        const QString templatePath = twoPageTemplate(extension);
        auto engine = makeEngine();
        ASSERT_TRUE(succeeded(engine->connect()));
        QList<QList<platform::Replacement>> copies;
        QStringList alone;
        QList<int> counted;
        for (int record = 1; record <= records; ++record) {
            // Mixed scripts of several lengths, so that the lines break at
            // other places in each copy.
            const QString value = QStringLiteral("Rec%1 陶马宋%2 g6").arg(record).arg(QString(record * 2 - 1, QChar(0x9F99)));
            // The same activity and group for all: one with characters a
            // regular expression's replace text takes otherwise.
            const QList<platform::Replacement> steps = {{QStringLiteral("|1|"), value},
                                                        {QStringLiteral("|2|"), QStringLiteral("校运会 第一 2025-2026")},
                                                        {QStringLiteral("|3|"), QStringLiteral("R&D $1 \\n 组")}};
            copies.append(steps);
            const QString copyPath = run.folder() + QStringLiteral("/副本%1.%2").arg(record).arg(extension);
            QFile::remove(copyPath);
            ASSERT_TRUE(QFile::copy(templatePath, copyPath));
            const DocumentRef copy = reported(engine->openDocument(copyPath));
            ASSERT_FALSE(copy.isEmpty());
            ASSERT_TRUE(succeeded(engine->activateDocument(copy)));
            for (const platform::Replacement& step : steps)
                ASSERT_TRUE(reported(engine->replaceText(copy, step.find, step.replacement)));
            ASSERT_TRUE(succeeded(engine->saveActiveDocument()));
            counted.append(reported(engine->pageCount()));
            alone.append(run.folder() + QStringLiteral("/副本%1-%2.pdf").arg(record).arg(extension));
            ASSERT_TRUE(succeeded(engine->exportPdf(alone.last())));
            ASSERT_TRUE(succeeded(engine->closeDocument(copy)));
        }
        // The batch is drawn in the joined document an earlier batch of
        // other values, longer and empty, left filled.
        QList<QList<platform::Replacement>> earlier;
        for (int record = 1; record <= records; ++record)
            earlier.append(
                {{QStringLiteral("|1|"), record % 2 ? QString() : QStringLiteral("一个长得多的早先的值 %1").arg(record)},
                 {QStringLiteral("|2|"), QStringLiteral("早先")},
                 {QStringLiteral("|3|"), QString()}});
        const QString joined = run.folder() + QStringLiteral("/合并-%1.pdf").arg(extension);
        ASSERT_TRUE(succeeded(engine->drawTogether(templatePath, earlier, joined)));
        ASSERT_TRUE(succeeded(engine->drawTogether(templatePath, copies, joined)));

        EXPECT_EQ(counted, QList<int>(records, 2)) << "two pages each, counted before closing";
        ASSERT_EQ(test::pdfPageCount(joined), 2 * records);
        int page = 1;
        for (int record = 0; record < records; ++record) {
            for (int own = 1; own <= test::pdfPageCount(alone[record]); ++own, ++page) {
                SCOPED_TRACE(QStringLiteral("copy %1, page %2").arg(record + 1).arg(own).toStdString());
                const QString expected = test::pdfPageText(alone[record], own);
                EXPECT_TRUE(expected.contains(QStringLiteral("Rec%1").arg(record + 1))) << expected.toStdString();
                EXPECT_EQ(test::pdfPageText(joined, page), expected);
                // Drawn alike to the pixel: the values keep the look of their placeholders.
                const QByteArray image = test::pdfPageImage(alone[record], own);
                ASSERT_FALSE(image.isEmpty());
                EXPECT_TRUE(test::pdfPageImage(joined, page) == image);
            }
        }
    }
}

TEST_F(BatchDrawingTest, NamesWhatKeepsCopiesOfATemplateFromBeingDrawnTogether)
{
    const QString body = QStringLiteral("<text:p text:style-name=\"First\">证书 |1|</text:p>");
    const QString plainHeader = header(QStringLiteral("页眉"));
    struct Case {
        const char* name;
        QString fodt;
        QString obstacle;  // empty for none
    };
    const Case cases[] = {
        {"a placeholder in the first page's header", twoStyleDocument(body, header(QStringLiteral("页眉 |1|")), plainHeader),
         QStringLiteral("模板的页眉或页脚里有占位符")},
        {"a placeholder in a footer",
         twoStyleDocument(body, plainHeader, QStringLiteral("<style:footer><text:p>页脚 ｜1｜</text:p></style:footer>")),
         QStringLiteral("模板的页眉或页脚里有占位符")},
        {"a footnote",
         twoStyleDocument(QStringLiteral("<text:p>证书 |1|<text:note text:note-class=\"footnote\"><text:note-citation>1"
                                         "</text:note-citation><text:note-body><text:p>注</text:p></text:note-body>"
                                         "</text:note></text:p>"),
                          plainHeader, plainHeader),
         QStringLiteral("模板里有脚注或尾注")},
        {"a count of all pages",
         twoStyleDocument(QStringLiteral("<text:p>证书 |1| 共<text:page-count>1</text:page-count>页</text:p>"), plainHeader,
                          plainHeader),
         QStringLiteral("模板里有总页数")},
        {"a placeholder in a text box",
         twoStyleDocument(QStringLiteral("<text:p>证书 锚%1</text:p>").arg(textBox(QStringLiteral("文本框 |1|"))), plainHeader,
                          plainHeader),
         QStringLiteral("模板的文本框里有占位符")},
        {"a shape anchored to the page",
         twoStyleDocument(QStringLiteral("<draw:custom-shape text:anchor-type=\"page\" text:anchor-page-number=\"1\" "
                                         "svg:x=\"2cm\" svg:y=\"2cm\" svg:width=\"3cm\" svg:height=\"3cm\">"
                                         "<draw:enhanced-geometry draw:type=\"rectangle\"/></draw:custom-shape>"
                                         "<text:p>证书 |1|</text:p>"),
                          plainHeader, plainHeader),
         QStringLiteral("模板里有固定在页面上的图形")},
    };
    auto engine = makeEngine();
    ASSERT_TRUE(succeeded(engine->connect()));
    const QStringList findTexts = test::spellings(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = run.folder() + QStringLiteral("/障碍.fodt");
        test::writeText(path, c.fodt);
        EXPECT_EQ(reported(engine->batchObstacle(path, findTexts)), c.obstacle);
    }
    EXPECT_FALSE(engine->batchObstacle(run.folder() + QStringLiteral("/无此模板.doc"), findTexts));

    // A Word 97 template joins as it loads. A Word 2007 one whose run
    // defaults only its styles hold does not: taken into a document, its
    // text gets the office's defaults (11 pt Calibri, where loaded it has
    // 12 pt), and would be drawn otherwise than alone.
    EXPECT_EQ(reported(engine->batchObstacle(twoPageTemplate(QStringLiteral("doc")), findTexts)), QString());
    const QString wordDocx = run.folder() + QStringLiteral("/默认字号.docx");
    test::writeWordDocx(wordDocx, QStringLiteral("<w:p><w:r><w:t>证书 |1| Certificate</w:t></w:r></w:p>"),
                        QStringLiteral("<w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/>"));
    EXPECT_EQ(reported(engine->batchObstacle(wordDocx, findTexts)), QStringLiteral("模板并入一个文档后第 1 段的格式不同"));
}

}  // namespace
