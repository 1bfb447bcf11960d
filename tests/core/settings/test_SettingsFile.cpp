/*
 * Tests SettingsFile, which reads and writes set.ini in a program folder. read returns the stored
 * value or a default, and write changes one entry and returns false on failure, with lastError and
 * writeFailedMessage describing it. A missing file reads as defaults and is created as ANSI with
 * CR LF on the first write. An existing file keeps its encoding, whether ANSI, UTF-8 with a mark
 * or UTF-16LE, and every byte outside the changed entry.
 */
#include "core/settings/AnsiText.h"
#include "core/settings/SettingsFile.h"
#include "support/FileSizeLimit.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <gtest/gtest.h>

using namespace vorvel;
using vorvel::test::FileSizeLimit;
using vorvel::test::TempProgramFolder;

TEST(SettingsFile, AbsentFileGivesDefaultsAndFirstWriteCreatesIt)
{
    TempProgramFolder folder;
    SettingsFile settings(folder.path());
    EXPECT_EQ(settings.path(), folder.path() + QStringLiteral("/set.ini"));
    // No file exists yet, so the given default comes back unchanged.
    EXPECT_EQ(settings.read(QStringLiteral("照片设置"), QStringLiteral("左边"), QStringLiteral("100")), QStringLiteral("100"));
    // Without a default argument an absent value reads as an empty string.
    EXPECT_EQ(settings.read(QStringLiteral("模板"), QStringLiteral("路径")), QString());

    ASSERT_TRUE(settings.write(QStringLiteral("模板"), QStringLiteral("路径"), QStringLiteral("/home/老师/奖状.doc")));
    // The new file is exactly one section and one entry, ANSI-encoded with CR LF.
    EXPECT_EQ(folder.readBytes(QStringLiteral("set.ini")),
              ansi::encode(QStringLiteral("[模板]\r\n路径=/home/老师/奖状.doc\r\n")));
    // The value just written is read back at once, so write updates what read sees.
    EXPECT_EQ(settings.read(QStringLiteral("模板"), QStringLiteral("路径")), QStringLiteral("/home/老师/奖状.doc"));
}

TEST(SettingsFile, FileOfTheWindowsProgramKeepsEveryOtherByte)
{
    TempProgramFolder folder;
    const QByteArray windowsFile = ansi::encode(
        QStringLiteral("[模板]\r\n路径=D:\\奖状\\三好学生.doc\r\n[模板所用打印机]\r\n"
                       "0123456789ABCDEF0123456789ABCDEF=证书打印机\r\n[记录]\r\n最后数据文件=D:\\历史数据\\1数据.dat\r\n"
                       "最后打铃条目=12\r\n"));
    folder.writeBytes(QStringLiteral("set.ini"), windowsFile);
    SettingsFile settings(folder.path());
    // The key is stored in upper case and asked for in lower case, so ASCII case is ignored in
    // keys.
    EXPECT_EQ(settings.read(QStringLiteral("模板所用打印机"), QStringLiteral("0123456789abcdef0123456789abcdef")),
              QStringLiteral("证书打印机"));

    ASSERT_TRUE(settings.write(QStringLiteral("记录"), QStringLiteral("最后打铃条目"), QStringLiteral("13")));
    QByteArray expected = windowsFile;
    // Only =12 becomes =13; every other byte of the file must match.
    expected.replace("=12\r\n", "=13\r\n");
    EXPECT_EQ(folder.readBytes(QStringLiteral("set.ini")), expected);
}

TEST(SettingsFile, FailedWriteIsReportedAndLeavesTheFileWhole)
{
    TempProgramFolder folder;
    const QByteArray before = ansi::encode(QStringLiteral("[记录]\r\n最后打铃条目=5\r\n"));
    folder.writeBytes(QStringLiteral("set.ini"), before);
    SettingsFile settings(folder.path());
    bool written = true;
    {
        // The write runs while the FileSizeLimit object is alive, and the test expects it to fail.
        FileSizeLimit full(8);
        written = settings.write(QStringLiteral("记录"), QStringLiteral("最后打铃条目"), QStringLiteral("6"));
    }
    EXPECT_FALSE(written);
    EXPECT_FALSE(settings.lastError().isEmpty());
    // The message shown to the user names the file that could not be written.
    EXPECT_TRUE(settings.writeFailedMessage().contains(settings.path()));
    EXPECT_EQ(folder.readBytes(QStringLiteral("set.ini")), before);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("set.ini")})
        << "no temporary file left behind";
}

