// Runs that do not all go through: stopped, failed records and their report,
// the print system, the office or the printer refusing, and a template whose
// placeholders the roster lacks.
#include "CommandsTest.h"
#include "core/printing/merge/TemplateReview.h"
#include "core/printing/outputs/PrintJobQueue.h"
#include "core/printing/run/PrintCommands.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace vorvel;
using namespace vorvel::test;

TEST_F(CommandsTest, StoppingARunKeepsWhatWasDoneAndRestoresThePrinter)
{
    prepare(kEight);
    // The stop takes effect when the progress reaches step 3, so records 1 and 2 are printed.
    // Records 3 to 8 are reported as not done in one message.
    progress.stopAt = 3;
    setRange(u"1", u"8");
    commands.printRange();
    EXPECT_EQ(printers.jobs.size(), 2);
    // The progress box is closed exactly once, even on a stop.
    EXPECT_EQ(progress.finished, 1);
    EXPECT_EQ(printers.current, QStringLiteral("办公室"));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.front().contains(QStringLiteral("第3条至第8条")));
}

TEST_F(CommandsTest, FailedRecordsAreToldOnceAtTheEndAndTheOthersGoThrough)
{
    prepare(kEight);
    // Unlike failCall, the office dies during record 1's save. The second office start shows the
    // run starts a new office and goes on with records 2 and 3.
    engine.dieDuring(QStringLiteral("saveActiveDocument"));
    setRange(u"1", u"3");
    commands.printRange();
    EXPECT_EQ(printedTexts(), (QStringList{QStringLiteral("2班:乙"), QStringLiteral("3班:丙")}));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.front().contains(QStringLiteral("第1条 甲")));
    EXPECT_EQ(engine.officeStarts, 2) << "a fresh office for the record after";

    // A template that went missing fails every record, and says so once.
    dialogs.messages.clear();
    // With the template file removed, every one of the 8 records fails. They are summed up in a
    // single message as 8 of 8 not done.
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
    // A separate PrintCommands is built from the fixture's parts with this queue, leaving the
    // fixture's `commands` on its usual queue.
    PrintCommands queued({roster, range, binding, recordJobs, producer, settings, dialogs, progress, office, jobs});
    setRange(u"1", u"3");
    queued.printRange();
    ASSERT_EQ(dialogs.messages.size(), 1);
    // The box carries the command's own wording for a refused job; the print system's error text
    // goes only to the log.
    EXPECT_TRUE(dialogs.messages.front().contains(QStringLiteral("第2条 乙：打印机拒绝了任务")))
        << dialogs.messages.front().toStdString();
    EXPECT_TRUE(dialogs.messages.front().contains(QStringLiteral("共 3 条中有 1 条没有完成")));
    QFile log(folder.file(QStringLiteral("vorvel.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral("打印机已停用")))
        << "the print system's words are in the log";
}

TEST_F(CommandsTest, AnOfficeThatCannotStartEndsTheRunWithOneMessage)
{
    prepare(kEight);
    // The office cannot connect. The single connect call shows the run does not retry for each of
    // the 8 records, and one message ends it.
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
    // Making 证书打印机 the default is refused, so the print run cannot start.
    printers.refused = {QStringLiteral("证书打印机")};
    setRange(u"2", u"2");
    commands.printRange();
    EXPECT_TRUE(printers.jobs.isEmpty());
    EXPECT_EQ(dialogs.messages.size(), 1);
    // Nothing was printed, so the one-record range does not walk on.
    EXPECT_EQ(range.firstText(), QStringLiteral("2"));
    // The template check opened a progress box before the printer switch failed; it must still be
    // closed once.
    EXPECT_EQ(progress.finished, 1) << "the template check's busy box is gone, else the window stays blocked";

    // Preview does not switch the default printer, so the same refusal does not stop it.
    commands.previewRange();
    EXPECT_EQ(preview.shown.size(), 1);
}

TEST_F(CommandsTest, FailureReportOfAWholeRunCountsTheRecordsItDoesNotList)
{
    QStringList names;
    // Forty records, all failing because the template is removed, give a report longer than the
    // box lists.
    for (int i = 1; i <= 40; ++i)
        names.append(QStringLiteral("学生%1").arg(i));
    prepare(names);
    QFile::remove(folder.file(QStringLiteral("t.doc")));
    setRange(u"1", u"40");
    commands.printRange();
    ASSERT_EQ(dialogs.messages.size(), 1);
    const QStringList lines = dialogs.messages.front().split(u'\n');
    // Listed failures are the lines that begin with "第N条 ".
    const QStringList listed = lines.filter(QRegularExpression(QStringLiteral("^第\\d+条 ")));
    ASSERT_LT(listed.size(), 40) << "a report of 40 lines would not fit on the screen";
    EXPECT_TRUE(listed.front().startsWith(QStringLiteral("第1条 学生1：")));
    // The line after the last listed failure counts the rest. For example, if 15 are listed, it
    // reads "……另有 25 条".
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
    // Run 2 starts with 证书打印机 as the default, yet puts back 办公室. The printer restored is the one
    // from start-up, not the one current when the run began.
    commands.printRange();
    EXPECT_EQ(printers.current, QStringLiteral("办公室"));

    // Another program moves the default. Even a preview puts the start-up default back.
    printers.current = QStringLiteral("别的打印机");
    commands.previewRange();
    EXPECT_EQ(printers.current, QStringLiteral("办公室"));
    // Run 1 printed record 1 and walked to 2, so run 2 printed record 2. The preview added no job.
    EXPECT_EQ(printedTexts(), (QStringList{QStringLiteral("1班:甲"), QStringLiteral("2班:乙")}));
}

TEST_F(CommandsTest, WhatTheOfficeHasToTellIsShownOnceAfterTheRun)
{
    prepare(kEight);
    // The office reports a notice while working. It is shown after the run, once, and is not
    // counted as a failure.
    engine.notice = QStringLiteral("临时文件夹中的文件属于另一个帐户");
    setRange(u"1", u"2");
    commands.printRange();
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("临时文件夹中的文件属于另一个帐户")});
    EXPECT_EQ(printers.jobs.size(), 2) << "the run itself went through";
    // A second run with the same notice shows no new box.
    commands.printRange();
    EXPECT_EQ(dialogs.messages.size(), 1) << "told once";
}

