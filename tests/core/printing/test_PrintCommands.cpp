#include "core/printing/PrintRange.h"
#include "fakes/FakeDialogs.h"
#include "fakes/FakeDocumentEngine.h"
#include "fakes/FakePdfJoiner.h"
#include "fakes/FakePreview.h"
#include "fakes/FakePrinters.h"
#include "fakes/FakeProgress.h"
#include "fakes/FakeShell.h"
#include "core/printing/PrintCommands.h"
#include "core/printing/PrintJobQueue.h"
#include "core/printing/RecordMerger.h"
#include "core/roster/RosterModel.h"
#include "core/roster/RosterText.h"
#include "core/settings/SettingsFile.h"
#include "support/TempProgramFolder.h"
#include "core/word/TemplateBinding.h"
#include "core/word/TemplatePrintOptions.h"
#include "core/word/WordSession.h"
#include "core/worker/OfficeThread.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>

using namespace vorvel;
using namespace vorvel::test;

namespace {

struct CommandsTest : ::testing::Test {
    TempProgramFolder folder;
    SettingsFile settings{folder.path()};
    FakeDialogs dialogs;
    FakePrinters printers;
    FakeShell shell;
    FakeDocumentEngine engine;
    FakePreview preview;
    FakeProgress progress;
    RosterModel roster;
    PrintRange range;
    WordSession session{engine};
    TemplateBinding binding{settings, printers, dialogs, shell};
    RecordMerger merger{settings, session, [this] { return binding.templatePath(); }};
    OfficeThread office;
    PrintJobQueue printJobs{printers};
    PrintCommands commands{{roster, range, binding, merger, settings, dialogs, progress, office, printJobs}};

    CommandsTest()
    {
        printers.installed = {QStringLiteral("办公室"), QStringLiteral("证书打印机")};
        printers.current = QStringLiteral("办公室");
        commands.setPreviewPresenter(&preview);
    }

    // A template printing "|2|" and the roster with the given 姓名 cells.
    void prepare(const QStringList& names, bool withTemplate = true)
    {
        folder.writeBytes(QStringLiteral("t.doc"), QByteArrayLiteral("|1|:|2|"));
        if (withTemplate)
            settings.write(QStringLiteral("模板"), QStringLiteral("路径"), folder.file(QStringLiteral("t.doc")));
        binding.readStartupDefaultPrinter();
        binding.loadTemplateBinding();
        if (withTemplate)
            binding.rememberPrinter(1);
        QString text;
        for (int i = 0; i < names.size(); ++i)
            text += QStringLiteral("%1班\t%2\r\n").arg(i + 1).arg(names.at(i));
        appendRosterRows(roster, text);
        dialogs.messages.clear();
    }
    QStringList printedTexts() const { return printers.jobTexts(); }
    void setRange(const char16_t* first, const char16_t* last)
    {
        range.setFirstText(QString::fromUtf16(first));
        range.setLastText(QString::fromUtf16(last));
    }
    QString lastRecordSetting() const { return settings.read(QStringLiteral("记录"), QStringLiteral("最后打铃条目"), QStringLiteral("<none>")); }
};

const QStringList kEight = {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"), QStringLiteral("丁"),
                            QStringLiteral("戊"), QStringLiteral("己"), QStringLiteral("庚"), QStringLiteral("辛")};

}  // namespace

