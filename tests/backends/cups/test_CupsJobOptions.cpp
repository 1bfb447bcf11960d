// The copies and sides of a job as CUPS keeps them: the job is held on a
// stopped queue of the test's own, read back over IPP and cancelled.

#include "backends/cups/CupsPrinters.h"
#include "support/TempProgramFolder.h"

#include <QProcess>
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace vorvel;
using vorvel::test::TempProgramFolder;

namespace {

bool admin(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Removes the test's queue however the test ends.
struct QueueRemover {
    QString queue;
    ~QueueRemover() { admin(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue}); }
};

struct HeldJob {
    int copies = 0;
    QString sides;
};

// The attributes of the queue's one pending job.
std::optional<HeldJob> heldJob(const QString& queue)
{
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ACTIVE);
    const int id = count == 1 ? jobs[0].id : 0;
    cupsFreeJobs(count, jobs);
    if (id == 0)
        return std::nullopt;
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr,
                 QStringLiteral("ipp://localhost/jobs/%1").arg(id).toUtf8().constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    HeldJob held;
    if (ipp_attribute_t* copies = ippFindAttribute(response, "copies", IPP_TAG_INTEGER))
        held.copies = ippGetInteger(copies, 0);
    if (ipp_attribute_t* sides = ippFindAttribute(response, "sides", IPP_TAG_KEYWORD))
        held.sides = QString::fromUtf8(ippGetString(sides, 0, nullptr));
    ippDelete(response);
    cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.toUtf8().constData(), id, 1);
    return held;
}

}  // namespace

TEST(CupsJobOptions, CopiesAndSidesGoWithTheJob)
{
    const QString queue = QStringLiteral("vorvel-test-options-%1").arg(::getpid());
    if (!admin(QStringLiteral("lpadmin"), {QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"),
                                           QStringLiteral("file:///dev/null"), QStringLiteral("-m"), QStringLiteral("raw")}))
        GTEST_SKIP() << "cannot add a queue (no cupsd, or not root)";
    const QueueRemover remover{queue};
    // Stopped, the queue keeps its jobs to be looked at.
    EXPECT_TRUE(admin(QStringLiteral("cupsdisable"), {queue}));
    TempProgramFolder folder;
    folder.writeBytes(QStringLiteral("a.pdf"), "%PDF-1.4\n%%EOF\n");
    platform::CupsPrinters printers;

    const struct {
        platform::JobOptions options;
        int copies;
        const char* sides;
    } cases[] = {
        {{3, platform::JobOptions::Sides::TwoSidedLongEdge}, 3, "two-sided-long-edge"},
        {{1, platform::JobOptions::Sides::TwoSidedShortEdge}, 1, "two-sided-short-edge"},
        // Given even when they are the defaults: a printer set to print on
        // both sides must not turn a one-sided certificate over.
        {{}, 1, "one-sided"},
    };
    for (const auto& c : cases) {
        const Result<> printed =
            printers.printFile(queue, folder.file(QStringLiteral("a.pdf")), QStringLiteral("证书"), c.options);
        ASSERT_TRUE(printed) << printed.error().reason.toStdString();
        const std::optional<HeldJob> held = heldJob(queue);
        ASSERT_TRUE(held);
        EXPECT_EQ(held->copies, c.copies);
        EXPECT_EQ(held->sides, QString::fromLatin1(c.sides));
    }
}
