/*
 * Drives PrintCommands, CopyPrinter and the PDF export through CommandsRig, whose roster, range
 * boxes, template binding, settings, dialogs, progress, printers and document engine keep what
 * they were asked to do so each run can be checked afterwards. Each case prepares a roster, sets
 * the two range boxes, calls one command and then reads what was merged, printed, shown, asked and
 * stored. The rig's parts are shared, so a second PrintCommands built from them with its own
 * PrintJobQueue sees the same roster, dialogs and printers. Across cases a print switches to the
 * template's printer and then puts back the default found at start-up, and it reports failures
 * once at the end.
 */
#include "core/printing/PrintRange.h"
#include "fakes/FakeDialogs.h"
#include "fakes/FakeDocumentEngine.h"
#include "fakes/FakePdfJoiner.h"
#include "fakes/FakePreview.h"
#include "fakes/FakePrinters.h"
#include "fakes/FakeProgress.h"
#include "fakes/FakeShell.h"
#include "core/platform/StatusLine.h"
#include "core/printing/CopyPrinter.h"
#include "core/printing/PrintCommands.h"
#include "core/printing/PrintJobQueue.h"
#include "core/printing/RecordMerger.h"
#include "core/printing/TemplateReview.h"
#include "core/roster/RosterModel.h"
#include "core/roster/RosterText.h"
#include "core/settings/SettingsFile.h"
#include "support/CommandsRig.h"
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

// Keeps every status line in order, so a case can check how many lines a run showed and what the
// last one says.
struct FakeStatusLine : StatusLine {
    void showStatus(const QString& line) override { lines.append(line); }
    QStringList lines;
};

// Only the rig's own commands report to status; a PrintCommands built later from the rig's parts
// needs setStatusLine itself, as the reprint case does.
struct CommandsTest : ::testing::Test, CommandsRig {
    FakeStatusLine status;

    CommandsTest() { commands.setStatusLine(&status); }

    QStringList printedTexts() const { return printers.jobTexts(); }
    // Writes both range boxes as raw text, so cases can feed values such as 03, -2 or a start
    // after the end exactly as typed.
    void setRange(const char16_t* first, const char16_t* last)
    {
        range.setFirstText(QString::fromUtf16(first));
        range.setLastText(QString::fromUtf16(last));
    }
    QString lastRecordSetting() const { return settings.read(QStringLiteral("记录"), QStringLiteral("最后打铃条目"), QStringLiteral("<none>")); }
};

// Eight records with one-character names, so record n is easy to spot in merged texts such as
// 3班:丙.
const QStringList kEight = {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"), QStringLiteral("丁"),
                            QStringLiteral("戊"), QStringLiteral("己"), QStringLiteral("庚"), QStringLiteral("辛")};

}  // namespace

// A range of one record, written the same in both boxes, moves both boxes to the next record after
// printing, so pressing print again goes on to record 4. progress.totals gains one entry per run,
// here {1, 1}.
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

// Two kinds of empty range behave differently: 5 to 3 merges nothing yet still switches to the
// template's printer and back, while 9 to 9, starting past the eight records, touches no printer,
// stores no preview start and shows no message.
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

// Both ends are clamped to the roster: -2 to 2 merges records 1 and 2, and 7 to 20 merges records
// 7 and 8.
TEST_F(CommandsTest, RangeReachingBeyondTheRecordsIsClamped)
{
    prepare(kEight);
    setRange(u"-2", u"2");
    commands.printRange();
    setRange(u"7", u"20");
    commands.printRange();
    EXPECT_EQ(printedTexts(), (QStringList{QStringLiteral("1班:甲"), QStringLiteral("2班:乙"), QStringLiteral("7班:庚"), QStringLiteral("8班:辛")}));
}

// dialogs.answers starts empty and the unanswered question counts as No, so nothing is printed and
// the boxes stay blank. With Yes the boxes become 1 and 8, and each progress step reads record
// number and name, as 2:乙 for the second record.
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

// printAll sets both boxes to the same single record, so a one-record roster walks on to 2 like
// any one-record range. With the roster emptied the boxes read 1 and 0, no printer is touched and
// the job count stays at the earlier 1.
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