TEST_F(CommandsTest, OneRecordRangePrintsItOnTheTemplatesPrinterAndWalksOn)
{
    prepare(kEight);
    setRange(u"3", u"3");
    commands.printRange();
    EXPECT_EQ(printedTexts(), QStringList{QStringLiteral("3班:丙")});
    EXPECT_EQ(printers.jobs.front().printer, QStringLiteral("证书打印机"));
    EXPECT_EQ(printers.jobs.front().title, QStringLiteral("丙.doc"));
    EXPECT_EQ(printers.current, QStringLiteral("办公室")) << "the default is back after the run";
    EXPECT_EQ(range.firstText(), QStringLiteral("4"));
    EXPECT_EQ(range.lastText(), QStringLiteral("4"));
    commands.printRange();
    EXPECT_EQ(printedTexts().last(), QStringLiteral("4班:丁"));
    EXPECT_EQ(lastRecordSetting(), QStringLiteral("<none>")) << "printing stores nothing";
    EXPECT_EQ(progress.totals, (QList<int>{1, 1})) << "one record shows that the office is at work too";
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(CommandsTest, RangesThatHoldNoRecord)
{
    prepare(kEight);
    // Start after end: nothing merged, but the printer goes there and back.
    setRange(u"5", u"3");
    commands.printRange();
    EXPECT_TRUE(engine.calls.isEmpty());
    EXPECT_EQ(printers.switches, (QStringList{QStringLiteral("证书打印机"), QStringLiteral("办公室")}));
    EXPECT_EQ(range.firstText(), QStringLiteral("5"));
    EXPECT_EQ(range.lastText(), QStringLiteral("3"));

    // Start beyond the last record: nothing at all.
    printers.switches.clear();
    setRange(u"9", u"9");
    commands.printRange();
    commands.previewRange();
    EXPECT_TRUE(printers.switches.isEmpty());
    EXPECT_EQ(range.firstText(), QStringLiteral("9"));
    EXPECT_EQ(lastRecordSetting(), QStringLiteral("<none>"));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(CommandsTest, RangeReachingBeyondTheRecordsIsClamped)
{
    prepare(kEight);
    setRange(u"-2", u"2");
    commands.printRange();
    setRange(u"7", u"20");
    commands.printRange();
    EXPECT_EQ(printedTexts(), (QStringList{QStringLiteral("1班:甲"), QStringLiteral("2班:乙"), QStringLiteral("7班:庚"), QStringLiteral("8班:辛")}));
}

TEST_F(CommandsTest, PrintAllAsksFirstAndSetsTheBoxes)
{
    prepare(kEight);
    commands.printAll();
    EXPECT_EQ(dialogs.questions, QStringList{QStringLiteral("确定要全部打印吗？")});
    EXPECT_TRUE(printers.jobs.isEmpty()) << "No changes nothing";
    EXPECT_TRUE(range.firstText().isEmpty());

    dialogs.answers = {true};
    commands.printAll();
    EXPECT_EQ(printers.jobs.size(), 8);
    EXPECT_EQ(range.firstText(), QStringLiteral("1"));
    EXPECT_EQ(range.lastText(), QStringLiteral("8"));
    EXPECT_EQ(progress.totals, QList<int>{8});
    EXPECT_EQ(progress.steps.at(1), QStringLiteral("2:乙"));
}

TEST_F(CommandsTest, PrintAllOfOneRecordOrNone)
{
    prepare({QStringLiteral("甲")});
    dialogs.answers = {true};
    commands.printAll();
    EXPECT_EQ(printers.jobs.size(), 1);
    EXPECT_EQ(range.firstText(), QStringLiteral("2"));
    EXPECT_EQ(range.lastText(), QStringLiteral("2"));

    roster.deleteRow(1);
    dialogs.answers = {true};
    printers.switches.clear();
    commands.printAll();
    EXPECT_EQ(range.firstText(), QStringLiteral("1"));
    EXPECT_EQ(range.lastText(), QStringLiteral("0"));
    EXPECT_TRUE(printers.switches.isEmpty());
    EXPECT_EQ(printers.jobs.size(), 1);
}

TEST_F(CommandsTest, NoTemplateIsToldAndNothingElseHappens)
{
    prepare(kEight, false);
    setRange(u"2", u"2");
    commands.printRange();
    commands.previewRange();
    dialogs.answers = {true};
    commands.printAll();
    EXPECT_EQ(dialogs.messages, QStringList(3, QStringLiteral("请先创建word打印模板并选择模板!")));
    EXPECT_TRUE(printers.switches.isEmpty());
    EXPECT_EQ(range.firstText(), QStringLiteral("2"));
    EXPECT_TRUE(engine.calls.isEmpty());
}

TEST_F(CommandsTest, CopiesAreNamedPerRecordSoNoRunReplacesAnotherRecordsCopy)
{
    prepare({QStringLiteral("张伟"), QStringLiteral("乙"), QStringLiteral("张伟"), QStringLiteral("丁"), QString(), QString(), QString()});
    setRange(u"5", u"7");
    commands.printRange();
    setRange(u"6", u"6");
    commands.printRange();
    setRange(u"1", u"3");
    commands.printRange();
    const QStringList copies = QDir(folder.file(QStringLiteral("打印记录"))).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(copies, (QStringList{QStringLiteral("临时5.doc"), QStringLiteral("临时6.doc"), QStringLiteral("临时7.doc"),
                                   QStringLiteral("乙.doc"), QStringLiteral("张伟(1).doc"), QStringLiteral("张伟(3).doc")}));
    EXPECT_EQ(printers.jobs.size(), 7) << "every record printed";
    EXPECT_EQ(printers.jobs.at(1).title, QStringLiteral("临时6.doc"));
}

TEST_F(CommandsTest, PreviewStoresTheRangeStartAndClosesThePreviousPreview)
{
    prepare(kEight);
    setRange(u"3", u"3");
    commands.previewRange();
    EXPECT_EQ(lastRecordSetting(), QStringLiteral("4"));
    EXPECT_EQ(preview.shown.size(), 1);
    EXPECT_TRUE(printers.jobs.isEmpty());

    setRange(u"3", u"5");
    commands.previewRange();
    EXPECT_EQ(lastRecordSetting(), QStringLiteral("3"));
    EXPECT_EQ(range.lastText(), QStringLiteral("5"));
    EXPECT_EQ(preview.shown.size(), 4);
    EXPECT_EQ(engine.openDocuments().size(), 1) << "only the last preview stays open";
    EXPECT_EQ(printers.current, QStringLiteral("办公室"));
}

TEST_F(CommandsTest, OnlyThePreviewWithTheSwitchExactlyTruePlacesPhotos)
{
    prepare(kEight);
    folder.writeBytes(QStringLiteral("照片/丙.jpg"), "jpeg");
    settings.write(QStringLiteral("照片设置"), QStringLiteral("命名规则"), QStringLiteral("2"));
    const struct {
        const char16_t* value;
        bool preview;
        int shapes;
    } cases[] = {{u"真", true, 1}, {u"假", true, 0}, {u"", true, 0}, {u"是", true, 0}, {u"真", false, 0}};
    for (const auto& c : cases) {
        engine.shapes.clear();
        settings.write(QStringLiteral("照片设置"), QStringLiteral("添加照片"), QString::fromUtf16(c.value));
        setRange(u"3", u"3");
        c.preview ? commands.previewRange() : commands.printRange();
        EXPECT_EQ(engine.shapes.size(), c.shapes) << QString::fromUtf16(c.value).toStdString() << c.preview;
    }
}

TEST_F(CommandsTest, StoppingARunKeepsWhatWasDoneAndRestoresThePrinter)
{
    prepare(kEight);
    progress.stopAt = 3;
    setRange(u"1", u"8");
    commands.printRange();
    EXPECT_EQ(printers.jobs.size(), 2);
    EXPECT_EQ(progress.finished, 1);
    EXPECT_EQ(printers.current, QStringLiteral("办公室"));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.front().contains(QStringLiteral("第3条至第8条")));
}

TEST_F(CommandsTest, FailedRecordsAreToldOnceAtTheEndAndTheOthersGoThrough)
{
    prepare(kEight);
    engine.dieDuring(QStringLiteral("saveActiveDocument"));
    setRange(u"1", u"3");
    commands.printRange();
    EXPECT_EQ(printedTexts(), (QStringList{QStringLiteral("2班:乙"), QStringLiteral("3班:丙")}));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.front().contains(QStringLiteral("第1条 甲")));
    EXPECT_EQ(engine.officeStarts, 2) << "a fresh office for the record after";

    // A template that went missing fails every record, and says so once.
    dialogs.messages.clear();
    QFile::remove(folder.file(QStringLiteral("t.doc")));
    setRange(u"1", u"8");
    commands.printRange();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.front().contains(QStringLiteral("共 8 条中有 8 条没有完成")));
}

