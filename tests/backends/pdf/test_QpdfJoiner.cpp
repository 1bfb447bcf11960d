/*
 * These tests check QpdfJoiner::join, which copies every page of every input, in the order given,
 * into one output PDF. The fixture writes small PDFs whose page texts are read back with
 * pdfPageText. A failing join must leave any existing output as it was and leave no ".part" file
 * beside it. The tests also cover an open-file limit far below the number of inputs, links planted
 * at the partial-file name, and a full disk, where the reason must say what happened and where.
 */
#include "backends/pdf/QpdfJoiner.h"
#include "support/PdfPages.h"
#include "support/SmallDisk.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace vorvel;
using namespace vorvel::test;

namespace {

struct JoinerTest : ::testing::Test {
    TempProgramFolder folder;
    platform::QpdfJoiner joiner;

    // Writes a PDF with one page per text in pages and returns its full path.
    QString write(const QString& name, const QStringList& pages)
    {
        folder.writeBytes(name, pdfOfPages(pages));
        return folder.file(name);
    }
};

}  // namespace

TEST_F(JoinerTest, EveryPageOfEveryFileInTheOrderGiven)
{
    // The names are not in alphabetical order, so the joined pages follow the order of the list
    // and not sorted names.
    const QStringList inputs = {write(QStringLiteral("证书1.pdf"), {QStringLiteral("R1")}),
                                write(QStringLiteral("b.pdf"), {QStringLiteral("R2a"), QStringLiteral("R2b")}),
                                write(QStringLiteral("a.pdf"), {QStringLiteral("R3")})};
    const QString joined = folder.file(QStringLiteral("全部.pdf"));
    const Result<> done = joiner.join(inputs, joined);
    ASSERT_TRUE(done) << done.error().reason.toStdString();
    ASSERT_EQ(pdfPageCount(joined), 4);
    EXPECT_EQ(pdfPageText(joined, 1).trimmed(), QStringLiteral("R1"));
    EXPECT_EQ(pdfPageText(joined, 2).trimmed(), QStringLiteral("R2a"));
    EXPECT_EQ(pdfPageText(joined, 3).trimmed(), QStringLiteral("R2b"));
    EXPECT_EQ(pdfPageText(joined, 4).trimmed(), QStringLiteral("R3"));
    // A successful join leaves no partial file behind.
    EXPECT_FALSE(QFile::exists(joined + QStringLiteral(".part")));
}

TEST_F(JoinerTest, AnInputThatIsNoPdfLeavesTheOldOutputAsItWas)
{
    const QString joined = folder.file(QStringLiteral("全部.pdf"));
    // The output already exists, so the test can show that a failed join leaves it unchanged.
    folder.writeBytes(QStringLiteral("全部.pdf"), "the old one");
    folder.writeBytes(QStringLiteral("bad.pdf"), "not a PDF at all");
    const QStringList inputs = {write(QStringLiteral("a.pdf"), {QStringLiteral("R1")}), folder.file(QStringLiteral("bad.pdf"))};
    const Result<> done = joiner.join(inputs, joined);
    ASSERT_FALSE(done);
    // The reason names the input that is not a PDF.
    EXPECT_TRUE(done.error().reason.contains(QStringLiteral("bad.pdf"))) << done.error().reason.toStdString();
    EXPECT_EQ(folder.readBytes(QStringLiteral("全部.pdf")), "the old one");
    EXPECT_FALSE(QFile::exists(joined + QStringLiteral(".part")));

    // An empty input list fails, and so does an output inside a folder that does not exist.
    EXPECT_FALSE(joiner.join({}, joined));
    EXPECT_FALSE(joiner.join({inputs.front()}, folder.file(QStringLiteral("无此文件夹/全部.pdf"))));
}