// Without a chosen template each of the three commands shows the same message and stops before the
// printer, the range boxes or the document engine are used.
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

// Copies in 打印记录 are named after the record's name; a name two records share gets its row number
// in brackets, as 张伟(1) and 张伟(3), and an empty name becomes 临时 plus the row. Printing 6 again
// therefore rewrites only 临时6.doc. The job title is the copy's file name.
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

// A preview stores where the next start-up resumes: for a one-record range the walked-on start 4,
// for 3 to 5 the start 3, with the end box kept. preview.shown counts every copy ever shown (1,
// then 3 more), while only the latest preview's document stays open in the engine.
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

// Photos are placed by a preview only when 添加照片 reads exactly 真; 假, empty and 是 all count as off,
// and a print with 真 alone places none. engine.shapes is cleared each round, so it counts that
// round's shapes only.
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

// progress.stopAt = 3 stops the run as record 3 is about to start: records 1 and 2 are printed,
// progress is finished once, the default printer comes back and one message names records 3 to 8
// as not done.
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

// dieDuring makes the office fail while saving record 1; the run starts a fresh office
// (officeStarts 2), records 2 and 3 still print, and the failure is told in one message at the
// end.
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

// A PrintJobQueue built from a lambda decides each job by its title; returning false with error
// set counts as a refusal. The message names the record with a fixed phrase, while the print
// system's own text is written to vorvel.log.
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

// When connecting to the office fails, connect is tried once rather than once per record, one
// message is shown and the default printer is still restored.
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

// A refused switch to the template's printer ends a print with one message and no job, leaving the
// range as it was; a preview needs no printer switch and goes ahead.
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

// The range walks on only when the two boxes hold identical text: 3 and 03 name the same record
// but stay as typed, while 03 and 03 walk on and are rewritten as 4. An end beyond the roster
// clamps to record 8 without walking, and 8 and 8 walk to 9, one past the last record.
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
            // For a preview the stored resume point equals the first box after the run.
            EXPECT_EQ(lastRecordSetting(), QString::fromUtf16(c.firstAfter));
        } else {
            EXPECT_EQ(printedTexts(), QStringList{QString::fromUtf16(c.printed)});
        }
        EXPECT_EQ(range.firstText(), QString::fromUtf16(c.firstAfter));
        EXPECT_EQ(range.lastText(), QString::fromUtf16(c.lastAfter));
    }
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// With all 40 records failing, the report lists only the first records line by line and closes
// with a count of the rest, 40 minus the listed lines, so the message stays short enough for the
// screen.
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

// The default restored is the one found at start-up, not the one current when a run begins: a run
// that could not restore 办公室 leaves 证书打印机, yet the next run puts 办公室 back, and a preview does the
// same after 别的打印机 was chosen elsewhere.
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

// A notice from the office does not stop the run; it is shown once after the run ends and not
// again on later runs.
TEST_F(CommandsTest, WhatTheOfficeHasToTellIsShownOnceAfterTheRun)
{
    prepare(kEight);
    engine.notice = QStringLiteral("临时文件夹中的文件属于另一个帐户");
    setRange(u"1", u"2");
    commands.printRange();
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("临时文件夹中的文件属于另一个帐户")});
    EXPECT_EQ(printers.jobs.size(), 2) << "the run itself went through";
    commands.printRange();
    EXPECT_EQ(dialogs.messages.size(), 1) << "told once";
}

