// A record's job: made on the GUI thread from set.ini and the record, then
// run by the office side in one call.

#include "core/printing/merge/RecordJobs.h"
#include "core/printing/merge/RecordProducer.h"
#include "core/printing/outputs/FolderDelivery.h"
#include "core/printing/outputs/PreviewDelivery.h"
#include "core/printing/outputs/PrinterDelivery.h"
#include "core/settings/SettingsFile.h"
#include "core/word/WordSession.h"
#include "fakes/FakeDocumentEngine.h"
#include "support/PagePng.h"
#include "support/TempProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <gtest/gtest.h>

using namespace vorvel;
using namespace vorvel::test;

namespace {

// Gives "v1" … "vN", so each filled text shows which column's value landed where; a count of 0
// gives an empty list.
QStringList numberedValues(int count)
{
    QStringList values;
    for (int i = 1; i <= count; ++i)
        values.append(QStringLiteral("v%1").arg(i));
    return values;
}

// Members are built in declaration order: settings reads the temp folder, session wraps the fake
// engine, jobs builds jobs from settings alone, and producer runs them through session.
struct MergerTest : ::testing::Test {
    TempProgramFolder folder;
    SettingsFile settings{folder.path()};
    FakeDocumentEngine engine;
    WordSession session{engine};
    // Default template path; writeTemplate writes exactly this file, and the format test reassigns
    // it for other extensions.
    QString templatePath = folder.file(QStringLiteral("模板.doc"));
    RecordJobs jobs{settings};
    RecordProducer producer{session};

    // The job made and run, as a run does it.
    Result<platform::Produced> merge(const OutputPolicy& mode, const QString& name, const QStringList& values, bool photo = false)
    {
        // A job that cannot be made fails here, before the producer or the office is reached, and
        // its error is passed on unchanged.
        const Result<platform::RecordJob> job = jobs.forRecord(mode, templatePath, name, values, photo);
        if (!job)
            return failed(job.error());
        return producer.produce(*job);
    }
    Result<platform::Produced> drawSaved(const QString& copyPath)
    {
        // Builds a job that redraws an existing copy instead of filling the template; it fails at
        // this step when the copy file is missing.
        const Result<platform::RecordJob> job = jobs.forSavedCopy(copyPath);
        if (!job)
            return failed(job.error());
        return producer.produce(*job);
    }

    ~MergerTest() override
    {
        // Print drawings are exported into the system temporary folder, outside TempProgramFolder,
        // so each one the fake engine recorded is removed here.
        for (const auto& pdf : engine.exported)
            QFile::remove(pdf.pdfPath);
    }

    void writeTemplate(const QString& text) { folder.writeBytes(QStringLiteral("模板.doc"), text.toUtf8()); }
    QString copyText(const QString& name) const
    {
        // Copies land under 打印记录 in the program folder unless the settings name another folder,
        // with .doc for a .doc template.
        return QString::fromUtf8(folder.readBytes(QStringLiteral("打印记录/") + name + QStringLiteral(".doc")));
    }
    void setPhoto(const char16_t* key, const QString& value)
    {
        // Writes a key in the 照片设置 section; the tests use 命名规则, a 1-based column number whose
        // value names the photo, so "2" picks the record's second value.
        settings.write(QStringLiteral("照片设置"), QString::fromUtf16(key), value);
    }
};

}  // namespace

TEST_F(MergerTest, EveryPlaceholderSpellingIsFilledAndOthersStayAsTyped)
{
    // A placeholder uses the same bar on both sides, ASCII | or fullwidth ｜, around ASCII or
    // fullwidth digits; unmatched bars or digits of both widths stay as typed. Matching is by
    // whole token, so |1| is not hit inside |10|. Column 1's value "|3|" is itself filled
    // afterwards by column 3.
    const struct {
        const char* name;
        QString templateText;
        QStringList values;
        QString expected;
    } cases[] = {
        {"four spellings of column 2", QStringLiteral("|2| ｜2｜ |２| ｜２｜"), numberedValues(2), QStringLiteral("v2 v2 v2 v2")},
        {"mixed bars and digits are no placeholder", QStringLiteral("｜2| |2｜ |２｜ ｜2２｜"), numberedValues(2),
         QStringLiteral("｜2| |2｜ |２｜ ｜2２｜")},
        {"|1| is not found inside |10| or |11|", QStringLiteral("|1|,|10|,|11|,|12|"), numberedValues(12),
         QStringLiteral("v1,v10,v11,v12")},
        {"placeholder beyond the columns stays", QStringLiteral("|8| |9|"), numberedValues(8), QStringLiteral("v8 |9|")},
        {"a value holding a later placeholder is filled too",
         QStringLiteral("<|1|>"),
         {QStringLiteral("|3|"), QStringLiteral("b"), QStringLiteral("三")},
         QStringLiteral("<三>")},
        {"an empty value removes its placeholder", QStringLiteral("[|1|]"), {QString()}, QStringLiteral("[]")},
    };
    for (const auto& c : cases) {
        writeTemplate(c.templateText);
        // Every case uses the same record name, so each case overwrites the one copy that copyText
        // reads.
        const Result<platform::Produced> result = merge(PrinterDelivery::kPolicy, QStringLiteral("张三"), c.values);
        EXPECT_TRUE(result) << c.name << ": " << result.error().fullText().toStdString();
        EXPECT_EQ(copyText(QStringLiteral("张三")), c.expected) << c.name;
    }
}

