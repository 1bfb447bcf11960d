#include "core/platform/FileStamp.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using vorvel::platform::FileStamp;

namespace {

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

}  // namespace

// A template saved again with text of the same length is still a change:
// the stamp follows the modification time, to the nanosecond the file
// system keeps, as well as the size.
TEST(FileStamp, TellsAFileRewrittenWithTheSameSizeFromTheOneRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("模板 𠀀.doc"));
    write(path, "first");
    const FileStamp read = FileStamp::of(path);
    EXPECT_EQ(read.size, 5);
    EXPECT_EQ(FileStamp::of(path), read);

    write(path, "other");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::fromMSecsSinceEpoch(read.modifiedNs / 1000000 + 1500, Qt::UTC),
                                 QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(FileStamp::of(path).size, 5);
    EXPECT_NE(FileStamp::of(path), read);
}

TEST(FileStamp, AFileThatIsNotThereHasNoSize)
{
    QTemporaryDir dir;
    EXPECT_EQ(FileStamp::of(dir.filePath(QStringLiteral("gone.doc"))).size, -1);
    EXPECT_EQ(FileStamp::of(QString()).size, -1);
}