// printRows keeps only rows inside the roster, drops repeats and works in roster order, so {4, 2,
// 9, 2, 0} prints records 2 and 4. It ignores the range boxes, and its single status line gives
// the job count and printer.
TEST_F(CommandsTest, ChosenRowsArePrintedExactlyAndInRosterOrder)
{
    prepare(kEight);
    setRange(u"1", u"8");
    commands.printRows({4, 2, 9, 2, 0});
    EXPECT_EQ(printedTexts(), (QStringList{QStringLiteral("2班:乙"), QStringLiteral("4班:丁")}))
        << "rows outside the roster are no records; each record once";
    EXPECT_EQ(printers.jobs.front().printer, QStringLiteral("证书打印机"));
    EXPECT_EQ(printers.current, QStringLiteral("办公室"));
    EXPECT_EQ(range.firstText(), QStringLiteral("1")) << "the range boxes are not the chosen rows";
    EXPECT_EQ(range.lastText(), QStringLiteral("8"));
    ASSERT_EQ(status.lines.size(), 1);
    EXPECT_TRUE(status.lines.front().startsWith(QStringLiteral("已发送 2 张到 证书打印机，用时"))) << status.lines.front().toStdString();

    // previewRows also shows copies in roster order, and unlike previewRange it stores no resume
    // point.
    commands.previewRows({5, 3});
    ASSERT_EQ(preview.shown.size(), 2);
    EXPECT_TRUE(preview.shown.front().endsWith(QStringLiteral("丙.doc")));
    EXPECT_TRUE(preview.shown.back().endsWith(QStringLiteral("戊.doc")));
    EXPECT_EQ(status.lines.back(), QStringLiteral("已预览 2 条"));
    EXPECT_EQ(lastRecordSetting(), QStringLiteral("<none>")) << "only a range preview is resumed at the next start";

    // An empty row list, or one with no row inside the roster, ends before any printer switch or
    // message.
    printers.switches.clear();
    commands.printRows({});
    commands.printRows({12});
    EXPECT_TRUE(printers.switches.isEmpty());
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// The chosen-row commands check for a template first, just as the range commands do.
TEST_F(CommandsTest, ChosenRowsNeedATemplateToo)
{
    prepare(kEight, false);
    commands.printRows({2});
    commands.previewRows({2});
    EXPECT_EQ(dialogs.messages, QStringList(2, QStringLiteral("请先创建word打印模板并选择模板!")));
    EXPECT_TRUE(engine.calls.isEmpty());
}

// Record 1 fails and the stop comes as record 4 is about to start, so the first box moves to 4,
// the first record not reached, and the end stays 8. The reprint offer counts failed and unreached
// records together: 1 + 5 = 6.
TEST_F(CommandsTest, AStoppedRangeGoesOnWhereItStoppedAndOffersTheRest)
{
    prepare(kEight);
    // Record 1 fails; the operator stops before record 4.
    engine.failCall(QStringLiteral("saveActiveDocument"));
    progress.stopAt = 4;
    setRange(u"1", u"8");
    commands.printRange();
    EXPECT_EQ(printedTexts(), (QStringList{QStringLiteral("2班:乙"), QStringLiteral("3班:丙")}));
    EXPECT_EQ(range.firstText(), QStringLiteral("4")) << "the first record not reached";
    EXPECT_EQ(range.lastText(), QStringLiteral("8"));
    ASSERT_EQ(dialogs.offers, QStringList{QStringLiteral("重新打印这 6 条")}) << "record 1 and records 4 to 8";
    EXPECT_TRUE(dialogs.messages.front().contains(QStringLiteral("第1条 甲")));
    ASSERT_EQ(status.lines.size(), 1);
    EXPECT_TRUE(status.lines.front().startsWith(QStringLiteral("已发送 2 张到 证书打印机，6 条没有完成，用时")));

    // A one-record run stopped before it began does not walk on.
    progress.stopAt = 1;
    setRange(u"5", u"5");
    commands.printRange();
    EXPECT_EQ(range.firstText(), QStringLiteral("5"));
    EXPECT_EQ(range.lastText(), QStringLiteral("5"));
}

// refusals counts attempts per title: the first two tries of 乙 and 丁 see 0 and 1, both below 2,
// and are refused; the third sees 2 and goes through to printers.printFile. Each accepted offer
// starts a new run over the records not done, so progress.totals is {5, 2, 2} and the reprints
// come last.
TEST_F(CommandsTest, WhatDidNotGoThroughIsPrintedAgainOnRequestUntilItDoes)
{
    prepare(kEight);
    // The print system refuses 乙 and 丁 twice each, then takes them.
    QHash<QString, int> refusals;
    PrintJobQueue jobs([&](const QString& printer, const QString& pdf, const QString& title, QString* error) {
        if ((title.contains(QStringLiteral("乙")) || title.contains(QStringLiteral("丁"))) && refusals[title]++ < 2) {
            *error = QStringLiteral("卡纸");
            return false;
        }
        return printers.printFile(printer, pdf, title, {});
    });
    PrintCommands queued({roster, range, binding, merger, settings, dialogs, progress, office, jobs});
    queued.setStatusLine(&status);
    dialogs.offerAnswers = {true, true};
    setRange(u"1", u"5");
    queued.printRange();

    EXPECT_EQ(dialogs.offers, QStringList(2, QStringLiteral("重新打印这 2 条")));
    EXPECT_EQ(printedTexts(), (QStringList{QStringLiteral("1班:甲"), QStringLiteral("3班:丙"), QStringLiteral("5班:戊"),
                                           QStringLiteral("2班:乙"), QStringLiteral("4班:丁")}))
        << "each record once, the reprints last";
    EXPECT_EQ(progress.totals, (QList<int>{5, 2, 2}));
    EXPECT_EQ(status.lines.size(), 3);
    EXPECT_TRUE(status.lines.back().startsWith(QStringLiteral("已发送 2 张到 证书打印机，用时")));
    EXPECT_EQ(range.firstText(), QStringLiteral("1")) << "a run that was not stopped keeps its range";
    EXPECT_EQ(printers.current, QStringLiteral("办公室"));
}

// A failed preview reports the record in a message and in a status line, but offers no reprint.
TEST_F(CommandsTest, APreviewThatFailsIsToldWithoutAnOfferToPrint)
{
    prepare(kEight);
    engine.failCall(QStringLiteral("saveActiveDocument"));
    setRange(u"3", u"3");
    commands.previewRange();
    EXPECT_TRUE(dialogs.offers.isEmpty());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.front().contains(QStringLiteral("第3条 丙")));
    EXPECT_EQ(status.lines, QStringList{QStringLiteral("没有预览，1 条没有完成")});
}

