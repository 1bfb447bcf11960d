/*
 * Drives the real cupsd through its command-line tools on a queue the fixture adds, and checks
 * what CupsPrinters reports about that queue: its state, its held jobs and the phase of a job.
 * Each test runs a command such as cupsdisable or lp, then asks printers about the queue by name.
 * The queue keeps whatever state the last step left it in, so the steps within a test depend on
 * their order. SetUp skips every test when no scheduler answers or the queue could not be added.
 */
#include "CupsFixtures.h"
#include "backends/cups/CupsPrinters.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <optional>

using namespace vorvel;

// Queue states on the real cupsd, on a PDF queue of the test's own: it is
// paused, made to refuse jobs and removed here, never a queue of the machine.
namespace {

using test::runCupsCommand;
using test::TestQueue;
using test::writeEmptyPdf;

class QueueStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // When lpstat -r does not succeed, or the queue was not added, the test is skipped rather
        // than failed.
        if (!runCupsCommand(QStringLiteral("lpstat"), {QStringLiteral("-r")}) || !queue.added())
            GTEST_SKIP() << "no cupsd to add a queue to; start one with scripts/start-cups.sh";
    }

    TestQueue queue;
    platform::CupsPrinters printers;
};

}  // namespace

TEST_F(QueueStateTest, PausedRefusingAndRemovedQueuesAreToldApart)
{
    struct Case {
        const char* name;
        QString command;  // run with the queue's name
        bool exists, stopped, accepting;
    };
    // The cases run in order on one queue, and each command changes one flag of the state before
    // it. cupsreject leaves the queue stopped, cupsenable then restarts it while it still refuses,
    // and cupsaccept brings both flags back to the first row.
    const Case cases[] = {
        {"ready", {}, true, false, true},
        {"paused", QStringLiteral("cupsdisable"), true, true, true},
        {"paused and refusing", QStringLiteral("cupsreject"), true, true, false},
        {"refusing", QStringLiteral("cupsenable"), true, false, false},
        {"ready again", QStringLiteral("cupsaccept"), true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case runs no command and checks the queue as it was added.
        if (!c.command.isEmpty()) {
            ASSERT_TRUE(runCupsCommand(c.command, {queue.name()}));
        }
        const platform::PrinterQueueState state = printers.queueState(queue.name());
        EXPECT_EQ(state.exists, c.exists);
        EXPECT_EQ(state.stopped, c.stopped);
        EXPECT_EQ(state.acceptingJobs, c.accepting);
    }
    // The name is copied before removal so that the removed queue can still be asked about by
    // name.
    const QString name = queue.name();
    queue.remove();
    EXPECT_FALSE(printers.queueState(name).exists);
    const Result<> printed = printers.printFile(name, QStringLiteral("/dev/null"), QStringLiteral("x"), {});
    ASSERT_FALSE(printed);
    EXPECT_TRUE(printed.error().reason.contains(name)) << "the message names the printer";
}

TEST_F(QueueStateTest, JobsOnAPausedQueueAreHeldAndNamed)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    ASSERT_TRUE(writeEmptyPdf(pdf));
    // The process id keeps the titles of concurrent runs apart, and the non-ASCII title checks
    // that heldJobs returns the title unchanged.
    const QString title = QStringLiteral("张三-%1.doc").arg(QCoreApplication::applicationPid());

    EXPECT_TRUE(printers.heldJobs(queue.name()).isEmpty());
    // A stopped queue does not start the job, so the job stays listed under its title.
    ASSERT_TRUE(runCupsCommand(QStringLiteral("cupsdisable"), {queue.name()}));
    const Result<> printed = printers.printFile(queue.name(), pdf, title, {});
    ASSERT_TRUE(printed) << printed.error().reason.toStdString();
    EXPECT_EQ(printers.heldJobs(queue.name()), QStringList{title});

    // Held by the operator on a queue that runs: held all the same. (The
    // first job goes first, so nothing reaches the PDF folder.)
    ASSERT_TRUE(runCupsCommand(QStringLiteral("cancel"), {QStringLiteral("-a"), queue.name()}));
    ASSERT_TRUE(runCupsCommand(QStringLiteral("cupsenable"), {queue.name()}));
    ASSERT_TRUE(
        runCupsCommand(QStringLiteral("lp"), {QStringLiteral("-d"), queue.name(), QStringLiteral("-H"), QStringLiteral("hold"),
                                              QStringLiteral("-t"), title + QStringLiteral("-held"), pdf}));
    QStringList held;
    // The held job may not be listed at once, so this polls up to 50 times at 100 ms, about five
    // seconds, and stops early once the job appears.
    for (int i = 0; i < 50 && !held.contains(title + QStringLiteral("-held")); ++i) {
        held = printers.heldJobs(queue.name());
        QThread::msleep(100);
    }
    EXPECT_TRUE(held.contains(title + QStringLiteral("-held"))) << held.join(u',').toStdString();
}

TEST_F(QueueStateTest, AJobsPhaseFollowsTheQueueFromWaitingToFailed)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    ASSERT_TRUE(writeEmptyPdf(pdf));
    const QString title = QStringLiteral("李四-%1.doc").arg(QCoreApplication::applicationPid());
    // Returns the phase of the highest-id job with this title, or none when the queue lists no
    // such job, so an older job with the same title cannot answer for the newest one.
    const auto phaseOf = [&]() -> std::optional<platform::PrintJobState::Phase> {
        std::optional<platform::PrintJobState::Phase> phase;
        int newest = 0;
        for (const platform::PrintJobState& job : printers.jobStates(queue.name()))
            if (job.title == title && job.id > newest) {
                newest = job.id;
                phase = job.phase;
            }
        return phase;
    };

    // Before printing, no job carries the title.
    EXPECT_FALSE(phaseOf());
    ASSERT_TRUE(runCupsCommand(QStringLiteral("cupsdisable"), {queue.name()}));
    const Result<> printed = printers.printFile(queue.name(), pdf, title, {});
    ASSERT_TRUE(printed) << printed.error().reason.toStdString();
    EXPECT_EQ(phaseOf(), platform::PrintJobState::Phase::Waiting) << "a paused queue keeps it waiting";
    // Cancelled by someone at the printer: it will never print.
    ASSERT_TRUE(runCupsCommand(QStringLiteral("cancel"), {QStringLiteral("-a"), queue.name()}));
    EXPECT_EQ(phaseOf(), platform::PrintJobState::Phase::Failed);
}