TEST_F(JoinerTest, ManyMoreFilesThanTheProcessMayHaveOpen)
{
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
    // Uses 300 inputs against an open-file limit of 64, so the join cannot keep every input open
    // at once.
    QStringList inputs;
    for (int i = 1; i <= 300; ++i)
        inputs.append(write(QStringLiteral("p%1.pdf").arg(i), {QStringLiteral("R%1").arg(i)}));
    rlimit few = before;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft limit back afterwards.
    few.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &few), 0);
    const Result<> joined = joiner.join(inputs, folder.file(QStringLiteral("all.pdf")));
    ::setrlimit(RLIMIT_NOFILE, &before);
    // The limit was restored before the first ASSERT, which can return early, so later tests run
    // with the old limit.
    ASSERT_TRUE(joined) << joined.error().reason.toStdString();
    EXPECT_EQ(pdfPageCount(folder.file(QStringLiteral("all.pdf"))), 300);
    EXPECT_EQ(pdfPageText(folder.file(QStringLiteral("all.pdf")), 300).trimmed(), QStringLiteral("R300"));
}

TEST_F(JoinerTest, ALinkPlantedAtAPartNameIsNeverFollowed)
{
    // Someone with write access to the folder planted links where a writer
    // that names its partial file after the output would write.
    folder.writeBytes(QStringLiteral("victim.txt"), "mine");
    const QString joined = folder.file(QStringLiteral("全部.pdf"));
    // Links to victim.txt are placed at the output's name with ".part" added.
    for (const QString& part : {joined + QStringLiteral(".part"), folder.file(QStringLiteral("全部.pdf.part"))})
        QFile::link(folder.file(QStringLiteral("victim.txt")), part);
    const Result<> done = joiner.join({write(QStringLiteral("a.pdf"), {QStringLiteral("R1")})}, joined);
    ASSERT_TRUE(done) << done.error().reason.toStdString();
    // victim.txt is unchanged, so the join did not write through the link.
    EXPECT_EQ(folder.readBytes(QStringLiteral("victim.txt")), "mine");
    EXPECT_EQ(pdfPageCount(joined), 1);
    EXPECT_FALSE(QFileInfo(joined).isSymLink());
    // In Qt's permission flags, 0x0077 covers the group and other bits. A result of 0 leaves only
    // the owner's bits.
    EXPECT_EQ(QFileInfo(joined).permissions() & 0x0077, 0) << "a new file is for this account only";
}

TEST_F(JoinerTest, AFullDiskIsToldInPlainWordsAndLeavesTheOldOutputAndNothingElse)
{
    // Uses a 64 KiB disk. The test is skipped when the disk cannot be mounted.
    const SmallDisk disk(64 * 1024);
    if (!disk.isMounted())
        GTEST_SKIP() << "mounting a small disk needs root";
    QStringList pages;
    // 200 pages make an output that cannot fit in the space left once the disk is filled.
    for (int i = 0; i < 200; ++i)
        pages.append(QStringLiteral("R%1").arg(i));
    const QString input = write(QStringLiteral("a.pdf"), pages);
    const QString joined = disk.file(QStringLiteral("全部.pdf"));
    QFile old(joined);
    // The old output holds 11 bytes, "the old one", and is checked later to show it was kept.
    ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("the old one") == 11);
    old.close();
    // The filler takes the disk's free space, so writing the joined PDF runs out of room.
    disk.fill(QStringLiteral("filler"));

    const Result<> done = joiner.join({input}, joined);
    ASSERT_FALSE(done);
    const QString why = done.error().reason;
    EXPECT_TRUE(why.contains(QStringLiteral("磁盘已满"))) << why.toStdString();
    // Besides the phrase 磁盘已满, the reason must contain the output's full path.
    EXPECT_TRUE(why.contains(joined)) << "where: " << why.toStdString();
    QFile kept(joined);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "the old one");
    // Hidden files are listed too, so a leftover hidden partial file would also fail this check.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("filler"), QStringLiteral("全部.pdf")}));
}
