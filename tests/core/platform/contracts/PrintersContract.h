/*
 * Defines a typed gtest contract for any platform::Printers. It runs against a Harness that
 * supplies the printers, a queue of the test's own, operator actions on that queue, and a PDF to
 * print. SetUp skips every test when the harness has no queue. The tests check that the queue is
 * listed and ready, and that an unknown printer is refused by name and leaves the default alone.
 * They also check that the default can be set and restored, that a job on a paused queue waits as
 * held, and that a queue refusing jobs refuses a print by name.
 */
#pragma once

// What every Printers does, the fake as CUPS. An implementation's test
// instantiates the suite with a harness of its own:
//
//   struct Harness {
//       platform::Printers& printers();
//       // A ready queue of the test's own; empty when none could be made
//       // (the tests then skip).
//       QString queue();
//       // What an operator does to that queue at the print system.
//       bool pause();
//       bool refuseJobs();
//       // A small PDF to print, in a folder of the test's own.
//       QString pdf();
//   };
//
//   INSTANTIATE_TYPED_TEST_SUITE_P(Cups, PrintersContract, CupsHarness);

#include "core/platform/Printers.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <optional>

namespace vorvel::test {

template <typename Harness>
class PrintersContract : public ::testing::Test {
protected:
    // The harness is declared first because the members below are initialized from it in
    // declaration order.
    Harness harness;
    platform::Printers& printers = harness.printers();
    const QString queue = harness.queue();
    // The process id keeps this name apart from names used by other runs.
    const QString unknown = QStringLiteral("没有这台打印机-%1").arg(QCoreApplication::applicationPid());

    void SetUp() override
    {
        // Skipping in SetUp also skips the test body.
        if (queue.isEmpty())
            GTEST_SKIP() << "no queue of the test's own; start a cupsd with scripts/start-cups.sh";
    }

    // The phase of the newest of this user's jobs on the queue with this title.
    std::optional<platform::PrintJobState::Phase> phaseOf(const QString& title) const
    {
        // Keeps the phase of the job with the largest id among those with the title. An older job
        // with the same title therefore does not decide the phase. If no job matches, the result
        // is nullopt.
        std::optional<platform::PrintJobState::Phase> phase;
        int newest = 0;
        for (const platform::PrintJobState& job : printers.jobStates(queue))
            if (job.title == title && job.id > newest) {
                newest = job.id;
                phase = job.phase;
            }
        return phase;
    }
};

TYPED_TEST_SUITE_P(PrintersContract);

TYPED_TEST_P(PrintersContract, AQueueOfItsOwnIsInstalledAndReady)
{
    EXPECT_TRUE(this->printers.installedPrinters().contains(this->queue));
    const platform::PrinterQueueState state = this->printers.queueState(this->queue);
    EXPECT_TRUE(state.exists);
    EXPECT_FALSE(state.stopped);
    EXPECT_TRUE(state.acceptingJobs);
    EXPECT_TRUE(this->printers.heldJobs(this->queue).isEmpty());
}

TYPED_TEST_P(PrintersContract, APrinterThatIsNotThereIsRefusedByName)
{
    platform::Printers& printers = this->printers;
    // The default is recorded first so the test can show that a refused change leaves it alone.
    const QString before = printers.defaultPrinter();
    EXPECT_FALSE(printers.installedPrinters().contains(this->unknown));
    EXPECT_FALSE(printers.queueState(this->unknown).exists);
    EXPECT_TRUE(printers.heldJobs(this->unknown).isEmpty());
    EXPECT_TRUE(printers.jobStates(this->unknown).isEmpty());

    const Result<> printed = printers.printFile(this->unknown, this->harness.pdf(), QStringLiteral("证书"), {});
    ASSERT_FALSE(printed);
    // The reason must name the unknown printer.
    EXPECT_TRUE(printed.error().reason.contains(this->unknown)) << printed.error().reason.toStdString();

    const Result<> made = printers.setDefaultPrinter(this->unknown);
    ASSERT_FALSE(made);
    EXPECT_TRUE(made.error().reason.contains(this->unknown)) << made.error().reason.toStdString();
    EXPECT_EQ(printers.defaultPrinter(), before) << "the default stays";
}

TYPED_TEST_P(PrintersContract, TheDefaultIsSwitchedAndGivenBack)
{
    platform::Printers& printers = this->printers;
    const QString before = printers.defaultPrinter();
    const Result<> made = printers.setDefaultPrinter(this->queue);
    ASSERT_TRUE(made) << made.error().reason.toStdString();
    EXPECT_EQ(printers.defaultPrinter(), this->queue);
    // Restores the previous default, so the print system is left as the test found it.
    const Result<> back = printers.setDefaultPrinter(before);
    ASSERT_TRUE(back) << back.error().reason.toStdString();
    EXPECT_EQ(printers.defaultPrinter(), before);
}

TYPED_TEST_P(PrintersContract, AJobOnAPausedQueueWaitsThereAndIsNamedAsHeld)
{
    platform::Printers& printers = this->printers;
    // The process id in the title keeps this run's job apart from jobs of earlier runs.
    const QString title = QStringLiteral("张三-%1.doc").arg(QCoreApplication::applicationPid());
    EXPECT_FALSE(this->phaseOf(title)) << "no such job yet";
    ASSERT_TRUE(this->harness.pause());
    EXPECT_TRUE(printers.queueState(this->queue).stopped);
    // A paused queue still accepts jobs; they wait there instead of printing.
    EXPECT_TRUE(printers.queueState(this->queue).acceptingJobs) << "paused, it still takes jobs";

    const Result<> printed = printers.printFile(this->queue, this->harness.pdf(), title, {});
    ASSERT_TRUE(printed) << printed.error().reason.toStdString();
    // heldJobs names held jobs by title; here it must list exactly the job just sent.
    EXPECT_EQ(printers.heldJobs(this->queue), QStringList{title});
    EXPECT_EQ(this->phaseOf(title), platform::PrintJobState::Phase::Waiting);
}

TYPED_TEST_P(PrintersContract, AQueueThatRefusesJobsRefusesThePrintByName)
{
    ASSERT_TRUE(this->harness.refuseJobs());
    const platform::PrinterQueueState state = this->printers.queueState(this->queue);
    EXPECT_TRUE(state.exists);
    EXPECT_FALSE(state.acceptingJobs);
    const Result<> printed = this->printers.printFile(this->queue, this->harness.pdf(), QStringLiteral("证书"), {});
    ASSERT_FALSE(printed);
    // The refusal's reason must name the queue.
    EXPECT_TRUE(printed.error().reason.contains(this->queue)) << printed.error().reason.toStdString();
}

REGISTER_TYPED_TEST_SUITE_P(PrintersContract, AQueueOfItsOwnIsInstalledAndReady, APrinterThatIsNotThereIsRefusedByName,
                            TheDefaultIsSwitchedAndGivenBack, AJobOnAPausedQueueWaitsThereAndIsNamedAsHeld,
                            AQueueThatRefusesJobsRefusesThePrintByName);

}  // namespace vorvel::test
