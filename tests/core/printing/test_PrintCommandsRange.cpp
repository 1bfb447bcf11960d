// Printing and previewing the range in the boxes: all records, ranges that
// hold none or reach beyond the roster, and the one-record walk.
#include "CommandsTest.h"
#include "core/roster/RosterColumns.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace vorvel;
using namespace vorvel::test;

TEST_F(CommandsTest, OneRecordRangePrintsItOnTheTemplatesPrinterAndWalksOn)
{
    prepare(kEight);
    setRange(u"3", u"3");
    commands.printRange();
    EXPECT_EQ(printedTexts(), QStringList{QStringLiteral("3班:丙")});
    // The job goes to the template's printer, while the start-up default, 办公室, is restored after
    // the run.
    EXPECT_EQ(printers.jobs.front().printer, QStringLiteral("证书打印机"));
    EXPECT_EQ(printers.jobs.front().title, QStringLiteral("丙.doc"));
    EXPECT_EQ(printers.current, QStringLiteral("办公室")) << "the default is back after the run";
    // A one-record range walks both boxes on to the next record, 4 to 4, ready for the next press.
    EXPECT_EQ(range.firstText(), QStringLiteral("4"));
    EXPECT_EQ(range.lastText(), QStringLiteral("4"));
    commands.printRange();
    EXPECT_EQ(printedTexts().last(), QStringLiteral("4班:丁"));
    EXPECT_EQ(lastRecordSetting(), QStringLiteral("<none>")) << "printing stores nothing";
    // Each one-record run still opens the progress with a total of 1, once per run.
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
    // A start beyond the 8 records returns before any printer switch, for both print and preview.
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
    // The boxes are clamped to the roster: -2 to 2 prints records 1 and 2, and 7 to 20 prints 7
    // and 8.
    setRange(u"-2", u"2");
    commands.printRange();
    setRange(u"7", u"20");
    commands.printRange();
    EXPECT_EQ(printedTexts(), (QStringList{QStringLiteral("1班:甲"), QStringLiteral("2班:乙"), QStringLiteral("7班:庚"),
                                           QStringLiteral("8班:辛")}));
}

TEST_F(CommandsTest, PrintAllAsksFirstAndSetsTheBoxes)
{
    prepare(kEight);
    // No answer is queued, so the question is answered No and the boxes stay empty.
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
    // Each progress step reads "number:name", here the second step for record 2.
    EXPECT_EQ(progress.steps.at(1), QStringLiteral("2:乙"));
}

TEST_F(CommandsTest, PrintAllOfOneRecordOrNone)
{
    // With one record, printAll covers 1 to 1. That one-record range walks on to 2 to 2.
    prepare({QStringLiteral("甲")});
    dialogs.answers = {true};
    commands.printAll();
    EXPECT_EQ(printers.jobs.size(), 1);
    EXPECT_EQ(range.firstText(), QStringLiteral("2"));
    EXPECT_EQ(range.lastText(), QStringLiteral("2"));

    // Deleting the only record leaves none. printAll sets the boxes to 1 to 0 and switches no
    // printer.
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
    // The false leaves no template chosen, so each of the three commands gives the same message
    // and touches nothing.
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
    // Records 5 to 7 have no name, so their copies are named 临时 plus the record number. The two 张伟
    // records get the number in brackets.
    prepare({QStringLiteral("张伟"), QStringLiteral("乙"), QStringLiteral("张伟"), QStringLiteral("丁"), QString(), QString(),
             QString()});
    setRange(u"5", u"7");
    commands.printRange();
    setRange(u"6", u"6");
    // Printing record 6 again replaces only its own copy: six files for seven jobs.
    commands.printRange();
    setRange(u"1", u"3");
    commands.printRange();
    const QStringList copies = QDir(folder.file(QStringLiteral("打印记录"))).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(copies, (QStringList{QStringLiteral("临时5.doc"), QStringLiteral("临时6.doc"), QStringLiteral("临时7.doc"),
                                   QStringLiteral("乙.doc"), QStringLiteral("张伟(1).doc"), QStringLiteral("张伟(3).doc")}));
    EXPECT_EQ(printers.jobs.size(), 7) << "every record printed";
    // The second job of the first run, records 5 to 7, is record 6.
    EXPECT_EQ(printers.jobs.at(1).title, QStringLiteral("临时6.doc"));
}

TEST_F(CommandsTest, PreviewStoresTheRangeStartAndClosesThePreviousPreview)
{
    prepare(kEight);
    setRange(u"3", u"3");
    // A preview of 3 to 3 walks on and stores 4 as the record to resume at.
    commands.previewRange();
    EXPECT_EQ(lastRecordSetting(), QStringLiteral("4"));
    EXPECT_EQ(preview.shown.size(), 1);
    EXPECT_TRUE(printers.jobs.isEmpty());

    setRange(u"3", u"5");
    // A range of several records stores its start 3 and does not walk. It shows three more copies,
    // four in all.
    commands.previewRange();
    EXPECT_EQ(lastRecordSetting(), QStringLiteral("3"));
    EXPECT_EQ(range.lastText(), QStringLiteral("5"));
    EXPECT_EQ(preview.shown.size(), 4);
    // Each preview closes the document of the one before, so only one stays open.
    EXPECT_EQ(engine.openDocuments().size(), 1) << "only the last preview stays open";
    EXPECT_EQ(printers.current, QStringLiteral("办公室"));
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
        // The lists are cleared in each case, so each check sees only that case's run.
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

TEST_F(CommandsTest, CopiesAndProgressAreNamedAfterTheColumnNamed姓名)
{
    // An empty roster is prepared; each case sets its own columns and one row.
    prepare({});
    const struct {
        const char* what;
        QStringList columns;
        QString copy;
    } cases[] = {
        {"姓名 in column 3",
         {QStringLiteral("学号"), QStringLiteral("班级"), QStringLiteral("姓名")},
         QStringLiteral("张三.doc")},
        {"姓名 with blanks around it",
         {QStringLiteral("班级"), QStringLiteral("学号"), QStringLiteral(" 姓名 ")},
         QStringLiteral("张三.doc")},
        {"no 姓名: column 2",
         {QStringLiteral("学号"), QStringLiteral("班级"), QStringLiteral("名字")},
         QStringLiteral("三年级(2)班.doc")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folder.file(QStringLiteral("打印记录"))).removeRecursively();
        progress.steps.clear();
        rosterColumns::setColumns(roster, c.columns);
        while (roster.rowCount() > 1)
            roster.deleteRow(1);
        // The row is tab separated. 张三 is in column 3 and the class text in column 2.
        appendRosterRows(roster, QStringLiteral("11\t三年级(2)班\t张三\r\n"));
        commands.printRows({1});
        // The copies folder is emptied in each case, so it must hold just this case's copy.
        EXPECT_EQ(QDir(folder.file(QStringLiteral("打印记录"))).entryList(QDir::Files), QStringList{c.copy});
        // The progress step is "1:" plus the copy name with ".doc" chopped off, e.g. "1:张三".
        EXPECT_EQ(progress.steps, QStringList{QStringLiteral("1:") + c.copy.chopped(4)});
        EXPECT_EQ(printers.jobs.back().title, c.copy);
    }
}
