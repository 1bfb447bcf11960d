/*
 * Checks two program windows that overlap their runs on one shared set of fake printers, and so on
 * one default printer. Each window has its own folder, settings and binding, with its template
 * bound to a printer. Each JobPrinterScope is ended by resetting its unique_ptr. The tests check
 * that a run's end puts back the start-up default only while the default is still that run's
 * printer. They also check that a default the user picks during a run is kept.
 */
#include "core/settings/SettingsFile.h"
#include "core/word/JobPrinterScope.h"
#include "core/word/TemplateBinding.h"
#include "fakes/FakeDialogs.h"
#include "fakes/FakePrinters.h"
#include "fakes/FakeShell.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>
#include <memory>

using namespace vorvel;
using namespace vorvel::test;

namespace {

const QString kOffice = QStringLiteral("office-laser");

// One window of the program, with its own program folder and template
// bound to its own printer, on the user's one default printer.
struct Window {
    TempProgramFolder folder;
    SettingsFile settings{folder.path()};
    FakeDialogs dialogs;
    FakeShell shell;
    TemplateBinding binding;

    // The template path is written before the binding loads, so the pick is bound to t.doc; the
    // index is looked up in the binding's own printer list.
    Window(FakePrinters& printers, const QString& printer)
        : binding(settings, printers, dialogs, shell)
    {
        settings.write(QStringLiteral("模板"), QStringLiteral("路径"), folder.file(QStringLiteral("t.doc")));
        binding.readStartupDefaultPrinter();
        binding.loadTemplateBinding();
        binding.rememberPrinter(int(binding.printerList().indexOf(printer)));
    }
};

}  // namespace

TEST(SharedDefaultPrinter, ARunPutsTheDefaultBackOnlyWhileItIsStillTheRunsOwn)
{
    struct Case {
        const char* name;
        QString printerA;
        QString printerB;
        bool aEndsFirst;
        QString afterFirstEnd;  // the default while the other run still goes on
    };
    const QString p1 = QStringLiteral("证书打印机");
    const QString p2 = QStringLiteral("vorvel-pdf-2");
    // Two printers, with A ending first: the default is B's printer, not A's, so A leaves it and B
    // restores kOffice later. When B ends first, B's own printer is the default and it goes back
    // to kOffice.
    const Case cases[] = {
        {"two printers, the first run ends first", p1, p2, true, p2},
        {"two printers, the second run ends first", p1, p2, false, kOffice},
        {"one printer, the first run ends first", p1, p1, true, kOffice},
        {"one printer, the second run ends first", p1, p1, false, kOffice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakePrinters printers;
        printers.installed = {kOffice, p1, p2};
        printers.current = kOffice;
        // Both windows read the start-up default before either run begins, so each holds kOffice.
        Window a(printers, c.printerA);
        Window b(printers, c.printerB);

        auto runA = std::make_unique<JobPrinterScope>(a.binding, a.dialogs);
        auto runB = std::make_unique<JobPrinterScope>(b.binding, b.dialogs);
        EXPECT_TRUE(runA->activation().ok && runB->activation().ok);
        // B was activated last, so its printer is the default while both runs go on.
        EXPECT_EQ(printers.current, c.printerB);
        (c.aEndsFirst ? runA : runB).reset();
        EXPECT_EQ(printers.current, c.afterFirstEnd);
        runA.reset();
        runB.reset();
        EXPECT_EQ(printers.current, kOffice) << "the user's default is back once both have ended";
        EXPECT_TRUE(a.dialogs.messages.isEmpty() && b.dialogs.messages.isEmpty());
    }
}

// The default was changed away from the run's printer during the run, so the run's end switches
// nothing back.
TEST(SharedDefaultPrinter, ADefaultChosenDuringTheRunStays)
{
    FakePrinters printers;
    printers.installed = {kOffice, QStringLiteral("证书打印机"), QStringLiteral("彩色打印机")};
    printers.current = kOffice;
    Window window(printers, QStringLiteral("证书打印机"));
    {
        JobPrinterScope run(window.binding, window.dialogs);
        EXPECT_EQ(printers.current, QStringLiteral("证书打印机"));
        printers.current = QStringLiteral("彩色打印机");  // the teacher, in the printer settings
    }
    EXPECT_EQ(printers.current, QStringLiteral("彩色打印机"));
    EXPECT_EQ(printers.switches, QStringList{QStringLiteral("证书打印机")}) << "nothing switched back";
}
