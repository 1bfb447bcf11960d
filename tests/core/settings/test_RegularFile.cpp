/*
 * Tests writeWholeFile: a new content must fully replace the old file, and a failed write must
 * report an error text, keep the old bytes and leave no other file in the folder.
 */
#include "core/settings/RegularFile.h"
#include "support/FileSizeLimit.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace vorvel;
using vorvel::test::FileSizeLimit;
using vorvel::test::TempProgramFolder;

TEST(WriteWholeFile, ReplacesWhatWasThere)
{
    TempProgramFolder folder;
    folder.writeBytes(QStringLiteral("名单.txt"), "old and longer\r\n");
    // Six bytes replace fourteen, so any leftover tail of the old content would show in the
    // comparison.
    const QByteArray bytes("\xd5\xc5\xc8\xfd\r\n", 6);
    const std::expected<void, QString> written = writeWholeFile(folder.file(QStringLiteral("名单.txt")), bytes);
    ASSERT_TRUE(written) << written.error().toStdString();
    EXPECT_EQ(folder.readBytes(QStringLiteral("名单.txt")), bytes);
}

TEST(WriteWholeFile, AWriteThatFailsIsToldAndLeavesTheOldFileAlone)
{
    TempProgramFolder folder;
    folder.writeBytes(QStringLiteral("set.ini"), "[a]\r\nb=1\r\n");
    std::expected<void, QString> written;
    {
        // The 64-byte write happens while the FileSizeLimit object is alive, and the test expects
        // it to fail.
        FileSizeLimit full(8);
        written = writeWholeFile(folder.file(QStringLiteral("set.ini")), QByteArray(64, 'x'));
    }
    ASSERT_FALSE(written);
    EXPECT_FALSE(written.error().isEmpty());
    EXPECT_EQ(folder.readBytes(QStringLiteral("set.ini")), QByteArray("[a]\r\nb=1\r\n"));
    // The folder must hold only set.ini afterwards, so nothing written during the failed attempt
    // remains.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("set.ini")})
        << "no temporary file left behind";

    // A parent folder that does not exist must give a non-empty error, not a crash.
    const std::expected<void, QString> noFolder = writeWholeFile(folder.file(QStringLiteral("不存在/set.ini")), "x");
    ASSERT_FALSE(noFolder);
    EXPECT_FALSE(noFolder.error().isEmpty());
}
