/*
 * Tests how the print commands guard a run against an office call that hangs, a stop pressed
 * during that hang, an office that hangs while starting, a template that cannot be printed, a
 * template with no placeholders, and a printer queue that is paused, refusing jobs or gone.
 * GuardedRig puts short limits on the office's watchdog and steps the rig's office clock forward
 * while the engine reports a hang, so no test waits in real time. Each test prepares the four
 * records of kFour and arranges a fault on the engine, folder, printers or dialogs. It then calls
 * printRecords and checks what reached the printers, what the operator was told or asked, and the
 * engine's counts.
 */
#include "support/CommandsRig.h"
#include "support/ShortOfficeLimits.h"

#include <QFile>
#include <QDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace vorvel;
using namespace vorvel::test;

namespace {

// The four record names used by every run here; expected job texts such as 1班:甲 pair a record's
// row with its name.
const QStringList kFour = {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"), QStringLiteral("丁")};

// The print commands with short time limits on the office, whose time
// passes while one of its calls hangs.
struct GuardedRig : CommandsRig {
    GuardedRig()
    {
        // The limits are set at construction, before any run, so every test in this fixture runs
        // against the short limits unless it changes them itself.
        office.watchdog().setLimits(shortOfficeLimits());
        // A do-nothing action, so that a hang in a test that gives no action of its own still lets
        // office time pass.
        whenHanging([] {});
    }
    // Joins every message with newlines, so one contains check searches all that the operator was
    // told in a run.
    QString told() const { return dialogs.messages.join(u'\n'); }
    // Calls `then` on the GUI thread once a call of the office hangs, before
    // any time passes.
    void whenHanging(std::function<void()> then)
    {
        // The first callable tells stepWhile whether to keep stepping: false while the engine is
        // not hanging, true during a hang; the second callable releases the engine's hang.
        officeTime.stepWhile(
            [this, then, called = false]() mutable {
                if (!engine.hanging())
                    return false;
                // std::exchange sets called to true and returns its old value, so then runs on the
                // first look at a hang only, not on every step; called is a mutable capture, so it
                // keeps its value between calls of this lambda.
                if (!std::exchange(called, true))
                    then();
                return true;
            },
            [this] { engine.releaseHang(); });
    }
};

// Joins gtest's fixture with GuardedRig so the TEST_F bodies reach the rig's members directly.
struct GuardTest : ::testing::Test, GuardedRig {};

}  // namespace

TEST_F(GuardTest, AHungOfficeCostsOneRecordAndAFreshOnePrintsTheRest)
{
    prepare(kFour);
    // Record 1 prints on its own first, before the hang is arranged, so only record 2's save
    // hangs.
    printRecords(1, 1);
    // Record 2 hangs, in the middle of the crossing of records 2 to 4.
    engine.hangDuring(QStringLiteral("saveActiveDocument"));
    printRecords(2, 4);
    // 乙 is missing: the hung record is given up, and 丙 and 丁 print on an office started afresh,
    // which is why officeStarts is 2 and aborts is 1.
    EXPECT_EQ(printers.jobTexts(), (QStringList{QStringLiteral("1班:甲"), QStringLiteral("3班:丙"), QStringLiteral("4班:丁")}));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(told().contains(QStringLiteral("第2条 乙：办公软件没有响应"))) << told().toStdString();
    EXPECT_EQ(engine.aborts(), 1);
    EXPECT_EQ(engine.officeStarts, 2);
    // The run switched the default to the template's printer; after the hang it must still be set
    // back to 办公室.
    EXPECT_EQ(printers.current, QStringLiteral("办公室")) << "the default is back";
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("打印记录/甲.doc")))) << "copies written so far stay";
}

TEST_F(GuardTest, StopAnswersWithinASecondWhileTheOfficeHangs)
{
    platform::OfficeTimeLimits limits = office.watchdog().limits();
    // A call limit of a minute keeps the watchdog from ending the hang first, so only the stop can
    // end it.
    limits.callMs = 60000;
    office.watchdog().setLimits(limits);
    prepare(kFour);
    printRecords(1, 1);
    engine.hangDuring(QStringLiteral("saveActiveDocument"));
    // The operator presses 停止 while record 2 hangs, long before its limit.
    std::optional<std::chrono::milliseconds> pressed;
    // Presses stop at the first look at the hang and notes the office time of the press.
    whenHanging([&] {
        progress.stopped = true;
        pressed = officeTime.now();
    });
    printRecords(2, 4);
    ASSERT_TRUE(pressed);
    // Measured on office time: from the press to the end of printRecords may take at most the stop
    // grace plus two watchdog ticks.
    EXPECT_LE(officeTime.now() - *pressed, std::chrono::milliseconds(limits.stopGraceMs + 2 * limits.tickMs))
        << "from 停止 to the end of the run: the grace and a look";
    EXPECT_EQ(engine.aborts(), 1);
    // Only the record printed before the hang; records 2 to 4 went to no printer.
    EXPECT_EQ(printers.jobTexts(), QStringList{QStringLiteral("1班:甲")});
    ASSERT_EQ(dialogs.messages.size(), 1);
    // Records 2, 3 and 4 are counted as not handled, 3 in all, and named as a range.
    EXPECT_TRUE(told().contains(QStringLiteral("已按要求停止：3 条没有处理（第2条至第4条）"))) << told().toStdString();
    EXPECT_EQ(printers.current, QStringLiteral("办公室"));
}

