// 导出PDF...: the range exported as PDFs, one a record and one merged.
#include "CommandsTest.h"
#include "core/printing/run/RecordRunner.h"
#include "fakes/FakePdfJoiner.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace vorvel;
using namespace vorvel::test;

namespace {

// 导出PDF...: the range's records as PDFs in a folder the operator picks.
struct ExportTest : CommandsTest {
    FakePdfJoiner joiner;

    // Every test of this fixture merges through this joiner, so its `joined` list shows which PDFs
    // each run asked to merge, and its `failWith` makes a merge fail.
    ExportTest() { commands.setPdfJoiner(&joiner); }
    // With no name this gives the export folder itself. With a name it gives a file inside it,
    // e.g. out("乙.pdf") is 证书PDF/乙.pdf under the test folder.
    QString out(const QString& name = {}) const { return folder.file(QStringLiteral("证书PDF/") + name); }
    QString fileText(const QString& path) const
    {
        QFile file(path);
        // An unreadable or absent file compares as "<missing>" rather than as an empty string, so
        // a PDF that was never written cannot pass for one with empty text.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
    }
};

}  // namespace

TEST_F(ExportTest, ExportFilesAPdfPerRecordAndTheMergedOneWithoutAPrinter)
{
    // Records 1 and 3 share the name 张伟, so their PDFs carry the record number in brackets (张伟(1),
    // 张伟(3)). 乙 is unique and keeps its plain name.
    prepare({QStringLiteral("张伟"), QStringLiteral("乙"), QStringLiteral("张伟"), QStringLiteral("丁")});
    dialogs.folderAnswers = {out()};
    // The one queued yes answers the merge question; the folder answer is taken by the folder
    // dialog.
    dialogs.answers = {true};
    setRange(u"1", u"3");
    commands.exportRange();

    ASSERT_EQ(dialogs.folderRequests.size(), 1);
    EXPECT_TRUE(printers.switches.isEmpty()) << "no printer is needed";
    EXPECT_TRUE(printers.jobs.isEmpty());
    // entryList sorts by name, so the folder holds exactly three record PDFs plus the merged one.
    // The merged file is named after the template t with "-合并".
    EXPECT_EQ(QDir(out()).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("t-合并.pdf"), QStringLiteral("乙.pdf"), QStringLiteral("张伟(1).pdf"),
                           QStringLiteral("张伟(3).pdf")}));
    EXPECT_EQ(fileText(out(QStringLiteral("张伟(3).pdf"))), QStringLiteral("3班:张伟"));
    // The merged PDF's text is the record texts joined one after another, so 1, 2, 3 here shows
    // the merge keeps record order.
    EXPECT_EQ(fileText(out(QStringLiteral("t-合并.pdf"))), QStringLiteral("1班:张伟2班:乙3班:张伟")) << "in record order";
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("打印记录/张伟(3).doc")))) << "the copies are kept as for printing";
    EXPECT_TRUE(dialogs.messages.isEmpty()) << "a run that went through closes with a line, no box";
    ASSERT_FALSE(status.lines.isEmpty());
    // The closing status line counts the record PDFs (3), not the merged file.
    EXPECT_TRUE(status.lines.back().startsWith(QStringLiteral("已导出 3 份PDF，用时"))) << status.lines.back().toStdString();
    EXPECT_TRUE(status.lines.back().contains(QStringLiteral("保存在 ") + out())) << status.lines.back().toStdString();
    EXPECT_TRUE(status.lines.back().contains(QStringLiteral("合并为 ") + out(QStringLiteral("t-合并.pdf"))));
    EXPECT_EQ(settings.read(QStringLiteral("导出PDF"), QStringLiteral("目录")), out()) << "the folder is remembered";
    EXPECT_EQ(range.firstText(), QStringLiteral("1")) << "a range of several records stays";

    // The next export starts in the remembered folder; one record asks no merge.
    dialogs.messages.clear();
    // The earlier folder answer was consumed by the first export, so each export needs its own.
    dialogs.folderAnswers = {out()};
    setRange(u"4", u"4");
    commands.exportRange();
    EXPECT_EQ(dialogs.folderRequests.back().startFolder, out());
    // Still one question: the single-record export asks nothing about merging, so only the first
    // export's merge question is counted.
    EXPECT_EQ(dialogs.questions.size(), 1);
    EXPECT_EQ(fileText(out(QStringLiteral("丁.pdf"))), QStringLiteral("4班:丁"));
    EXPECT_EQ(range.firstText(), QStringLiteral("5")) << "one record walks on as a print does";
}

