// The fakes keep the contracts of the ports they stand in for, so tests over
// them hold for the real back ends.

#include "PdfJoinerContract.h"
#include "PrintersContract.h"
#include "WorkbookReaderContract.h"
#include "fakes/FakePdfJoiner.h"
#include "fakes/FakePrinters.h"
#include "fakes/FakeWorkbookReader.h"
#include "support/PdfPages.h"
#include "support/TempProgramFolder.h"

namespace vorvel::test {
namespace {

// Serves the reader contract with the fake. workbook() puts the sheets into the fake's workbooks
// map under a fixed path and writes no file, so missingFile() only needs a path that was never put
// in that map.
struct FakeReaderHarness {
    FakeWorkbookReader fake;

    platform::WorkbookReader& reader() { return fake; }
    QString workbook(const QList<platform::SheetTexts>& sheets)
    {
        const QString path = QStringLiteral("/名册/名册.xls");
        // Appended in list order, so sheet number n is the nth entry of the list.
        for (const platform::SheetTexts& sheet : sheets)
            fake.workbooks[path].append(FakeWorkbookReader::textCells(sheet));
        return path;
    }
    QString missingFile() const { return QStringLiteral("/名册/无此文件.xls"); }
};

struct FakePrintersHarness {
    FakePrinters fake;
    TempProgramFolder folder;

    FakePrintersHarness()
    {
        fake.installed = {QStringLiteral("办公室"), QStringLiteral("证书打印机")};
        fake.current = QStringLiteral("办公室");
    }
    platform::Printers& printers() { return fake; }
    QString queue() const { return QStringLiteral("证书打印机"); }
    // Pausing and refusing only add the queue's name to the fake's lists, and both report success.
    bool pause()
    {
        fake.stopped.append(queue());
        return true;
    }
    bool refuseJobs()
    {
        fake.rejecting.append(queue());
        return true;
    }
    QString pdf() const
    {
        folder.writeBytes(QStringLiteral("a.pdf"), pdfOfPages({QStringLiteral("R1")}));
        return folder.file(QStringLiteral("a.pdf"));
    }
};

}  // namespace

// Each line runs one contract suite against one fake. The joiner's fake is passed directly as its
// own harness.
INSTANTIATE_TYPED_TEST_SUITE_P(FakeReader, WorkbookReaderContract, FakeReaderHarness);
INSTANTIATE_TYPED_TEST_SUITE_P(FakePrinters, PrintersContract, FakePrintersHarness);
INSTANTIATE_TYPED_TEST_SUITE_P(FakeJoiner, PdfJoinerContract, FakePdfJoiner);

}  // namespace vorvel::test