TEST_F(GuardTest, AnOfficeThatHangsWhileStartingEndsTheRun)
{
    prepare(kFour);
    // The office dies as the check of the template ends; the first record's
    // connect (the second) starts a fresh one, which hangs.
    engine.dieDuring(QStringLiteral("closeDocument"));
    // The 1 picks the second connect, the one the comment above gives to the first record.
    engine.hangDuring(QStringLiteral("connect"), 1);
    printRecords(1, 4);
    EXPECT_TRUE(printers.jobs.isEmpty());
    // The operator hears both that the office did not answer and that the run ended because the
    // office could not be used.
    EXPECT_TRUE(told().contains(QStringLiteral("办公软件没有响应"))) << told().toStdString();
    EXPECT_TRUE(told().contains(QStringLiteral("办公软件无法使用，已中止"))) << told().toStdString();
    EXPECT_EQ(printers.current, QStringLiteral("办公室"));
}

// Each case builds its own GuardedRig, so the fault one case leaves behind cannot reach the next.
TEST_F(GuardTest, ATemplateThatCannotBePrintedIsRefusedBeforeTheFirstRecord)
{
    struct Case {
        const char* name;
        std::function<void(GuardedRig&)> spoil;
        QString told;
    };
    // The template file that prepare writes; each spoil replaces or breaks it after prepare.
    const auto templatePath = [](GuardedRig& rig) { return rig.folder.file(QStringLiteral("t.doc")); };
    const Case cases[] = {
        {"empty", [&](GuardedRig& rig) { rig.folder.writeBytes(QStringLiteral("t.doc"), {}); },
         QStringLiteral("模板文件是空的（0 字节）")},
        {"a pipe",
         [&](GuardedRig& rig) {
             QFile::remove(templatePath(rig));
             // A named pipe with mode 0600 takes the template's place; mkfifo returns 0 on
             // success.
             ASSERT_EQ(::mkfifo(QFile::encodeName(templatePath(rig)).constData(), 0600), 0);
         },
         QStringLiteral("不是普通文件")},
        {"a folder",
         [&](GuardedRig& rig) {
             QFile::remove(templatePath(rig));
             // A directory of the same name in place of the template file.
             QDir().mkdir(templatePath(rig));
         },
         QStringLiteral("不是普通文件")},
        {"not opened by the office", [](GuardedRig& rig) { rig.engine.failCall(QStringLiteral("openDocument")); },
         QStringLiteral("openDocument failed as the test asked")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GuardedRig rig;
        rig.prepare(kFour);
        c.spoil(rig);
        rig.printRecords(1, 4);
        ASSERT_EQ(rig.dialogs.messages.size(), 1) << rig.told().toStdString();
        EXPECT_TRUE(rig.told().startsWith(QStringLiteral("模板不能用来打印："))) << rig.told().toStdString();
        EXPECT_TRUE(rig.told().contains(c.told)) << rig.told().toStdString();
        EXPECT_TRUE(rig.printers.jobs.isEmpty());
        // The template is checked before the printer is switched, so a refused template leaves the
        // default printer alone.
        EXPECT_TRUE(rig.printers.switches.isEmpty()) << "refused before the printer is switched";
        EXPECT_EQ(rig.engine.operations().count(QStringLiteral("exportPdf")), 0);
        // The range field still shows its first record, so the operator can run the same range
        // again.
        EXPECT_EQ(rig.range.firstText(), QStringLiteral("1")) << "the range stays";
    }
}

TEST_F(GuardTest, ATemplateWithoutPlaceholdersAsksOnce)
{
    prepare(kFour);
    // With the roster prepared here, none of these bar-and-digit spellings counts as a
    // placeholder, so the template has none.
    folder.writeBytes(QStringLiteral("t.doc"), QByteArrayLiteral("荣誉证书 |12| ｜3| 2|"));
    printRecords(1, 4);
    EXPECT_EQ(dialogs.questions,
              QStringList{QStringLiteral("模板中没有任何占位符（如 |2|），4 张证书将完全相同。\n仍要打印吗？")});
    // No answer is queued, and the test expects this first question to end as No, with nothing
    // printed.
    EXPECT_TRUE(printers.jobs.isEmpty()) << "No prints nothing";

    // Queuing a Yes lets all 4 records print; questions accumulates over the rig's runs, so 2
    // means one question for each run.
    dialogs.answers = {true};
    printRecords(1, 4);
    EXPECT_EQ(printers.jobs.size(), 4);
    EXPECT_EQ(dialogs.questions.size(), 2) << "one question a run";

    // Any spelling of a column's placeholder is one, and a preview never asks.
    for (const char16_t* text : {u"｜２｜", u"|２|", u"｜2｜", u"|1|"}) {
        CommandsRig rig;
        rig.prepare(kFour);
        rig.folder.writeBytes(QStringLiteral("t.doc"), QString::fromUtf16(text).toUtf8());
        // One record printed first; the preview of record 2 that follows must ask nothing and adds
        // no job, which leaves the job count at 1.
        rig.printRecords(1, 1);
        rig.range.setSingle(QStringLiteral("2"));
        rig.commands.previewRange();
        EXPECT_TRUE(rig.dialogs.questions.isEmpty()) << QString::fromUtf16(text).toStdString();
        EXPECT_EQ(rig.printers.jobs.size(), 1);
    }
}

TEST_F(GuardTest, ThePrintersQueueIsLookedAtBeforeTheRun)
{
    const QString cert = QStringLiteral("证书打印机");
    struct Case {
        const char* name;
        std::function<void(CommandsRig&)> arrange;
        QString question;  // empty: none
        QString refusal;   // empty: none
    };
    const Case cases[] = {
        {"paused",
         [&](CommandsRig& rig) { rig.printers.stopped = {cert}; },
         QStringLiteral("打印机 证书打印机 已暂停，仍要发送吗？"),
         {}},
        {"refusing jobs",
         [&](CommandsRig& rig) { rig.printers.rejecting = {cert}; },
         QStringLiteral("打印机 证书打印机 现在不接受打印任务，仍要发送吗？"),
         {}},
        {"removed while the program ran",
         [&](CommandsRig& rig) { rig.printers.removed = {cert}; },
         {},
         QStringLiteral("打印机“证书打印机”已不存在（可能已被删除或改名）。\n请在打印机列表中另选一台打印机。")},
        {"bound printer gone at start-up",
         [&](CommandsRig& rig) {
             rig.printers.installed.removeOne(cert);
             // The binding is read again after the printer is taken out of the installed list, so
             // it finds its bound printer gone.
             rig.binding.loadTemplateBinding();
         },
         QStringLiteral("模板的打印机“证书打印机”已不存在，要改在默认打印机“办公室”上打印吗？"),
         {}},
        {"gone, and no default either",
         [&](CommandsRig& rig) {
             rig.printers.installed.removeOne(cert);
             rig.printers.current.clear();
             // The start-up default is read again after current is cleared, so the binding sees
             // that there is no default printer either.
             rig.binding.readStartupDefaultPrinter();
             rig.binding.loadTemplateBinding();
         },
         {},
         QStringLiteral("模板的打印机“证书打印机”已不存在，系统也没有默认打印机。\n请在打印机列表中另选一台打印机。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs twice, once answering No and once Yes, on a fresh rig each time.
        for (const bool yes : {false, true}) {
            CommandsRig rig;
            rig.prepare(kFour);
            c.arrange(rig);
            rig.dialogs.answers = {yes};
            rig.printRecords(1, 2);
            // A case asks its question exactly once or not at all, whichever answer is queued.
            EXPECT_EQ(rig.dialogs.questions, c.question.isEmpty() ? QStringList() : QStringList{c.question});
            if (!c.refusal.isEmpty()) {
                EXPECT_EQ(rig.dialogs.messages, QStringList{c.refusal});
                // A refusal comes before the engine is called at all.
                EXPECT_TRUE(rig.engine.calls.isEmpty()) << "nothing merged";
            }
            // No prints nothing, and a refused run prints nothing whatever the answer.
            if (!yes || !c.refusal.isEmpty()) {
                EXPECT_TRUE(rig.printers.jobs.isEmpty());
            }
            // Only a run answered Yes may switch the default printer.
            EXPECT_TRUE(rig.printers.switches.isEmpty() || yes) << "a run said No to does not switch the default";
        }
    }
}

TEST_F(GuardTest, JobsAPausedPrinterHoldsAreNamedAfterTheRun)
{
    prepare(kFour);
    printers.stopped = {QStringLiteral("证书打印机")};
    // Yes is queued so the run sends to the paused printer; the message after the run lists each
    // of the 3 files still held in its queue.
    dialogs.answers = {true};
    printRecords(1, 3);
    EXPECT_EQ(printers.jobs.size(), 3);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.front(),
              QStringLiteral("打印机 证书打印机 已暂停：本次发送的任务中有 3 个还在队列里，没有打印：\n甲.doc\n乙.doc\n丙.doc"));
}
