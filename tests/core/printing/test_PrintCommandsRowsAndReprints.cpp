// Printing the rows chosen in the grid, and printing again: the rest of a
// stopped range, what did not go through, and a previewed copy.
#include "CommandsTest.h"
#include "core/printing/outputs/PrintJobQueue.h"
#include "core/printing/run/CopyPrinter.h"
#include "core/printing/run/PrintCommands.h"
#include "core/word/TemplatePrintOptions.h"

#include <QFile>
#include <QHash>
#include <gtest/gtest.h>

using namespace vorvel;
using namespace vorvel::test;

TEST_F(CommandsTest, ChosenRowsArePrintedExactlyAndInRosterOrder)
{
    prepare(kEight);
    setRange(u"1", u"8");
    // Rows 9 and 0 lie outside the 8 records and are dropped. The repeated 2 prints once, and the
    // rest go in roster order: 2, then 4.
    commands.printRows({4, 2, 9, 2, 0});
    EXPECT_EQ(printedTexts(), (QStringList{QStringLiteral("2班:乙"), QStringLiteral("4班:丁")}))
        << "rows outside the roster are no records; each record once";
    EXPECT_EQ(printers.jobs.front().printer, QStringLiteral("证书打印机"));
    EXPECT_EQ(printers.current, QStringLiteral("办公室"));
    EXPECT_EQ(range.firstText(), QStringLiteral("1")) << "the range boxes are not the chosen rows";
    EXPECT_EQ(range.lastText(), QStringLiteral("8"));
    ASSERT_EQ(status.lines.size(), 1);
    EXPECT_TRUE(status.lines.front().startsWith(QStringLiteral("已发送 2 张到 证书打印机，用时")))
        << status.lines.front().toStdString();

    // Rows are previewed in roster order, so 丙 (3) comes before 戊 (5).
    commands.previewRows({5, 3});
    ASSERT_EQ(preview.shown.size(), 2);
    EXPECT_TRUE(preview.shown.front().endsWith(QStringLiteral("丙.doc")));
    EXPECT_TRUE(preview.shown.back().endsWith(QStringLiteral("戊.doc")));
    EXPECT_EQ(status.lines.back(), QStringLiteral("已预览 2 条"));
    // Only a range preview stores a record to resume at; chosen rows store nothing.
    EXPECT_EQ(lastRecordSetting(), QStringLiteral("<none>")) << "only a range preview is resumed at the next start";

    printers.switches.clear();
    // An empty choice and a choice wholly outside the roster return before any printer switch.
    commands.printRows({});
    commands.printRows({12});
    EXPECT_TRUE(printers.switches.isEmpty());
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(CommandsTest, ChosenRowsNeedATemplateToo)
{
    prepare(kEight, false);
    commands.printRows({2});
    commands.previewRows({2});
    EXPECT_EQ(dialogs.messages, QStringList(2, QStringLiteral("请先创建word打印模板并选择模板!")));
    EXPECT_TRUE(engine.calls.isEmpty());
}

TEST_F(CommandsTest, AStoppedRangeGoesOnWhereItStoppedAndOffersTheRest)
{
    prepare(kEight);
    // Record 1 fails; the operator stops before record 4.
    engine.failCall(QStringLiteral("saveActiveDocument"));
    progress.stopAt = 4;
    setRange(u"1", u"8");
    commands.printRange();
    EXPECT_EQ(printedTexts(), (QStringList{QStringLiteral("2班:乙"), QStringLiteral("3班:丙")}));
    // A stopped range moves its start to the first record not reached; its end stays.
    EXPECT_EQ(range.firstText(), QStringLiteral("4")) << "the first record not reached";
    EXPECT_EQ(range.lastText(), QStringLiteral("8"));
    // The offer counts failed record 1 plus records 4 to 8 not reached: 6.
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

TEST_F(CommandsTest, WhatDidNotGoThroughIsPrintedAgainOnRequestUntilItDoes)
{
    prepare(kEight);
    // The print system refuses 乙 and 丁 twice each, then takes them.
    QHash<QString, int> refusals;
    // Each title of 乙 or 丁 is refused while its count is 0 or 1, and the count goes up on every
    // try. Runs 1 and 2 refuse both, and run 3 takes them.
    PrintJobQueue jobs([&](const QString& printer, const QString& pdf, const QString& title, QString* error) {
        if ((title.contains(QStringLiteral("乙")) || title.contains(QStringLiteral("丁"))) && refusals[title]++ < 2) {
            *error = QStringLiteral("卡纸");
            return false;
        }
        // Accepted jobs are passed to the fixture's printers, so printedTexts sees them.
        return printers.printFile(printer, pdf, title, {}).has_value();
    });
    PrintCommands queued({roster, range, binding, recordJobs, producer, settings, dialogs, progress, office, jobs});
    // This PrintCommands has its own status line, separate from the fixture's commands.
    queued.setStatusLine(&status);
    // Two yes answers accept both offers to print the two refused records again.
    dialogs.offerAnswers = {true, true};
    setRange(u"1", u"5");
    queued.printRange();

    EXPECT_EQ(dialogs.offers, QStringList(2, QStringLiteral("重新打印这 2 条")));
    EXPECT_EQ(printedTexts(), (QStringList{QStringLiteral("1班:甲"), QStringLiteral("3班:丙"), QStringLiteral("5班:戊"),
                                           QStringLiteral("2班:乙"), QStringLiteral("4班:丁")}))
        << "each record once, the reprints last";
    // The totals are 5 for the range, then 2 for each reprint.
    EXPECT_EQ(progress.totals, (QList<int>{5, 2, 2}));
    EXPECT_EQ(status.lines.size(), 3);
    EXPECT_TRUE(status.lines.back().startsWith(QStringLiteral("已发送 2 张到 证书打印机，用时")));
    // The range was not stopped, so its boxes keep 1 to 5 through both reprints.
    EXPECT_EQ(range.firstText(), QStringLiteral("1")) << "a run that was not stopped keeps its range";
    EXPECT_EQ(printers.current, QStringLiteral("办公室"));
}

TEST_F(CommandsTest, ThePreviewedCopyIsPrintedAsItIsOnTheTemplatesPrinter)
{
    prepare(kEight);
    platform::JobOptions options;
    options.copies = 2;
    options.sides = platform::JobOptions::Sides::TwoSidedLongEdge;
    ASSERT_TRUE(TemplatePrintOptions(settings).store(binding.templatePath(), options));
    // CopyPrinter prints an existing copy file as it is, without merging a record again.
    CopyPrinter copies({binding, recordJobs, producer, office, printJobs, settings, dialogs, progress});
    copies.setStatusLine(&status);
    setRange(u"3", u"3");
    commands.previewRange();
    ASSERT_EQ(preview.shown.size(), 1);
    ASSERT_EQ(engine.openDocuments().size(), 1);
    printers.switches.clear();

    // The previewed copy goes to the template's printer with the template's stored options. The
    // default is switched there and back.
    copies.print(preview.shown.front());
    EXPECT_EQ(printedTexts(), QStringList{QStringLiteral("3班:丙")});
    EXPECT_EQ(printers.jobs.front().printer, QStringLiteral("证书打印机"));
    EXPECT_EQ(printers.jobs.front().title, QStringLiteral("丙.doc"));
    EXPECT_EQ(printers.jobs.front().options, options) << "the template's copies and sides, as a run prints them";
    EXPECT_EQ(printers.switches, (QStringList{QStringLiteral("证书打印机"), QStringLiteral("办公室")}));
    EXPECT_TRUE(engine.openDocuments().isEmpty()) << "the preview's document is closed, the copy drawn and closed";
    EXPECT_TRUE(status.lines.back().startsWith(QStringLiteral("已发送 1 张到 证书打印机，用时")));
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // A copy that is gone is told, and nothing is printed.
    QFile::remove(preview.shown.front());
    copies.print(preview.shown.front());
    EXPECT_EQ(printers.jobs.size(), 1);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.front().startsWith(QStringLiteral("丙.doc 没有打印：证书文件不存在")));
    EXPECT_EQ(printers.current, QStringLiteral("办公室"));
}
