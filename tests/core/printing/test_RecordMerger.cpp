/*
 * Tests RecordMerger, which handles a whole record in one mergeRecord call: it copies the template
 * into the record folder, fills the placeholders with the record's values, then either prints the
 * copy and closes it or keeps it open, renders a page and hands the copy to the preview. The
 * template path comes from a callback, the settings from the temp folder, and the office from a
 * session over a fake engine whose calls, printed texts, open documents and shapes the tests
 * check. Each MergeResult carries done, a failure text, officeDown and the copy path.
 */
#include "fakes/FakeDocumentEngine.h"
#include "fakes/FakePreview.h"
#include "core/printing/RecordMerger.h"
#include "core/settings/SettingsFile.h"
#include "support/TempProgramFolder.h"
#include "core/word/WordSession.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace vorvel;
using namespace vorvel::test;

namespace {

// Gives "v1" to "vN" so each filled text shows which column it came from.
QStringList numberedValues(int count)
{
    QStringList values;
    for (int i = 1; i <= count; ++i)
        values.append(QStringLiteral("v%1").arg(i));
    return values;
}

struct MergerTest : ::testing::Test {
    TempProgramFolder folder;
    SettingsFile settings{folder.path()};
    FakeDocumentEngine engine;
    WordSession session{engine};
    FakePreview preview;
    QString templatePath = folder.file(QStringLiteral("模板.doc"));
    // The callback returns the fixture's templatePath each time it is called; the merger is
    // declared last, so settings, session and preview already exist.
    RecordMerger merger{settings, session, [this] { return templatePath; }, preview};

    void writeTemplate(const QString& text) { folder.writeBytes(QStringLiteral("模板.doc"), text.toUtf8()); }
    QString copyText(const QString& name) const
    {
        return QString::fromUtf8(folder.readBytes(QStringLiteral("打印记录/") + name + QStringLiteral(".doc")));
    }
    void setPhoto(const char16_t* key, const QString& value) { settings.write(QStringLiteral("照片设置"), QString::fromUtf16(key), value); }
};

}  // namespace

TEST_F(MergerTest, EveryPlaceholderSpellingIsFilledAndOthersStayAsTyped)
{
    const struct {
        const char* name;
        QString templateText;
        QStringList values;
        QString expected;
    } cases[] = {
        {"four spellings of column 2", QStringLiteral("|2| ｜2｜ |２| ｜２｜"), numberedValues(2), QStringLiteral("v2 v2 v2 v2")},
        {"mixed bars and digits are no placeholder", QStringLiteral("｜2| |2｜ |２｜ ｜2２｜"), numberedValues(2), QStringLiteral("｜2| |2｜ |２｜ ｜2２｜")},
        {"|1| is not found inside |10| or |11|", QStringLiteral("|1|,|10|,|11|,|12|"), numberedValues(12), QStringLiteral("v1,v10,v11,v12")},
        {"placeholder beyond the columns stays", QStringLiteral("|8| |9|"), numberedValues(8), QStringLiteral("v8 |9|")},
        {"a value holding a later placeholder is filled too", QStringLiteral("<|1|>"), {QStringLiteral("|3|"), QStringLiteral("b"), QStringLiteral("三")}, QStringLiteral("<三>")},
        {"an empty value removes its placeholder", QStringLiteral("[|1|]"), {QString()}, QStringLiteral("[]")},
    };
    for (const auto& c : cases) {
        writeTemplate(c.templateText);
        // The first argument true is print mode; false, as in the preview test, keeps the copy
        // open and previews it.
        const MergeResult result = merger.mergeRecord(true, QStringLiteral("张三"), c.values);
        EXPECT_TRUE(result.done) << c.name << ": " << result.failure.toStdString();
        EXPECT_EQ(copyText(QStringLiteral("张三")), c.expected) << c.name;
    }
}

// Print mode: the filled copy is printed once and closed, nothing reaches the preview, and the
// template keeps its placeholders.
TEST_F(MergerTest, PrintModeSavesPrintsOnceAndCloses)
{
    writeTemplate(QStringLiteral("奖给 |2|"));
    const MergeResult result = merger.mergeRecord(true, QStringLiteral("李四"), {QStringLiteral("一班"), QStringLiteral("李四")});
    ASSERT_TRUE(result.done);
    EXPECT_EQ(result.copyPath, folder.file(QStringLiteral("打印记录/李四.doc")));
    ASSERT_EQ(engine.printed.size(), 1);
    EXPECT_EQ(engine.printed.front().text, QStringLiteral("奖给 李四"));
    EXPECT_TRUE(engine.openDocuments().isEmpty());
    EXPECT_TRUE(preview.shown.isEmpty());
    EXPECT_EQ(QString::fromUtf8(folder.readBytes(QStringLiteral("模板.doc"))), QStringLiteral("奖给 |2|")) << "the template is only copied";
}

TEST_F(MergerTest, PreviewModeLeavesTheCopyOpenAndShowsIt)
{
    writeTemplate(QStringLiteral("|1|"));
    // Preview mode prints nothing; the copy stays open, the preview is given the copy's path and
    // one page is rendered.
    const MergeResult result = merger.mergeRecord(false, QStringLiteral("王五"), {QStringLiteral("x")});
    ASSERT_TRUE(result.done);
    EXPECT_TRUE(engine.printed.isEmpty());
    EXPECT_EQ(engine.openDocuments().size(), 1);
    EXPECT_EQ(preview.shown, QStringList{result.copyPath});
    EXPECT_EQ(engine.renderedPages.size(), 1);
}