// Print mode: one PDF is exported from the filled copy to drawingPath, no page is rendered, no
// document stays open, and the template keeps its placeholders.
TEST_F(MergerTest, PrintModeSavesDrawsOnePdfAndCloses)
{
    writeTemplate(QStringLiteral("奖给 |2|"));
    const Result<platform::Produced> result =
        merge(PrinterDelivery::kPolicy, QStringLiteral("李四"), {QStringLiteral("一班"), QStringLiteral("李四")});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->copyPath, folder.file(QStringLiteral("打印记录/李四.doc")));
    ASSERT_EQ(engine.exported.size(), 1);
    EXPECT_EQ(engine.exported.front().text, QStringLiteral("奖给 李四"));
    EXPECT_EQ(engine.exported.front().pdfPath, result->drawingPath);
    EXPECT_TRUE(QFile::exists(result->drawingPath)) << "the caller sends and removes it";
    // The drawing is left to the caller, so the test removes it itself.
    QFile::remove(result->drawingPath);
    EXPECT_TRUE(engine.openDocuments().isEmpty());
    EXPECT_TRUE(engine.renderedPages.isEmpty());
    EXPECT_EQ(QString::fromUtf8(folder.readBytes(QStringLiteral("模板.doc"))), QStringLiteral("奖给 |2|"))
        << "the template is only copied";
}

TEST_F(MergerTest, DrawingsGoToFreshFilesOfOurOwnNeverToANamePlantedInTheTemporaryFolder)
{
    // Another account plants links at the names a program would guess
    // from its process id, pointing at a file of the owner's.
    folder.writeBytes(QStringLiteral("victim.txt"), "mine");
    // The planted names are one preview PNG and print PDFs numbered 1 to 4, each a link to the
    // folder's own file.
    const qint64 pid = QCoreApplication::applicationPid();
    QStringList planted{QDir::temp().filePath(QStringLiteral("vorvel-preview-%1.png").arg(pid))};
    for (int n = 1; n <= 4; ++n)
        planted.append(QDir::temp().filePath(QStringLiteral("vorvel-print-%1-%2.pdf").arg(pid).arg(n)));
    for (const QString& link : planted)
        QFile::link(folder.file(QStringLiteral("victim.txt")), link);
    writeTemplate(QStringLiteral("|2|"));
    const QStringList values{QStringLiteral("一班"), QStringLiteral("李四")};
    const Result<platform::Produced> printed = merge(PrinterDelivery::kPolicy, QStringLiteral("李四"), values);
    const Result<platform::Produced> drawn = drawSaved(folder.file(QStringLiteral("打印记录/李四.doc")));
    const Result<platform::Produced> previewed = merge(PreviewDelivery::kPolicy, QStringLiteral("李四"), values);
    // The links are removed before any ASSERT can end the test, so none is left behind in the
    // shared temporary folder.
    for (const QString& link : planted)
        QFile::remove(link);
    ASSERT_TRUE(printed && drawn && previewed);
    // The linked-to file still holds "mine", so no drawing was written through a link.
    EXPECT_EQ(folder.readBytes(QStringLiteral("victim.txt")), "mine");
    for (const QString& file : {printed->drawingPath, drawn->drawingPath, previewed->drawingPath}) {
        const QFileInfo info(file);
        // Each drawing is a fresh file directly in the temporary folder, neither a link nor one of
        // the planted names.
        EXPECT_EQ(info.absolutePath(), QDir::temp().absolutePath());
        EXPECT_FALSE(info.isSymLink()) << file.toStdString();
        // In Qt's permission flags 0x0070 are the group bits and 0x0007 the other bits, so the
        // masked value is zero only for owner-only access.
        EXPECT_EQ(info.permissions() & 0x0077, 0) << "no group or other access: " << file.toStdString();
        EXPECT_FALSE(planted.contains(file));
    }
    // Only the preview drawing is removed here; the print drawing is in engine.exported, which the
    // destructor clears.
    QFile::remove(previewed->drawingPath);
}

