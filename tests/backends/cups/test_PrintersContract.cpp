// The printers' contract kept by CUPS, on a PDF queue of the test's own.

#include "CupsFixtures.h"
#include "backends/cups/CupsPrinters.h"
#include "core/platform/contracts/PrintersContract.h"

#include <QTemporaryDir>

namespace vorvel::test {
namespace {

// The default is switched as a user of the program's own, never the
// machine's.
class IsolatedCupsClient : public ::testing::Environment {
public:
    void SetUp() override { isolateCupsClient(m_home.path(), m_serverRoot.path()); }

private:
    QTemporaryDir m_home;
    QTemporaryDir m_serverRoot;
};

const auto* const kIsolated = ::testing::AddGlobalTestEnvironment(new IsolatedCupsClient);

struct CupsHarness {
    TestQueue testQueue;
    platform::CupsPrinters cups;
    QTemporaryDir folder;

    platform::Printers& printers() { return cups; }
    QString queue() const { return testQueue.added() ? testQueue.name() : QString(); }
    bool pause() const { return runCupsCommand(QStringLiteral("cupsdisable"), {testQueue.name()}); }
    bool refuseJobs() const { return runCupsCommand(QStringLiteral("cupsreject"), {testQueue.name()}); }
    QString pdf() const
    {
        const QString path = folder.filePath(QStringLiteral("page.pdf"));
        return writeEmptyPdf(path) ? path : QString();
    }
};

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(CupsPrinters, PrintersContract, CupsHarness);

}  // namespace vorvel::test
