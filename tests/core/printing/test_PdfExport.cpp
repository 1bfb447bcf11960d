/*
 * Tests PdfExport, which files each record's drawn PDF into an export folder and can join them
 * into one merged PDF, and mergedPdfPath, which names that merged file. The calls go in order:
 * prepare takes the whole run's records, makes the folder and refuses a merged name that a
 * record's PDF would take; deliver moves one drawn PDF under its record's name; finish hands the
 * filed PDFs to the joiner in record order. FakePdfJoiner keeps each list it joins and can be made
 * to fail, and whereText tells where the results went.
 */
#include "core/printing/outputs/PdfExport.h"
#include "fakes/FakePdfJoiner.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace vorvel;
using vorvel::test::FakePdfJoiner;
using vorvel::test::TempProgramFolder;

namespace {

struct PdfExportTest : ::testing::Test {
    TempProgramFolder folder;
    FakePdfJoiner joiner;

    // Paths under the export folder; with no name it is the folder itself, which prepare must
    // make.
    QString out(const QString& name = {}) const { return folder.file(QStringLiteral("导出/") + name); }
    // A certificate as the merge leaves it: a PDF in the temporary folder.
    platform::Produced drawn(const QString& name, const QByteArray& text)
    {
        const QString pdf = folder.file(QStringLiteral("tmp-") + name + QStringLiteral(".pdf"));
        folder.writeBytes(QStringLiteral("tmp-") + name + QStringLiteral(".pdf"), text);
        return {folder.file(QStringLiteral("打印记录/") + name + QStringLiteral(".doc")), pdf};
    }
    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
};

}  // namespace

TEST_F(PdfExportTest, EachCertificateIsFiledUnderItsCopysNameAndTheMergedPdfKeepsRecordOrder)
{
    // Rows 3, 5 and 9, with names holding brackets, a slash and Chinese, so both naming and order
    // are tested.
    const QList<RunRecord> records = {
        {3, QStringLiteral("张伟(3)"), {}}, {5, QStringLiteral("a/b"), {}}, {9, QStringLiteral("丙"), {}}};
    PdfExport pdfs({out(), out(QStringLiteral("全部.pdf"))}, &joiner);
    ASSERT_TRUE(pdfs.prepare(records));
    EXPECT_TRUE(QDir(out()).exists()) << "a missing folder is made";
    // An older PDF of the same name is replaced.
    folder.writeBytes(QStringLiteral("导出/张伟(3).pdf"), "old");
    const platform::Produced first = drawn(QStringLiteral("one"), "P3");
    ASSERT_TRUE(pdfs.deliver(records.at(0), first));
    ASSERT_TRUE(pdfs.deliver(records.at(1), drawn(QStringLiteral("two"), "P5")));
    ASSERT_TRUE(pdfs.deliver(records.at(2), drawn(QStringLiteral("three"), "P9")));
    EXPECT_FALSE(QFile::exists(first.drawingPath)) << "the drawn PDF is moved, not copied";
    EXPECT_EQ(contents(out(QStringLiteral("张伟(3).pdf"))), "P3");
    // "a/b" is filed as "a_b.pdf": the slash becomes an underscore.
    EXPECT_EQ(contents(out(QStringLiteral("a_b.pdf"))), "P5") << "named as its copy is named";
    EXPECT_EQ(contents(out(QStringLiteral("丙.pdf"))), "P9");

    EXPECT_TRUE(pdfs.joins());
    ASSERT_TRUE(pdfs.finish());
    EXPECT_EQ(joiner.joined, (QList<QStringList>{pdfs.files()}));
    EXPECT_EQ(contents(out(QStringLiteral("全部.pdf"))), "P3P5P9");
    EXPECT_TRUE(pdfs.whereText().contains(out()));
    EXPECT_TRUE(pdfs.whereText().contains(out(QStringLiteral("全部.pdf"))));
    // No "*.part" file is left in the folder after filing and joining.
    EXPECT_TRUE(QDir(out()).entryList({QStringLiteral("*.part")}, QDir::Files).isEmpty());
}