// Preview mode exports no PDF: the copy stays open and its page is rendered to drawingPath;
// closeKept closes it, and a second call finds nothing, so closeDocument is counted once.
TEST_F(MergerTest, PreviewModeLeavesTheCopyOpenUntilTheNextPreview)
{
    writeTemplate(QStringLiteral("|1|"));
    const Result<platform::Produced> result = merge(PreviewDelivery::kPolicy, QStringLiteral("王五"), {QStringLiteral("x")});
    ASSERT_TRUE(result);
    EXPECT_TRUE(engine.exported.isEmpty());
    ASSERT_EQ(engine.openDocuments().size(), 1);
    EXPECT_EQ(engine.openDocuments().front().path, result->copyPath);
    EXPECT_EQ(engine.renderedPages, QStringList{result->drawingPath});

    producer.closeKept();
    EXPECT_TRUE(engine.openDocuments().isEmpty());
    producer.closeKept();
    EXPECT_EQ(engine.operations().count(QStringLiteral("closeDocument")), 1) << "closed once";
}

// The folder comes from 历史文档 in 打印记录: an absolute path without a trailing separator works, a
// missing last folder is created, and a backslash path is read relative to the program folder;
// with 无/此/处 missing the merge fails with a reason and 无 is not made.
TEST_F(MergerTest, RecordFolderRules)
{
    writeTemplate(QStringLiteral("|1|"));
    // No trailing separator: one is added; a missing folder is created.
    settings.write(QStringLiteral("打印记录"), QStringLiteral("历史文档"), folder.file(QStringLiteral("证书")));
    EXPECT_TRUE(merge(PrinterDelivery::kPolicy, QStringLiteral("a"), {QStringLiteral("1")}));
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("证书/a.doc"))));

    // A path the Windows program stored with backslashes, relative here.
    settings.write(QStringLiteral("打印记录"), QStringLiteral("历史文档"), QStringLiteral("证书\\"));
    EXPECT_TRUE(merge(PrinterDelivery::kPolicy, QStringLiteral("b"), {QStringLiteral("1")}));
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("证书/b.doc"))));

    // Only one level is created: a missing parent is a told failure.
    settings.write(QStringLiteral("打印记录"), QStringLiteral("历史文档"), folder.file(QStringLiteral("无/此/处/")));
    const Result<platform::Produced> deep = merge(PrinterDelivery::kPolicy, QStringLiteral("c"), {QStringLiteral("1")});
    ASSERT_FALSE(deep);
    EXPECT_FALSE(deep.error().reason.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("无"))));
}

// A name of "../../逃出" still yields a copy whose directory is the record folder itself, and
// nothing is written one level up.
TEST_F(MergerTest, NameFromACellNeverLeavesTheRecordFolder)
{
    writeTemplate(QStringLiteral("|1|"));
    const Result<platform::Produced> result =
        merge(PrinterDelivery::kPolicy, QStringLiteral("../../逃出"), {QStringLiteral("1")});
    ASSERT_TRUE(result);
    EXPECT_EQ(QFileInfo(result->copyPath).absolutePath(), QFileInfo(folder.file(QStringLiteral("打印记录"))).absoluteFilePath());
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("../逃出.doc"))));
}

// The record folder exists after the failure, so it is made before the template is checked; the
// reason names the template and the engine saw no call.
TEST_F(MergerTest, MissingTemplateFailsBeforeAnyOfficeCallButMakesTheFolder)
{
    const Result<platform::Produced> result = merge(PrinterDelivery::kPolicy, QStringLiteral("a"), {QStringLiteral("1")});
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().reason.contains(QStringLiteral("模板")));
    EXPECT_TRUE(engine.calls.isEmpty());
    EXPECT_TRUE(QFileInfo(folder.file(QStringLiteral("打印记录"))).isDir());
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("打印记录/a.doc"))));
}