// With a TemplateReview attached, a print first checks the template's placeholders against the
// roster; any problem becomes the first line of a question, and the default No leaves printers,
// jobs and boxes untouched. Yes prints with the unmatched placeholders left in the text.
TEST_F(CommandsTest, PlaceholdersTheRosterLacksAreToldBeforePrinting)
{
    prepare(kEight);
    TemplateReview check(office, session, progress);
    commands.setTemplateReview(&check);
    folder.writeBytes(QStringLiteral("t.doc"), QByteArrayLiteral("|1|:|2|:|12|:|2\xEF\xBD\x9C"));  // "|2｜"
    const QString question = QStringLiteral("模板中的 |12| 在名册中没有对应的列；|2｜ 的写法不对（竖线或数字的全角半角要一致），不会被替换\n"
                                            "这些地方会原样印在证书上。仍要打印吗？");
    setRange(u"3", u"3");
    commands.printRange();
    EXPECT_EQ(dialogs.questions, QStringList{question});
    EXPECT_TRUE(printers.jobs.isEmpty()) << "No prints nothing";
    EXPECT_TRUE(printers.switches.isEmpty());
    EXPECT_EQ(range.firstText(), QStringLiteral("3"));

    dialogs.answers = {true};
    commands.printRows({3});
    EXPECT_EQ(printedTexts(), QStringList{QStringLiteral("3班:丙:|12|:|2｜")});

    // A preview asks nothing and instead appends the first line of the question to its status
    // line.
    commands.previewRange();
    EXPECT_EQ(dialogs.questions.size(), 2) << "a preview shows the problem instead of asking";
    EXPECT_EQ(status.lines.back(), QStringLiteral("已预览第 3 条；") + question.section(u'\n', 0, 0));

    // Read once from a copy of the template, and again once the template changed.
    EXPECT_EQ(engine.operations().count(QStringLiteral("readText")), 1);
    // No engine call may take the template path as its first argument; the review reads a copy.
    for (const FakeDocumentEngine::Call& call : engine.calls)
        EXPECT_NE(call.arguments.value(0), folder.file(QStringLiteral("t.doc"))) << "the template itself is never opened";
    folder.writeBytes(QStringLiteral("t.doc"), QByteArrayLiteral("|1|:|2|"));
    setRange(u"4", u"4");
    commands.printRange();
    // Rewriting the template makes the review read again, and with no problem left no question is
    // added.
    EXPECT_EQ(engine.operations().count(QStringLiteral("readText")), 2);
    EXPECT_EQ(dialogs.questions.size(), 2) << "the template fits now";
    EXPECT_EQ(printedTexts().back(), QStringLiteral("4班:丁"));

    // A range of no record asks nothing, whatever the template holds.
    folder.writeBytes(QStringLiteral("t.doc"), QByteArrayLiteral("|99|"));
    setRange(u"5", u"3");
    commands.printRange();
    EXPECT_EQ(dialogs.questions.size(), 2);
    EXPECT_EQ(engine.operations().count(QStringLiteral("readText")), 2);
}

