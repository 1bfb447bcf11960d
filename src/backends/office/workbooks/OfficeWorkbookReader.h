#pragma once

#include "backends/office/connection/OfficeDiagnostics.h"
#include "backends/office/connection/OfficeSettings.h"
#include "core/platform/WorkbookReader.h"

#include <memory>

namespace vorvel::test {
class OfficeProbe;
}

namespace vorvel::office {

// The workbook reader on LibreOffice Calc, driven through UNO over a pipe. It
// works in Vorvel's one office (see OfficeSettings), the one the document
// engine prints with: given the same settings, both find the same office, and
// whichever comes first starts it. quit() closes what the reader opened but
// leaves the office running for printing and the next import.
class OfficeWorkbookReader final : public platform::WorkbookReader {
public:
    explicit OfficeWorkbookReader(OfficeSettings settings);
    ~OfficeWorkbookReader() override;

    Result<> start() override;
    Result<> openWorkbook(const QString& path) override;
    Result<> selectWorksheet(int number) override;
    Result<platform::SheetCell> readCell(const QString& address) override;
    Result<platform::SheetCells> readUsedArea() override;
    void closeWorkbook() override;
    void quit() override;
    void abort() override;
    QString takeNotice() override;

    // Figures for tests and benches.
    OfficeDiagnostics diagnostics() const;

private:
    // What only tests ask for, through test::OfficeProbe.
    friend class test::OfficeProbe;
    // Documents open in the office now, whoever opened them; -1 when it
    // cannot be asked.
    int officeDocumentCount();

    struct Private;
    std::unique_ptr<Private> d;
};

}  // namespace vorvel::office