// A failed connect is reported as the office being down; a failure at any later step is a plain
// failure with a reason, and leaves no document open and no PDF exported.
TEST_F(MergerTest, OfficeFailuresAreReportedAndLeaveNothingOpen)
{
    writeTemplate(QStringLiteral("|1|"));
    engine.failCall(QStringLiteral("connect"));
    const Result<platform::Produced> down = merge(PrinterDelivery::kPolicy, QStringLiteral("a"), {QStringLiteral("1")});
    ASSERT_FALSE(down);
    EXPECT_TRUE(down.error().officeDown());

    const char* const steps[] = {"openDocument", "replaceText", "saveActiveDocument", "exportPdf"};
    for (const char* step : steps) {
        SCOPED_TRACE(step);
        engine.failCall(QString::fromLatin1(step));
        const Result<platform::Produced> failedStep = merge(PrinterDelivery::kPolicy, QStringLiteral("a"), {QStringLiteral("1")});
        ASSERT_FALSE(failedStep);
        EXPECT_FALSE(failedStep.error().officeDown());
        EXPECT_FALSE(failedStep.error().reason.isEmpty());
        EXPECT_TRUE(engine.openDocuments().isEmpty());
        EXPECT_TRUE(engine.exported.isEmpty());
    }

    // The office dies during the export; that record fails, and the next merge succeeds only if a
    // working office is reached again.
    engine.dieDuring(QStringLiteral("exportPdf"));
    EXPECT_FALSE(merge(PrinterDelivery::kPolicy, QStringLiteral("a"), {QStringLiteral("1")}));
    // The next record finds a fresh office.
    EXPECT_TRUE(merge(PrinterDelivery::kPolicy, QStringLiteral("b"), {QStringLiteral("2")}));
}

// With a photo asked, the second value names 照片/<value>.jpg, placed with type 0 at left 100, top
// 0, 200 by 150; this test writes no position keys, so those numbers are what the folder's
// settings give.
TEST_F(MergerTest, PhotoIsPlacedByTheSettingsOnlyWhenItsFileExists)
{
    writeTemplate(QStringLiteral("|2|"));
    folder.writeBytes(QStringLiteral("照片/张三.jpg"), test::whitePagePng(8));
    setPhoto(u"命名规则", QStringLiteral("2"));
    const QStringList record = {QStringLiteral("一班"), QStringLiteral("张三")};

    ASSERT_TRUE(merge(PreviewDelivery::kPolicy, QStringLiteral("张三"), record, true));
    ASSERT_EQ(engine.shapes.size(), 1);
    const platform::PictureShape& shape = engine.shapes.front().shape;
    EXPECT_EQ(shape.picturePath, folder.file(QStringLiteral("照片/张三.jpg")));
    EXPECT_EQ(shape.typeCode, 0);
    EXPECT_EQ(shape.left, 100);
    EXPECT_EQ(shape.top, 0);
    EXPECT_EQ(shape.width, 200);
    EXPECT_EQ(shape.height, 150);

    const struct {
        const char* name;
        QString namingRule;
        QStringList values;
    } noPhoto[] = {
        {"photo file missing", QStringLiteral("2"), {QStringLiteral("一班"), QStringLiteral("李四")}},
        {"naming column 0", QString(), record},
        {"naming column beyond the record", QStringLiteral("3"), record},
        {"photo name holding a separator", QStringLiteral("2"), {QStringLiteral("一班"), QStringLiteral("../照片/张三")}},
    };
    // Each case still merges: a missing photo, an empty rule read as column 0, a column past the
    // record's two values, or a value holding a path separator only skip the photo.
    for (const auto& c : noPhoto) {
        engine.shapes.clear();
        setPhoto(u"命名规则", c.namingRule);
        EXPECT_TRUE(merge(PreviewDelivery::kPolicy, QStringLiteral("x"), c.values, true)) << c.name;
        EXPECT_TRUE(engine.shapes.isEmpty()) << c.name;
    }

    engine.shapes.clear();
    setPhoto(u"命名规则", QStringLiteral("2"));
    // The photo file exists and the rule matches, but photo is false, so nothing is placed.
    EXPECT_TRUE(merge(PrinterDelivery::kPolicy, QStringLiteral("x"), record, false));
    EXPECT_TRUE(engine.shapes.isEmpty()) << "no photo unless asked";
}