TEST_F(ExportTest, CancellingTheFolderOrAnsweringNoToTheMerge)
{
    prepare(kEight);
    setRange(u"1", u"3");
    // No folder answer is queued, so the folder dialog is cancelled and the run ends before any
    // record is drawn.
    commands.exportRange();
    EXPECT_TRUE(engine.calls.isEmpty()) << "cancelled: nothing is merged";
    EXPECT_FALSE(QDir(out()).exists());
    EXPECT_EQ(range.firstText(), QStringLiteral("1"));

    dialogs.folderAnswers = {out()};
    // The folder is answered but no merge answer is queued, so the merge question gets No. Three
    // record PDFs are written and nothing is joined.
    commands.exportRange();
    EXPECT_EQ(QDir(out()).entryList(QDir::Files).size(), 3);
    EXPECT_TRUE(joiner.joined.isEmpty()) << "No to the merge: no merged PDF";

    // A range that holds no record asks nothing and exports nothing.
    setRange(u"5", u"3");
    // Start 5 after end 3 holds no record. The folder request count stays at 2 (the cancelled one
    // and the answered one).
    commands.exportRange();
    EXPECT_EQ(dialogs.folderRequests.size(), 2);
    EXPECT_EQ(QDir(out()).entryList(QDir::Files).size(), 3);
}

TEST_F(ExportTest, AFailedRecordAndAFailedMergeAreTold)
{
    prepare(kEight);
    // Saving fails for the first record drawn, so record 1 (甲) fails while 2 and 3 go through. The
    // joiner then fails too.
    engine.failCall(QStringLiteral("saveActiveDocument"));
    joiner.failWith = QStringLiteral("no space left");
    dialogs.folderAnswers = {out()};
    dialogs.answers = {true};
    setRange(u"1", u"3");
    commands.exportRange();
    // Both failures arrive in one message box, not one box each.
    ASSERT_EQ(dialogs.messages.size(), 1);
    const QString told = dialogs.messages.front();
    EXPECT_TRUE(told.contains(QStringLiteral("第1条 甲"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("无法生成合并的PDF"))) << told.toStdString();
    ASSERT_EQ(joiner.joined.size(), 1);
    // Only the two record PDFs that were written are handed to the joiner; the failed record is
    // left out of the merge.
    EXPECT_EQ(joiner.joined.front().size(), 2) << "the records that went through";
    QFile log(folder.file(QStringLiteral("vorvel.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The joiner's own error text is not required in the box but must reach the log.
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral("no space left")));
}

TEST_F(ExportTest, OnlyARunLongEnoughToPayForJoiningCopiesIsDrawnInBatches)
{
    prepare({QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")});
    // Batches start at 3 records, so a two-record run is drawn one by one and a three-record run
    // is drawn together.
    commands.setBatchesFrom(3);
    // One No for each export's merge question, so neither run joins anything.
    dialogs.answers = {false, false};  // no merged PDF
    dialogs.folderAnswers = {out()};
    setRange(u"1", u"2");
    commands.exportRange();
    EXPECT_TRUE(engine.drawnTogether.isEmpty()) << "two records on one office are drawn one by one";
    EXPECT_EQ(fileText(out(QStringLiteral("乙.pdf"))), QStringLiteral("2班:乙"));

    dialogs.folderAnswers = {out()};
    setRange(u"1", u"3");
    commands.exportRange();
    ASSERT_EQ(engine.drawnTogether.size(), 1) << "three are drawn in one batch";
    // Three records are padded to a full RecordRunner::kRecordsPerBatch, so the batch size is the
    // constant, not 3.
    EXPECT_EQ(engine.drawnTogether.front().size(), RecordRunner::kRecordsPerBatch) << "made up to a whole batch";
    EXPECT_EQ(fileText(out(QStringLiteral("丙.pdf"))), QStringLiteral("3班:丙"));
}
