/*
 * These tests check PhotoSettings, which reads and writes the 照片设置 section of set.ini through a
 * SettingsFile in the program folder. load() returns the texts exactly as stored, for a dialog to
 * show. The accessors turn those texts into numbers and switches, with defaults when an entry is
 * missing. save() and setPhotoOnPrints() write back through the same SettingsFile, and the tests
 * read the stored file with ansi::decode.
 */
#include "core/options/PhotoSettings.h"
#include "core/settings/AnsiText.h"
#include "core/settings/SettingsFile.h"
#include "support/TempProgramFolder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace vorvel;
using vorvel::test::TempProgramFolder;

namespace {

struct PhotoSettingsTest : ::testing::Test {
    TempProgramFolder folder;
    // settings is declared before photo, so it is constructed first and can be handed to photo.
    SettingsFile settings{folder.path()};
    PhotoSettings photo{settings};

    // Replaces set.ini with iniText in the same encoding that ansi::decode reads back.
    void store(const QString& iniText) { folder.writeBytes(QStringLiteral("set.ini"), ansi::encode(iniText)); }
};

}  // namespace

TEST_F(PhotoSettingsTest, EmptySettingsGiveEveryDefault)
{
    const PhotoSettings::Texts texts = photo.load();
    EXPECT_FALSE(texts.addPhoto);
    EXPECT_EQ(texts.left, QStringLiteral("100"));
    EXPECT_EQ(texts.top, QStringLiteral("0"));
    EXPECT_EQ(texts.width, QStringLiteral("200"));
    EXPECT_EQ(texts.height, QStringLiteral("150"));
    EXPECT_EQ(texts.shapeIndex, QStringLiteral("0"));
    EXPECT_EQ(texts.namingRule, QString());
    // The default photo folder has no trailing slash, while the record folder has one.
    EXPECT_EQ(texts.photoFolder, folder.path() + QStringLiteral("/照片"));
    EXPECT_EQ(texts.recordFolder, folder.path() + QStringLiteral("/打印记录/"));

    EXPECT_FALSE(photo.addPhoto());
    EXPECT_EQ(photo.photoFolder(), folder.path() + QStringLiteral("/照片"));
    EXPECT_EQ(photo.recordFolder(), folder.path() + QStringLiteral("/打印记录/"));
    EXPECT_EQ(photo.namingColumn(), 0);
    EXPECT_EQ(photo.shapeIndex(), 0);
    const PhotoSettings::Frame frame = photo.frame();
    EXPECT_EQ(frame.shapeCode, 0);
    EXPECT_EQ(frame.left, 100);
    EXPECT_EQ(frame.top, 0);
    EXPECT_EQ(frame.width, 200);
    EXPECT_EQ(frame.height, 150);
}

TEST_F(PhotoSettingsTest, NumbersAreReadFromTheStoredTexts)
{
    // The stored values give these results. 左边=36 gives 36, 顶边=abc gives 0, " 120 " with spaces
    // gives 120, an empty 高度 gives 0 instead of the default 150, and a negative index stays -1.
    store(
        QStringLiteral("[照片设置]\r\n命名规则=2\r\n左边=36\r\n顶边=abc\r\n宽度= 120 \r\n高度=\r\n"
                       "使用的图形代码=104\r\n所选图形索引=-1\r\n"));
    EXPECT_EQ(photo.namingColumn(), 2);
    EXPECT_EQ(photo.shapeIndex(), -1);
    const PhotoSettings::Frame frame = photo.frame();
    EXPECT_EQ(frame.shapeCode, 104);
    EXPECT_EQ(frame.left, 36);
    EXPECT_EQ(frame.top, 0) << "no number reads as 0";
    EXPECT_EQ(frame.width, 120);
    EXPECT_EQ(frame.height, 0) << "a stored empty text is no missing entry";
    EXPECT_EQ(photo.load().top, QStringLiteral("abc")) << "the dialog shows the text as stored";
}