TEST_F(CommandsTest, AJobThePrintSystemRefusesIsAFailedRecord)
{
    prepare(kEight);
    // A print system that refuses 乙's job.
    PrintJobQueue jobs([](const QString&, const QString&, const QString& title, QString* error) {
        if (title.contains(QStringLiteral("乙"))) {
            *error = QStringLiteral("打印机已停用");
            return false;
        }
        return true;
    });
    PrintCommands queued({roster, range, binding, merger, settings, dialogs, progress, office, jobs});
    setRange(u"1", u"3");
    queued.printRange();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.front().contains(QStringLiteral("第2条 乙：打印机拒绝了任务"))) << dialogs.messages.front().toStdString();
    EXPECT_TRUE(dialogs.messages.front().contains(QStringLiteral("共 3 条中有 1 条没有完成")));
    QFile log(folder.file(QStringLiteral("vorvel.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral("打印机已停用"))) << "the print system's words are in the log";
}

TEST_F(CommandsTest, AnOfficeThatCannotStartEndsTheRunWithOneMessage)
{
    prepare(kEight);
    engine.failCall(QStringLiteral("connect"), -1);
    setRange(u"1", u"8");
    commands.printRange();
    EXPECT_EQ(engine.operations().count(QStringLiteral("connect")), 1);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.front().contains(QStringLiteral("办公软件无法使用")));
    EXPECT_EQ(printers.current, QStringLiteral("办公室"));
}

TEST_F(CommandsTest, APrinterThatCannotBeMadeTheDefaultStopsPrintingButNotPreview)
{
    prepare(kEight);
    printers.refused = {QStringLiteral("证书打印机")};
    setRange(u"2", u"2");
    commands.printRange();
    EXPECT_TRUE(printers.jobs.isEmpty());
    EXPECT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(range.firstText(), QStringLiteral("2"));

    commands.previewRange();
    EXPECT_EQ(preview.shown.size(), 1);
}

TEST_F(CommandsTest, RangeWalksOnOnlyWhenBothBoxesHoldTheSameText)
{
    const struct {
        const char* name;
        const char16_t* first;
        const char16_t* last;
        bool preview;
        const char16_t* printed;  // the one record the run merges
        const char16_t* firstAfter;
        const char16_t* lastAfter;
    } cases[] = {
        {"end beyond the records leaves one record", u"8", u"20", false, u"8班:辛", u"8", u"20"},
        {"same number, different text", u"3", u"03", false, u"3班:丙", u"3", u"03"},
        {"same text, read as a number", u"03", u"03", false, u"3班:丙", u"4", u"4"},
        {"last record", u"8", u"8", false, u"8班:辛", u"9", u"9"},
        {"preview, end beyond the records", u"8", u"20", true, u"8班:辛", u"8", u"20"},
    };
    prepare(kEight);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine.calls.clear();
        printers.jobs.clear();
        preview.shown.clear();
        setRange(c.first, c.last);
        c.preview ? commands.previewRange() : commands.printRange();
        if (c.preview) {
            EXPECT_EQ(preview.shown.size(), 1);
            EXPECT_EQ(lastRecordSetting(), QString::fromUtf16(c.firstAfter));
        } else {
            EXPECT_EQ(printedTexts(), QStringList{QString::fromUtf16(c.printed)});
        }
        EXPECT_EQ(range.firstText(), QString::fromUtf16(c.firstAfter));
        EXPECT_EQ(range.lastText(), QString::fromUtf16(c.lastAfter));
    }
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(CommandsTest, FailureReportOfAWholeRunCountsTheRecordsItDoesNotList)
{
    QStringList names;
    for (int i = 1; i <= 40; ++i)
        names.append(QStringLiteral("学生%1").arg(i));
    prepare(names);
    QFile::remove(folder.file(QStringLiteral("t.doc")));
    setRange(u"1", u"40");
    commands.printRange();
    ASSERT_EQ(dialogs.messages.size(), 1);
    const QStringList lines = dialogs.messages.front().split(u'\n');
    const QStringList listed = lines.filter(QRegularExpression(QStringLiteral("^第\\d+条 ")));
    ASSERT_LT(listed.size(), 40) << "a report of 40 lines would not fit on the screen";
    EXPECT_TRUE(listed.front().startsWith(QStringLiteral("第1条 学生1：")));
    EXPECT_EQ(lines.at(lines.indexOf(listed.back()) + 1), QStringLiteral("……另有 %1 条").arg(40 - listed.size()));
}

TEST_F(CommandsTest, EachRunPutsBackTheDefaultPrinterOfStartUp)
{
    prepare(kEight);
    // The first run cannot put the default back; another program then moves it.
    printers.refused = {QStringLiteral("办公室")};
    setRange(u"1", u"1");
    commands.printRange();
    EXPECT_EQ(printers.current, QStringLiteral("证书打印机"));
    printers.refused.clear();
    commands.printRange();
    EXPECT_EQ(printers.current, QStringLiteral("办公室"));

    printers.current = QStringLiteral("别的打印机");
    commands.previewRange();
    EXPECT_EQ(printers.current, QStringLiteral("办公室"));
    EXPECT_EQ(printedTexts(), (QStringList{QStringLiteral("1班:甲"), QStringLiteral("2班:乙")}));
}

namespace {

// 导出PDF...: the range's records as PDFs in a folder the operator picks.
struct ExportTest : CommandsTest {
    FakePdfJoiner joiner;

    ExportTest() { commands.setPdfJoiner(&joiner); }
    QString out(const QString& name = {}) const { return folder.file(QStringLiteral("证书PDF/") + name); }
    QString fileText(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
    }
};

}  // namespace

TEST_F(ExportTest, ExportFilesAPdfPerRecordAndTheMergedOneWithoutAPrinter)
{
    prepare({QStringLiteral("张伟"), QStringLiteral("乙"), QStringLiteral("张伟"), QStringLiteral("丁")});
    dialogs.folderAnswers = {out()};
    dialogs.answers = {true};
    setRange(u"1", u"3");
    commands.exportRange();

    ASSERT_EQ(dialogs.folderRequests.size(), 1);
    EXPECT_TRUE(printers.switches.isEmpty()) << "no printer is needed";
    EXPECT_TRUE(printers.jobs.isEmpty());
    EXPECT_EQ(QDir(out()).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("t-合并.pdf"), QStringLiteral("乙.pdf"), QStringLiteral("张伟(1).pdf"),
                           QStringLiteral("张伟(3).pdf")}));
    EXPECT_EQ(fileText(out(QStringLiteral("张伟(3).pdf"))), QStringLiteral("3班:张伟"));
    EXPECT_EQ(fileText(out(QStringLiteral("t-合并.pdf"))), QStringLiteral("1班:张伟2班:乙3班:张伟")) << "in record order";
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("打印记录/张伟(3).doc")))) << "the copies are kept as for printing";
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.front().contains(QStringLiteral("3 份证书"))) << dialogs.messages.front().toStdString();
    EXPECT_EQ(settings.read(QStringLiteral("导出PDF"), QStringLiteral("目录")), out()) << "the folder is remembered";
    EXPECT_EQ(range.firstText(), QStringLiteral("1")) << "a range of several records stays";

    // The next export starts in the remembered folder; one record asks no merge.
    dialogs.messages.clear();
    dialogs.folderAnswers = {out()};
    setRange(u"4", u"4");
    commands.exportRange();
    EXPECT_EQ(dialogs.folderRequests.back().startFolder, out());
    EXPECT_EQ(dialogs.questions.size(), 1);
    EXPECT_EQ(fileText(out(QStringLiteral("丁.pdf"))), QStringLiteral("4班:丁"));
    EXPECT_EQ(range.firstText(), QStringLiteral("5")) << "one record walks on as a print does";
}