// An absolute path gets its separator, a backslash path is relative to the program folder, and
// only the last missing level is created, so a deeper missing path fails and makes nothing.
TEST_F(MergerTest, RecordFolderRules)
{
    writeTemplate(QStringLiteral("|1|"));
    // No trailing separator: one is added; a missing folder is created.
    settings.write(QStringLiteral("打印记录"), QStringLiteral("历史文档"), folder.file(QStringLiteral("证书")));
    EXPECT_TRUE(merger.mergeRecord(true, QStringLiteral("a"), {QStringLiteral("1")}).done);
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("证书/a.doc"))));

    // A path the Windows program stored with backslashes, relative here.
    settings.write(QStringLiteral("打印记录"), QStringLiteral("历史文档"), QStringLiteral("证书\\"));
    EXPECT_TRUE(merger.mergeRecord(true, QStringLiteral("b"), {QStringLiteral("1")}).done);
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("证书/b.doc"))));

    // Only one level is created: a missing parent is a told failure.
    settings.write(QStringLiteral("打印记录"), QStringLiteral("历史文档"), folder.file(QStringLiteral("无/此/处/")));
    const MergeResult deep = merger.mergeRecord(true, QStringLiteral("c"), {QStringLiteral("1")});
    EXPECT_FALSE(deep.done);
    EXPECT_FALSE(deep.failure.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("无"))));
}

TEST_F(MergerTest, NameFromACellNeverLeavesTheRecordFolder)
{
    writeTemplate(QStringLiteral("|1|"));
    // The name's ../ parts do not move the copy out of the record folder.
    const MergeResult result = merger.mergeRecord(true, QStringLiteral("../../逃出"), {QStringLiteral("1")});
    ASSERT_TRUE(result.done);
    EXPECT_EQ(QFileInfo(result.copyPath).absolutePath(), QFileInfo(folder.file(QStringLiteral("打印记录"))).absoluteFilePath());
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("../逃出.doc"))));
}

TEST_F(MergerTest, MissingTemplateFailsBeforeAnyOfficeCallButMakesTheFolder)
{
    // The record folder is made even though the missing template fails the merge before any engine
    // call.
    const MergeResult result = merger.mergeRecord(true, QStringLiteral("a"), {QStringLiteral("1")});
    EXPECT_FALSE(result.done);
    EXPECT_TRUE(result.failure.contains(QStringLiteral("模板")));
    EXPECT_TRUE(engine.calls.isEmpty());
    EXPECT_TRUE(QFileInfo(folder.file(QStringLiteral("打印记录"))).isDir());
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("打印记录/a.doc"))));
}

TEST_F(MergerTest, OfficeFailuresAreReportedAndLeaveNothingOpen)
{
    writeTemplate(QStringLiteral("|1|"));
    // A failed connect sets officeDown.
    engine.failCall(QStringLiteral("connect"));
    const MergeResult down = merger.mergeRecord(true, QStringLiteral("a"), {QStringLiteral("1")});
    EXPECT_FALSE(down.done);
    EXPECT_TRUE(down.officeDown);

    // A failed save is not officeDown; it gives a failure text, leaves no document open and prints
    // nothing.
    engine.failCall(QStringLiteral("saveActiveDocument"));
    const MergeResult unsaved = merger.mergeRecord(true, QStringLiteral("a"), {QStringLiteral("1")});
    EXPECT_FALSE(unsaved.done);
    EXPECT_FALSE(unsaved.officeDown);
    EXPECT_FALSE(unsaved.failure.isEmpty());
    EXPECT_TRUE(engine.openDocuments().isEmpty());
    EXPECT_TRUE(engine.printed.isEmpty());

    // The office dies while printing; the next merge must reach a working office again.
    engine.dieDuring(QStringLiteral("printActiveDocument"));
    EXPECT_FALSE(merger.mergeRecord(true, QStringLiteral("a"), {QStringLiteral("1")}).done);
    // The next record finds a fresh office.
    EXPECT_TRUE(merger.mergeRecord(true, QStringLiteral("b"), {QStringLiteral("2")}).done);
}

TEST_F(MergerTest, PhotoIsPlacedByTheSettingsOnlyWhenItsFileExists)
{
    writeTemplate(QStringLiteral("|2|"));
    // The file holds plain bytes rather than an image, and the shape is still placed.
    folder.writeBytes(QStringLiteral("照片/张三.jpg"), "jpeg");
    setPhoto(u"命名规则", QStringLiteral("2"));
    const QStringList record = {QStringLiteral("一班"), QStringLiteral("张三")};

    // Preview with a photo: the second value names the photo file, placed with type 0 at left 100,
    // top 0, 200 by 150, values no line here writes.
    ASSERT_TRUE(merger.mergeRecord(false, QStringLiteral("张三"), record, true).done);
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
    // Missing file, empty rule, column past the record, or a separator in the value: the merge
    // still succeeds with no shape.
    for (const auto& c : noPhoto) {
        engine.shapes.clear();
        setPhoto(u"命名规则", c.namingRule);
        EXPECT_TRUE(merger.mergeRecord(false, QStringLiteral("x"), c.values, true).done) << c.name;
        EXPECT_TRUE(engine.shapes.isEmpty()) << c.name;
    }

    engine.shapes.clear();
    setPhoto(u"命名规则", QStringLiteral("2"));
    // Print mode with photo false places no shape even though the file exists.
    EXPECT_TRUE(merger.mergeRecord(true, QStringLiteral("x"), record, false).done);
    EXPECT_TRUE(engine.shapes.isEmpty()) << "no photo unless asked";
}