TEST(SettingsFile, MissingProgramFolderFailsWithoutCrashing)
{
    TempProgramFolder folder;
    // The folder does not exist: the write must fail and the read must fall back to its default.
    SettingsFile settings(folder.path() + QStringLiteral("/不存在"));
    EXPECT_FALSE(settings.write(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")));
    EXPECT_EQ(settings.read(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d")), QStringLiteral("d"));
}

TEST(SettingsFile, ValueWithALineBreakIsRefusedRatherThanSplitIntoEntries)
{
    TempProgramFolder folder;
    SettingsFile settings(folder.path());
    // Written as it stands, this value would start a new [记录] section with 最后打铃条目=99, so the write
    // must return false.
    EXPECT_FALSE(
        settings.write(QStringLiteral("模板"), QStringLiteral("路径"), QStringLiteral("a\r\n[记录]\r\n最后打铃条目=99")));
    // The read stays empty, proving nothing from the value ended up in the file.
    EXPECT_EQ(settings.read(QStringLiteral("记录"), QStringLiteral("最后打铃条目")), QString());
}

TEST(SettingsFile, FileWithAUtf8MarkIsWrittenBackInUtf8)
{
    // set.ini saved by a text editor as UTF-8 with its mark; a path with a
    // character GBK lacks can then be stored as it is.
    TempProgramFolder folder;
    // EF BB BF is the UTF-8 mark; it must still lead the file after the writes.
    const QByteArray mark("\xEF\xBB\xBF");
    folder.writeBytes(QStringLiteral("set.ini"),
                      mark + QStringLiteral("[模板]\r\n路径=D:\\奖状\\旧.doc\r\n[照片设置]\r\n左边=100\r\n").toUtf8());
    SettingsFile settings(folder.path());
    const QString path = QStringLiteral("D:\\奖状\\张𪚥.doc");
    ASSERT_TRUE(settings.write(QStringLiteral("模板"), QStringLiteral("路径"), path));
    ASSERT_TRUE(settings.write(QStringLiteral("照片设置"), QStringLiteral("照片目录"), QStringLiteral("D:\\照片")));
    ASSERT_TRUE(settings.write(QStringLiteral("记录"), QStringLiteral("最后打铃条目"), QStringLiteral("7")));

    // 照片目录 is appended at the end of [照片设置], [记录] is added at the end, and 𪚥 is stored as UTF-8.
    EXPECT_EQ(folder.readBytes(QStringLiteral("set.ini")),
              mark + QStringLiteral("[模板]\r\n路径=D:\\奖状\\张𪚥.doc\r\n[照片设置]\r\n左边=100\r\n照片目录=D:\\照片\r\n"
                                    "[记录]\r\n最后打铃条目=7\r\n")
                         .toUtf8());
    // A fresh SettingsFile reads from disk, so the round trip goes through the file and not memory
    // alone.
    const SettingsFile again(folder.path());
    EXPECT_EQ(again.read(QStringLiteral("模板"), QStringLiteral("路径")), path);
    EXPECT_EQ(again.read(QStringLiteral("照片设置"), QStringLiteral("照片目录")), QStringLiteral("D:\\照片"));
}

TEST(SettingsFile, NotepadUnicodeFileKeepsEverySettingAndStaysUnicode)
{
    // set.ini saved by Notepad as "Unicode": UTF-16LE after FF FE, CR LF.
    TempProgramFolder folder;
    const QString text = QStringLiteral(
        "[模板]\r\n路径=D:\\奖状\\刘䶮.doc\r\n[模板所用打印机]\r\n0123456789abcdef0123456789abcdef=证书打印机\r\n"
        "[记录]\r\n最后数据文件=D:\\历史数据\\1数据.dat\r\n[照片设置]\r\n添加照片=真\r\n照片目录=D:\\照片\r\n");
    // FF FE then UTF-16LE, the form described in the comment above.
    const auto unicode = [](const QString& content) {
        return QByteArray("\xFF\xFE") + QStringEncoder(QStringConverter::Utf16LE).encode(content);
    };
    folder.writeBytes(QStringLiteral("set.ini"), unicode(text));
    SettingsFile settings(folder.path());
    EXPECT_EQ(settings.read(QStringLiteral("模板"), QStringLiteral("路径")), QStringLiteral("D:\\奖状\\刘䶮.doc"));
    EXPECT_EQ(settings.read(QStringLiteral("模板所用打印机"), QStringLiteral("0123456789abcdef0123456789abcdef")),
              QStringLiteral("证书打印机"));
    EXPECT_EQ(settings.read(QStringLiteral("记录"), QStringLiteral("最后数据文件")), QStringLiteral("D:\\历史数据\\1数据.dat"));
    EXPECT_EQ(settings.read(QStringLiteral("照片设置"), QStringLiteral("添加照片")), QStringLiteral("真"));

    ASSERT_TRUE(settings.write(QStringLiteral("记录"), QStringLiteral("最后打铃条目"), QStringLiteral("12")));
    ASSERT_TRUE(settings.write(QStringLiteral("照片设置"), QStringLiteral("照片目录"), QStringLiteral("E:\\照片")));
    QString expected = text;
    // The new entry goes right after the last line of [记录], before [照片设置] starts.
    expected.replace(QStringLiteral("1数据.dat\r\n"), QStringLiteral("1数据.dat\r\n最后打铃条目=12\r\n"));
    expected.replace(QStringLiteral("D:\\照片"), QStringLiteral("E:\\照片"));
    EXPECT_EQ(folder.readBytes(QStringLiteral("set.ini")), unicode(expected));
}
