// The run's printer made the default for a run and the start-up default put
// back after it, whatever the run or another program did meanwhile.
#include "TemplateBindingTest.h"
#include "core/word/JobPrinterScope.h"

#include <QFile>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace vorvel;
using namespace vorvel::test;

// A pick of 2 is kOffice, already the default, so nothing is switched; a pick of 0 switches to
// kCert and then back, giving two recorded switches.
TEST_F(TemplateBindingTest, RunSwitchesToTheJobPrinterAndBack)
{
    struct Case {
        const char* name;
        int pick;  // -1: no selection
        QStringList switches;
    };
    const Case cases[] = {
        {"no selection: the start-up default, nothing switched", -1, {}},
        {"selected printer is the default already", 2, {}},
        {"selected printer", 0, {kCert, kOffice}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fake keeps appending switches, and each case starts up again on the same binding.
        printers.switches.clear();
        startUp();
        if (c.pick >= 0)
            binding.rememberPrinter(c.pick);
        {
            // Building the scope activates the run's printer; activation() reports how that went.
            JobPrinterScope scope(binding, dialogs);
            EXPECT_TRUE(scope.activation().ok);
            EXPECT_EQ(printers.current, c.pick >= 0 ? printers.installed[c.pick] : kOffice);
            // restore() is called before the block ends, and the expected switch list shows the
            // scope's end adds no further switch after it.
            const PrinterSwitch back = scope.restore();
            EXPECT_TRUE(back.ok);
        }
        EXPECT_EQ(printers.switches, c.switches);
        EXPECT_EQ(printers.current, kOffice);
    }
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// The scope's destructor runs while the exception unwinds, so the start-up default comes back
// without an explicit restore.
TEST_F(TemplateBindingTest, RunEndingByAnExceptionStillRestoresTheDefault)
{
    startUp();
    binding.rememberPrinter(1);
    try {
        JobPrinterScope scope(binding, dialogs);
        ASSERT_EQ(printers.current, kSecond);
        throw std::runtime_error("the office went away");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(printers.current, kOffice);
    EXPECT_EQ(printers.switches, (QStringList{kSecond, kOffice}));
}

// A refused switch at the start leaves the default untouched, so there is nothing to restore. A
// refused restore at the end is reported once through the dialogs and leaves the run's printer as
// the default.
TEST_F(TemplateBindingTest, RefusedSwitchesAreReported)
{
    startUp();
    binding.rememberPrinter(0);

    // The switch to kCert is refused, so activation fails with a message naming the printer and
    // the fake's reason.
    printers.refused = {kCert};
    {
        JobPrinterScope scope(binding, dialogs);
        EXPECT_FALSE(scope.activation().ok);
        EXPECT_TRUE(scope.activation().message.contains(kCert));
        EXPECT_TRUE(scope.activation().message.contains(QStringLiteral("refused by the fake"))) << "the printers' reason";
    }
    EXPECT_EQ(printers.current, kOffice);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << "nothing changed, nothing to restore";

    // The switch to kCert now works, and only the switch back to kOffice is refused.
    printers.refused = {kOffice};
    {
        JobPrinterScope scope(binding, dialogs);
        EXPECT_TRUE(scope.activation().ok);
    }
    ASSERT_EQ(dialogs.messages.size(), 1) << "a restore that fails at the end of a run is told";
    EXPECT_TRUE(dialogs.messages[0].contains(kOffice));
    EXPECT_EQ(printers.current, kCert);
}

// With no default at start-up and no pick, the job printer is empty and activation fails before
// asking the printers for any switch.
TEST_F(TemplateBindingTest, RunWithoutAnyPrinterIsRefused)
{
    printers.current.clear();
    startUp();
    EXPECT_EQ(binding.jobPrinter(), QString());
    const PrinterSwitch result = binding.activateJobPrinter();
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.message.isEmpty());
    EXPECT_TRUE(printers.switches.isEmpty());
}

// startupDefaultPrinter stays the value read at start-up; without a pick, jobPrinter falls back to
// that value and not to the current default.
TEST_F(TemplateBindingTest, StartUpDefaultIsKeptWhileTheDefaultChanges)
{
    startUp();
    printers.current = kCert;  // switched by someone else meanwhile
    EXPECT_EQ(binding.startupDefaultPrinter(), kOffice);
    EXPECT_EQ(binding.jobPrinter(), kOffice);
    // The default is not the run's printer: another's choice, which stays.
    EXPECT_TRUE(binding.restoreDefaultPrinter().ok);
    EXPECT_EQ(printers.current, kCert);
    EXPECT_TRUE(printers.switches.isEmpty());
}

// Every case ends back on kOffice, the default read at start-up, and never on the default found
// when the second run began.
TEST_F(TemplateBindingTest, EveryRunRestoresTheDefaultFoundAtStartUp)
{
    struct Case {
        const char* name;
        int pick;                  // -1: no selection
        QStringList refusedFirst;  // printers the first run cannot switch to
        QString setBetweenRuns;    // the default another program sets; empty: none
        QString duringSecondRun;
    };
    const Case cases[] = {
        {"another program changes the default", 0, {}, kSecond, kCert},
        {"the first run could not restore it", 0, {kOffice}, QString(), kCert},
        {"no selection prints on the start-up default", -1, {}, kSecond, kOffice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the pick saved by the previous case would be loaded again by startUp.
        QFile::remove(settings.path());  // no printer bound from the case before
        printers.current = kOffice;
        printers.refused.clear();
        startUp();
        if (c.pick >= 0)
            binding.rememberPrinter(c.pick);
        {
            JobPrinterScope first(binding, dialogs);
            // Refusals are set after activation, so only the restore at the end of the first run
            // can be refused; in the second case that leaves kCert as the default.
            printers.refused = c.refusedFirst;
        }
        printers.refused.clear();
        if (!c.setBetweenRuns.isEmpty())
            printers.current = c.setBetweenRuns;
        ASSERT_NE(printers.current, kOffice) << "the default has moved away before the second run";
        {
            JobPrinterScope second(binding, dialogs);
            EXPECT_TRUE(second.activation().ok);
            // With no selection, the second run prints on kOffice, the start-up default, even
            // though kSecond is the current default.
            EXPECT_EQ(printers.current, c.duringSecondRun);
        }
        EXPECT_EQ(printers.current, kOffice);
        EXPECT_EQ(binding.startupDefaultPrinter(), kOffice);
    }
}
