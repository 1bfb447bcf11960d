/*
 * These tests check QpdfSplitter::split(input, counts, outputs). It hands the input's pages out in
 * runs: counts[i] pages, taken in order, go to outputs[i]. An empty output path uses up its pages
 * without writing anything. Inputs that do not add up, and inputs that are missing or not PDFs,
 * are refused with a reason naming the problem, and the outputs stay as they were. An output that
 * cannot be written is named in the reason.
 */
#include "backends/pdf/QpdfSplitter.h"
#include "support/PdfPages.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace vorvel;
using namespace vorvel::test;

namespace {

struct SplitterTest : ::testing::Test {
    TempProgramFolder folder;
    platform::QpdfSplitter splitter;

    QString write(const QString& name, const QStringList& pages)
    {
        folder.writeBytes(name, pdfOfPages(pages));
        return folder.file(name);
    }

    // Returns the trimmed text of each page, from page 1 to the last page.
    QStringList pagesOf(const QString& pdf)
    {
        QStringList texts;
        for (int page = 1; page <= pdfPageCount(pdf); ++page)
            texts.append(pdfPageText(pdf, page).trimmed());
        return texts;
    }
};

}  // namespace

TEST_F(SplitterTest, EachPieceGetsItsPagesInOrderAndIsAWholePdfOfItsOwn)
{
    // Pages of an empty output (S1, P1, P2) are counted but go nowhere.
    const QString input = write(QStringLiteral("批.pdf"), {"R1", "S1", "R2a", "R2b", "R3", "P1", "P2"});
    // The counts {1,1,2,1,2} add up to the 7 pages. R1 goes to 张三, S1 to the first empty path, R2a
    // and R2b to 李四, R3 to 王五, and P1 and P2 to the last empty path.
    const QStringList outputs = {folder.file(QStringLiteral("张三.pdf")), QString(), folder.file(QStringLiteral("李四.pdf")),
                                 folder.file(QStringLiteral("王五.pdf")), QString()};
    // A drawing file is made empty for its job before the piece replaces it.
    folder.writeBytes(QStringLiteral("李四.pdf"), "");

    // The empty 李四.pdf already exists, so the split must replace it rather than add to it.
    const Result<> done = splitter.split(input, {1, 1, 2, 1, 2}, outputs);
    ASSERT_TRUE(done) << done.error().reason.toStdString();
    EXPECT_EQ(pagesOf(outputs.at(0)), QStringList{"R1"});
    EXPECT_EQ(pagesOf(outputs.at(2)), (QStringList{"R2a", "R2b"}));
    EXPECT_EQ(pagesOf(outputs.at(3)), QStringList{"R3"});
    // 王五.pdf was new, so only the owner's permission bits may be set.
    EXPECT_EQ(QFileInfo(outputs.at(3)).permissions() & 0x0077, 0) << "a new file is for this account only";
    // The 4 files are the input, 张三, 李四 and 王五. The empty paths produced no files.
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 4) << "nothing else written";
}

TEST_F(SplitterTest, RefusesWhatDoesNotAddUpAndLeavesTheOutputsAsTheyWere)
{
    const QString input = write(QStringLiteral("批.pdf"), {"R1", "R2", "R3"});
    folder.writeBytes(QStringLiteral("bad.pdf"), "not a PDF at all");
    const QString output = folder.file(QStringLiteral("a.pdf"));
    const QString other = folder.file(QStringLiteral("b.pdf"));
    folder.writeBytes(QStringLiteral("a.pdf"), "old");

    struct Case {
        const char* what;
        QString input;
        QList<int> counts;
        QStringList outputs;
        const char* saying;
    };
    // The first two cases count 2+2=4 and 1+1=2 pages against the 3 pages of the input, so each
    // reason must mention 3.
    const QList<Case> cases = {
        {"fewer pages than counted", input, {2, 2}, {output, other}, "3"},
        {"more pages than counted", input, {1, 1}, {output, other}, "3"},
        {"a piece without pages", input, {3, 0}, {output, other}, "至少一页"},
        {"counts and files differ", input, {3}, {output, other}, "拆分"},
        {"no PDF", folder.file(QStringLiteral("bad.pdf")), {1}, {output}, "bad.pdf"},
        {"no file", folder.file(QStringLiteral("无.pdf")), {1}, {output}, "无.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result<> done = splitter.split(c.input, c.counts, c.outputs);
        ASSERT_FALSE(done);
        EXPECT_TRUE(done.error().reason.contains(QString::fromUtf8(c.saying))) << done.error().reason.toStdString();
        // After each case a.pdf still reads "old" and b.pdf does not exist, so no output is
        // written when the split is refused.
        EXPECT_EQ(folder.readBytes(QStringLiteral("a.pdf")), "old");
        EXPECT_FALSE(QFile::exists(other));
    }
}

TEST_F(SplitterTest, AnOutputThatCannotBeWrittenIsNamed)
{
    const QString input = write(QStringLiteral("批.pdf"), {"R1"});
    // This output sits in a folder that does not exist, and the reason must name that folder.
    const QString output = folder.file(QStringLiteral("无此文件夹/a.pdf"));
    const Result<> done = splitter.split(input, {1}, {output});
    ASSERT_FALSE(done);
    EXPECT_TRUE(done.error().reason.contains(QStringLiteral("无此文件夹"))) << done.error().reason.toStdString();
}
