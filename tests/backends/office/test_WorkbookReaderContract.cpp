// The workbook reader's contract kept by the office's reader.

#include "OfficeTestRun.h"
#include "WorkbookFixtures.h"
#include "backends/office/workbooks/OfficeWorkbookReader.h"
#include "core/platform/contracts/WorkbookReaderContract.h"
#include "support/TempProgramFolder.h"

namespace vorvel::test {
namespace {

// Fixture for the typed WorkbookReaderContract suite: it owns a temporary program folder and an
// office reader built from the shared test run's settings.
struct OfficeReaderHarness {
    TempProgramFolder folder;
    office::OfficeWorkbookReader office{OfficeTestRun::instance().settings()};

    // The suite sees the office reader only through the platform WorkbookReader interface.
    platform::WorkbookReader& reader() { return office; }
    QString workbook(const QList<platform::SheetTexts>& sheets)
    {
        // Every call writes to this same path in the folder.
        const QString path = folder.file(QStringLiteral("名册.fods"));
        writeFlatWorkbook(path, sheets);
        return path;
    }
    // Nothing ever writes this name in the folder, so the path always points to a file that does
    // not exist.
    QString missingFile() const { return folder.file(QStringLiteral("无此文件.xls")); }
};

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(OfficeReader, WorkbookReaderContract, OfficeReaderHarness);

}  // namespace vorvel::test