// The copy's extension follows the template's: docx, odt and doc keep theirs, case is lowered,
// dotx and ott give docx and odt, and rtf or no extension give doc.
TEST_F(MergerTest, ACopyKeepsItsTemplatesFormat)
{
    const struct {
        const char16_t* templateName;
        const char16_t* copyName;
    } cases[] = {
        {u"模板.docx", u"张三.docx"}, {u"模板.odt", u"张三.odt"}, {u"模板.doc", u"张三.doc"}, {u"模板.DOCX", u"张三.docx"},
        {u"模板.dotx", u"张三.docx"}, {u"模板.ott", u"张三.odt"}, {u"模板.rtf", u"张三.doc"}, {u"模板", u"张三.doc"},
    };
    for (const auto& c : cases) {
        templatePath = folder.file(QString::fromUtf16(c.templateName));
        folder.writeBytes(QString::fromUtf16(c.templateName), QByteArrayLiteral("|2|"));
        const Result<platform::Produced> result =
            merge(PrinterDelivery::kPolicy, QStringLiteral("张三"), {QString(), QStringLiteral("张三")});
        ASSERT_TRUE(result) << result.error().fullText().toStdString();
        EXPECT_EQ(result->copyPath, folder.file(QStringLiteral("打印记录/") + QString::fromUtf16(c.copyName)));
        // readBytes takes a path inside the program folder, so the copy path is made relative to
        // it first.
        EXPECT_EQ(QString::fromUtf8(folder.readBytes(QDir(folder.path()).relativeFilePath(result->copyPath))),
                  QStringLiteral("张三"));
    }
}

// Everything is fixed when the job is made: 8 replacements are four spellings for each of two
// columns, the photo is resolved, print draws a PDF and closes the copy, and the drawing file
// already exists while engine.calls stays empty.
TEST_F(MergerTest, AJobIsDecidedWholeBeforeTheOfficeIsAsked)
{
    writeTemplate(QStringLiteral("|2|"));
    folder.writeBytes(QStringLiteral("照片/张三.jpg"), test::whitePagePng(8));
    setPhoto(u"命名规则", QStringLiteral("2"));
    const QStringList record{QStringLiteral("一班"), QStringLiteral("张三")};

    const Result<platform::RecordJob> print =
        jobs.forRecord(PrinterDelivery::kPolicy, templatePath, QStringLiteral("张三"), record, true);
    ASSERT_TRUE(print);
    EXPECT_EQ(print->templatePath, templatePath);
    EXPECT_EQ(print->copyPath, folder.file(QStringLiteral("打印记录/张三.doc")));
    EXPECT_EQ(print->replacements.size(), 8) << "four spellings for each of two columns";
    ASSERT_TRUE(print->photo);
    EXPECT_EQ(print->photo->picturePath, folder.file(QStringLiteral("照片/张三.jpg")));
    EXPECT_EQ(print->drawing, platform::Drawing::Pdf);
    EXPECT_FALSE(print->keepOpen);
    EXPECT_TRUE(QFileInfo(print->drawingPath).isFile()) << "made, private, before the office writes it";
    EXPECT_TRUE(engine.calls.isEmpty()) << "making a job asks nothing of the office";
    QFile::remove(print->drawingPath);

    // A preview keeps its copy open and draws a picture.
    const Result<platform::RecordJob> first =
        jobs.forRecord(PreviewDelivery::kPolicy, templatePath, QStringLiteral("张三"), record, false);
    ASSERT_TRUE(first);
    // For a preview the drawing is a picture of the first page with a positive width, and the copy
    // is kept open.
    EXPECT_EQ(first->drawing, platform::Drawing::FirstPagePicture);
    EXPECT_GT(first->pictureWidth, 0);
    EXPECT_TRUE(first->keepOpen);
    EXPECT_FALSE(first->photo) << "no photo unless asked";
    QFile::remove(first->drawingPath);

    // A saved-copy job for a copy that does not exist fails when made, with this fixed reason.
    const Result<platform::RecordJob> gone = jobs.forSavedCopy(folder.file(QStringLiteral("打印记录/没有.doc")));
    ASSERT_FALSE(gone);
    EXPECT_EQ(gone.error().reason, QStringLiteral("证书文件不存在"));
}

// Failing exportPdf fails this folder-policy job, and the drawing file made with the job is gone
// afterwards.
TEST_F(MergerTest, AFailedJobLeavesNoDrawingBehind)
{
    writeTemplate(QStringLiteral("|1|"));
    engine.failCall(QStringLiteral("exportPdf"));
    const Result<platform::RecordJob> job =
        jobs.forRecord(FolderDelivery::kPolicy, templatePath, QStringLiteral("a"), {QStringLiteral("1")}, false);
    ASSERT_TRUE(job);
    EXPECT_FALSE(producer.produce(*job));
    EXPECT_FALSE(QFileInfo::exists(job->drawingPath));
}