TEST_F(ExportTest, CancellingTheFolderOrAnsweringNoToTheMerge)
{
    prepare(kEight);
    setRange(u"1", u"3");
    commands.exportRange();
    EXPECT_TRUE(engine.calls.isEmpty()) << "cancelled: nothing is merged";
    EXPECT_FALSE(QDir(out()).exists());
    EXPECT_EQ(range.firstText(), QStringLiteral("1"));

    dialogs.folderAnswers = {out()};
    commands.exportRange();
    EXPECT_EQ(QDir(out()).entryList(QDir::Files).size(), 3);
    EXPECT_TRUE(joiner.joined.isEmpty()) << "No to the merge: no merged PDF";

    // A range that holds no record asks nothing and exports nothing.
    setRange(u"5", u"3");
    commands.exportRange();
    EXPECT_EQ(dialogs.folderRequests.size(), 2);
    EXPECT_EQ(QDir(out()).entryList(QDir::Files).size(), 3);
}

TEST_F(ExportTest, AFailedRecordAndAFailedMergeAreTold)
{
    prepare(kEight);
    engine.failCall(QStringLiteral("exportPdf"));
    joiner.failWith = QStringLiteral("no space left");
    dialogs.folderAnswers = {out()};
    dialogs.answers = {true};
    setRange(u"1", u"3");
    commands.exportRange();
    ASSERT_EQ(dialogs.messages.size(), 1);
    const QString told = dialogs.messages.front();
    EXPECT_TRUE(told.contains(QStringLiteral("第1条 甲"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("无法生成合并的PDF"))) << told.toStdString();
    ASSERT_EQ(joiner.joined.size(), 1);
    EXPECT_EQ(joiner.joined.front().size(), 2) << "the records that went through";
    QFile log(folder.file(QStringLiteral("vorvel.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral("no space left")));
}

TEST_F(CommandsTest, JobsCarryTheCopiesAndSidesOfTheirTemplate)
{
    prepare(kEight);
    platform::JobOptions options;
    options.copies = 3;
    options.sides = platform::JobOptions::Sides::TwoSidedLongEdge;
    ASSERT_TRUE(TemplatePrintOptions(settings).store(binding.templatePath(), options));
    setRange(u"1", u"2");
    commands.printRange();
    ASSERT_EQ(printers.jobs.size(), 2);
    EXPECT_EQ(printers.jobs.at(0).options, options);
    EXPECT_EQ(printers.jobs.at(1).options, options);

    // Another template has options of its own: none set, one copy on one side.
    folder.writeBytes(QStringLiteral("u.doc"), QByteArrayLiteral("|2|"));
    dialogs.fileAnswers = {folder.file(QStringLiteral("u.doc"))};
    binding.chooseTemplate();
    commands.printRange();
    EXPECT_EQ(printers.jobs.last().options, platform::JobOptions{});
}

TEST_F(CommandsTest, PrintedAndExportedCertificatesCarryThePhotoOnlyWhenBothSwitchesAreOn)
{
    prepare(kEight);
    FakePdfJoiner joiner;
    commands.setPdfJoiner(&joiner);
    folder.writeBytes(QStringLiteral("照片/丙.jpg"), "jpeg");
    settings.write(QStringLiteral("照片设置"), QStringLiteral("命名规则"), QStringLiteral("2"));
    const struct {
        const char16_t* addPhoto;
        const char16_t* onPrints;
        int shapes;  // of a print and an export
    } cases[] = {{u"真", u"真", 2}, {u"真", u"假", 0}, {u"假", u"真", 0}, {u"真", u"", 0}};
    for (const auto& c : cases) {
        engine.shapes.clear();
        settings.write(QStringLiteral("照片设置"), QStringLiteral("添加照片"), QString::fromUtf16(c.addPhoto));
        settings.write(QStringLiteral("照片设置"), QStringLiteral("打印时也添加照片"), QString::fromUtf16(c.onPrints));
        setRange(u"3", u"3");
        commands.printRange();
        dialogs.folderAnswers = {folder.file(QStringLiteral("pdf"))};
        setRange(u"3", u"3");
        commands.exportRange();
        EXPECT_EQ(engine.shapes.size(), c.shapes) << QString::fromUtf16(c.addPhoto).toStdString() << "/"
                                                  << QString::fromUtf16(c.onPrints).toStdString();
    }
}