TEST_F(CommandsTest, APreviewThatFailsIsToldWithoutAnOfferToPrint)
{
    prepare(kEight);
    // Saving fails, so the preview has no document to show. Nothing is offered for printing, and
    // the status line counts the failure.
    engine.failCall(QStringLiteral("saveActiveDocument"));
    setRange(u"3", u"3");
    commands.previewRange();
    EXPECT_TRUE(dialogs.offers.isEmpty());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.front().contains(QStringLiteral("第3条 丙")));
    EXPECT_EQ(status.lines, QStringList{QStringLiteral("没有预览，1 条没有完成")});
}

TEST_F(CommandsTest, PlaceholdersTheRosterLacksAreToldBeforePrinting)
{
    prepare(kEight);
    // Only with a TemplateReview attached are the template's placeholders checked against the
    // roster before a run.
    TemplateReview check(office, session, progress);
    commands.setTemplateReview(&check);
    // The template holds |1| and |2|, which the roster fills, |12|, which it lacks, and a |2
    // closed by a full-width bar. Both problems are named in one question.
    folder.writeBytes(QStringLiteral("t.doc"), QByteArrayLiteral("|1|:|2|:|12|:|2\xEF\xBD\x9C"));  // "|2｜"
    const QString question = QStringLiteral(
        "模板中的 |12| 在名册中没有对应的列；|2｜ 的写法不对（竖线或数字的全角半角要一致），不会被替换\n"
        "这些地方会原样印在证书上。仍要打印吗？");
    setRange(u"3", u"3");
    commands.printRange();
    EXPECT_EQ(dialogs.questions, QStringList{question});
    // No answer was queued, so the question is answered No. Nothing is printed and the printer is
    // never switched.
    EXPECT_TRUE(printers.jobs.isEmpty()) << "No prints nothing";
    EXPECT_TRUE(printers.switches.isEmpty());
    EXPECT_EQ(range.firstText(), QStringLiteral("3"));

    dialogs.answers = {true};
    // After yes, the unmatched placeholders are printed as they stand.
    commands.printRows({3});
    EXPECT_EQ(printedTexts(), QStringList{QStringLiteral("3班:丙:|12|:|2｜")});

    // A preview does not ask. It puts the first line of the same text into the status line.
    commands.previewRange();
    EXPECT_EQ(dialogs.questions.size(), 2) << "a preview shows the problem instead of asking";
    EXPECT_EQ(status.lines.back(), QStringLiteral("已预览第 3 条；") + question.section(u'\n', 0, 0));

    // Read once from a copy of the template, and again once the template changed.
    EXPECT_EQ(engine.operations().count(QStringLiteral("readText")), 1);
    for (const FakeDocumentEngine::Call& call : engine.calls)
        EXPECT_NE(call.arguments.value(0), folder.file(QStringLiteral("t.doc"))) << "the template itself is never opened";
    // Rewriting the template makes the next run read it again. This time it fits, so no question
    // is asked.
    folder.writeBytes(QStringLiteral("t.doc"), QByteArrayLiteral("|1|:|2|"));
    setRange(u"4", u"4");
    commands.printRange();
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

TEST_F(CommandsTest, AnEmptyTemplateIsRefusedAtEveryRunWhateverItsTextReadLikeBefore)
{
    prepare(kEight);
    TemplateReview check(office, session, progress);
    commands.setTemplateReview(&check);
    // set.ini names a template that has since become empty.
    folder.writeBytes(QStringLiteral("t.doc"), QByteArray());
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        dialogs.messages.clear();
        // Yes answers are queued so that a question, if one were asked, could not stop the run;
        // the check requires none to be asked.
        dialogs.answers = {true, true};
        setRange(u"3", u"3");
        commands.printRange();
        EXPECT_TRUE(dialogs.questions.isEmpty()) << dialogs.questions.join(u'\n').toStdString();
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_TRUE(dialogs.messages.front().contains(QStringLiteral("模板文件是空的（0 字节）")))
            << dialogs.messages.front().toStdString();
        EXPECT_TRUE(printers.jobs.isEmpty());
    }
}