TEST_F(PdfExportTest, APdfThatCannotBeFiledFailsItsRecordAndLeavesNoFileBehind)
{
    const RunRecord record{1, QStringLiteral("甲"), {}};
    PdfExport pdfs({out(), {}}, &joiner);
    ASSERT_TRUE(pdfs.prepare({record}));
    // A folder holds the name the PDF would take.
    QDir().mkpath(out(QStringLiteral("甲.pdf")));
    const platform::Produced copy = drawn(QStringLiteral("甲"), "P1");
    const Result<> filed = pdfs.deliver(record, copy);
    ASSERT_FALSE(filed);
    EXPECT_EQ(filed.error().reason, QStringLiteral("无法写入PDF文件"));
    EXPECT_FALSE(QFile::exists(copy.drawingPath));
    EXPECT_FALSE(QFile::exists(out(QStringLiteral("甲.pdf.part"))));
    EXPECT_TRUE(pdfs.files().isEmpty());
    EXPECT_FALSE(pdfs.joins()) << "nothing was asked to be merged";
}

TEST_F(PdfExportTest, AMergedPdfThatWouldReplaceARecordsPdfIsRefusedUpFront)
{
    const QList<RunRecord> records = {{1, QStringLiteral("甲"), {}}, {2, QStringLiteral("全部"), {}}};
    PdfExport pdfs({out(), out(QStringLiteral("全部.pdf"))}, &joiner);
    const Result<> ready = pdfs.prepare(records);
    ASSERT_FALSE(ready);
    // The refusal names the clashing record by its position.
    EXPECT_TRUE(ready.error().reason.contains(QStringLiteral("第2条"))) << ready.error().reason.toStdString();

    // On a USB stick, names that differ only in case are one file.
    PdfExport caseOnly({out(), out(QStringLiteral("ALL.pdf"))}, &joiner);
    // The record "all" clashes with "ALL.pdf", so names are compared without regard to case.
    EXPECT_FALSE(caseOnly.prepare({{4, QStringLiteral("all"), {}}}));

    PdfExport unjoined({out(), out(QStringLiteral("x.pdf"))}, nullptr);
    EXPECT_FALSE(unjoined.prepare(records)) << "a merged PDF needs a joiner";
    PdfExport plain({out(), {}}, nullptr);
    EXPECT_TRUE(plain.prepare(records));
}

TEST_F(PdfExportTest, AFailedJoinIsTheRunsAndKeepsTheRecordsPdfs)
{
    const RunRecord record{1, QStringLiteral("甲"), {}};
    joiner.failWith = QStringLiteral("disk full");
    PdfExport pdfs({out(), out(QStringLiteral("m.pdf"))}, &joiner);
    ASSERT_TRUE(pdfs.prepare({record}));
    ASSERT_TRUE(pdfs.deliver(record, drawn(QStringLiteral("甲"), "P1")));
    const Result<> joined = pdfs.finish();
    ASSERT_FALSE(joined);
    // The joiner's message comes through as the error's detail.
    EXPECT_EQ(joined.error().detail, QStringLiteral("disk full"));
    EXPECT_TRUE(QFile::exists(out(QStringLiteral("甲.pdf"))));
    EXPECT_FALSE(pdfs.whereText().contains(QStringLiteral("合并"))) << "no word of a merged PDF that is not there";
}

TEST(MergedPdfPath, IsNamedAfterTheTemplateAndStepsAsideForARecordOfThatName)
{
    const QString folder = QStringLiteral("/out");
    // The template's base name plus "-合并"; when records take that name and its "2" form, the next
    // free number, 3, is used, and "abc-合并" blocks "ABC-合并" whatever the case, so 2 follows.
    EXPECT_EQ(mergedPdfPath(folder, QStringLiteral("/t/奖状.doc"), {{1, QStringLiteral("甲"), {}}}),
              QStringLiteral("/out/奖状-合并.pdf"));
    EXPECT_EQ(mergedPdfPath(folder, QStringLiteral("/t/奖状.doc"),
                            {{1, QStringLiteral("奖状-合并"), {}}, {2, QStringLiteral("奖状-合并2"), {}}}),
              QStringLiteral("/out/奖状-合并3.pdf"));
    EXPECT_EQ(mergedPdfPath(folder, QStringLiteral("/t/ABC.doc"), {{1, QStringLiteral("abc-合并"), {}}}),
              QStringLiteral("/out/ABC-合并2.pdf"))
        << "names that differ only in case are one file on a USB stick";
}