TEST_F(PhotoSettingsTest, OnlyTrueTextSwitchesThePhotoOn)
{
    const struct {
        const char16_t* stored;
        bool on;
    } cases[] = {{u"真", true}, {u"假", false}, {u"", false}, {u"1", false}, {u"真真", false}};
    for (const auto& c : cases) {
        store(QStringLiteral("[照片设置]\r\n添加照片=") + QString::fromUtf16(c.stored) + QStringLiteral("\r\n"));
        EXPECT_EQ(photo.addPhoto(), c.on) << QString::fromUtf16(c.stored).toStdString();
        EXPECT_EQ(photo.load().addPhoto, c.on);
    }
}

TEST_F(PhotoSettingsTest, SaveWritesTheShapeCodeOnlyWhenGiven)
{
    // A stored shape code of 21 is kept by save with std::nullopt and replaced by save with 104.
    store(QStringLiteral("[照片设置]\r\n使用的图形代码=21\r\n"));
    PhotoSettings::Texts texts = photo.load();
    texts.addPhoto = true;
    texts.shapeIndex = QStringLiteral("-1");
    ASSERT_TRUE(photo.save(texts, std::nullopt));
    EXPECT_EQ(photo.frame().shapeCode, 21);
    EXPECT_TRUE(photo.addPhoto());
    // The shape index text is stored as given, including "-1".
    EXPECT_EQ(settings.read(QStringLiteral("照片设置"), QStringLiteral("所选图形索引")), QStringLiteral("-1"));

    ASSERT_TRUE(photo.save(texts, 104));
    EXPECT_EQ(photo.frame().shapeCode, 104);
}

TEST_F(PhotoSettingsTest, SaveIntoAFolderThatIsMissingFails)
{
    // A settings file in a folder that does not exist: save fails and leaves an error text in
    // lastError.
    SettingsFile missing(folder.path() + QStringLiteral("/不存在"));
    PhotoSettings nowhere(missing);
    EXPECT_FALSE(nowhere.save(nowhere.load(), 1));
    EXPECT_FALSE(missing.lastError().isEmpty());
}

TEST_F(PhotoSettingsTest, PhotosOnPrintsNeedBothSwitchesAndAreStoredOnlyWhenChanged)
{
    EXPECT_FALSE(photo.photoOnPrints());
    ASSERT_TRUE(photo.setPhotoOnPrints(false));
    // Setting false when no entry exists writes nothing, not even set.ini.
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("set.ini")))) << "off and missing are the same: nothing written";

    const struct {
        const char16_t* file;
        bool onPrints;
        bool whenPrinting;
    } cases[] = {
        {u"[照片设置]\r\n添加照片=真\r\n打印时也添加照片=真\r\n", true, true},
        {u"[照片设置]\r\n添加照片=假\r\n打印时也添加照片=真\r\n", true, false},
        {u"[照片设置]\r\n添加照片=真\r\n打印时也添加照片=是\r\n", false, false},
        {u"[照片设置]\r\n添加照片=真\r\n", false, false},
    };
    for (const auto& c : cases) {
        store(QString::fromUtf16(c.file));
        EXPECT_EQ(photo.photoOnPrints(), c.onPrints) << QString::fromUtf16(c.file).toStdString();
        EXPECT_EQ(photo.addPhotoWhenPrinting(), c.whenPrinting) << QString::fromUtf16(c.file).toStdString();
    }

    store(QStringLiteral("[照片设置]\r\n添加照片=真\r\n"));
    ASSERT_TRUE(photo.setPhotoOnPrints(true));
    // The new entry is added after the existing one, in the same CRLF form.
    EXPECT_EQ(ansi::decode(folder.readBytes(QStringLiteral("set.ini"))),
              QStringLiteral("[照片设置]\r\n添加照片=真\r\n打印时也添加照片=真\r\n"));
    ASSERT_TRUE(photo.setPhotoOnPrints(false));
    EXPECT_FALSE(photo.photoOnPrints());
}