// CopyPrinter prints a copy already on disk: the previewed file goes to the template's printer
// under its own name, the default is switched back afterwards and no document is left open in the
// engine.
TEST_F(CommandsTest, ThePreviewedCopyIsPrintedAsItIsOnTheTemplatesPrinter)
{
    prepare(kEight);
    CopyPrinter copies({binding, merger, office, printJobs, settings, dialogs, progress});
    copies.setStatusLine(&status);
    setRange(u"3", u"3");
    commands.previewRange();
    ASSERT_EQ(preview.shown.size(), 1);
    ASSERT_EQ(engine.openDocuments().size(), 1);
    printers.switches.clear();

    copies.print(preview.shown.front());
    EXPECT_EQ(printedTexts(), QStringList{QStringLiteral("3班:丙")});
    EXPECT_EQ(printers.jobs.front().printer, QStringLiteral("证书打印机"));
    EXPECT_EQ(printers.jobs.front().title, QStringLiteral("丙.doc"));
    EXPECT_EQ(printers.switches, (QStringList{QStringLiteral("证书打印机"), QStringLiteral("办公室")}));
    EXPECT_TRUE(engine.openDocuments().isEmpty()) << "the preview's document is closed, the copy drawn and closed";
    EXPECT_TRUE(status.lines.back().startsWith(QStringLiteral("已发送 1 张到 证书打印机，用时")));
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // A copy that is gone is told, and nothing is printed.
    QFile::remove(preview.shown.front());
    // A removed copy is named in a message, no job is sent and the default printer is still in
    // place.
    copies.print(preview.shown.front());
    EXPECT_EQ(printers.jobs.size(), 1);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.front().startsWith(QStringLiteral("丙.doc 没有打印：证书文件不存在")));
    EXPECT_EQ(printers.current, QStringLiteral("办公室"));
}

namespace {

// 导出PDF...: the range's records as PDFs in a folder the operator picks.
struct ExportTest : CommandsTest {
    FakePdfJoiner joiner;

    ExportTest() { commands.setPdfJoiner(&joiner); }
    // Builds paths inside 证书PDF under the program folder; with no name it is the folder itself.
    QString out(const QString& name = {}) const { return folder.file(QStringLiteral("证书PDF/") + name); }
    // Returns the file's contents as text, or <missing> when it cannot be opened, so a failed
    // comparison shows a readable value.
    QString fileText(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
    }
};

}  // namespace

// Export asks for a folder once, switches no printer and writes one PDF per record, named like the
// print copies. After Yes to the merge question it also writes the template's name plus -合并,
// joined in record order, and stores the folder under 导出PDF/目录.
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
    EXPECT_TRUE(dialogs.messages.isEmpty()) << "a run that went through closes with a line, no box";
    ASSERT_FALSE(status.lines.isEmpty());
    EXPECT_TRUE(status.lines.back().startsWith(QStringLiteral("已导出 3 份PDF，用时"))) << status.lines.back().toStdString();
    EXPECT_TRUE(status.lines.back().contains(QStringLiteral("保存在 ") + out())) << status.lines.back().toStdString();
    EXPECT_TRUE(status.lines.back().contains(QStringLiteral("合并为 ") + out(QStringLiteral("t-合并.pdf"))));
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

// Empty folderAnswers count as cancelling the folder choice and empty answers as No to the merge,
// so the first export writes nothing and the second writes three PDFs without joining them.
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

// exportPdf fails for record 1 and the joiner fails too; one message tells both, the joiner still
// receives the two PDFs that were made, and its error text goes to vorvel.log.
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

// Copies and sides stored for the bound template's path go with every job of that template.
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

// A print or an export places the photo only when both switches read exactly 真; with both on, one
// print and one export place 2 shapes in total.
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
