#include "ProgramBackends.h"

#include "backends/cups/CupsPrinters.h"
#include "backends/office/connection/LaneOffice.h"
#include "backends/office/connection/OfficeSettings.h"
#include "backends/office/documents/OfficeDocumentEngine.h"
#include "backends/office/documents/OfficeFontResolver.h"
#include "backends/office/workbooks/OfficeWorkbookReader.h"
#include "backends/pdf/QpdfJoiner.h"
#include "backends/pdf/QpdfSplitter.h"

namespace vorvel {

Backends programBackends(std::shared_ptr<platform::Dialogs> dialogs, std::shared_ptr<platform::Clipboard> clipboard,
                         std::shared_ptr<platform::Shell> shell, std::shared_ptr<platform::Progress> progress)
{
    // One office prints and reads workbooks: both find it on the same pipe,
    // and the first merge or import starts it, not the program's start.
    const office::OfficeSettings officeSettings =
        office::withSharedMemoryLimit(office::OfficeSettings::forCurrentUser(), OfficeLanes::coreCount());
    Backends backends{
        std::move(dialogs),
        std::move(clipboard),
        std::move(shell),
        std::make_shared<platform::CupsPrinters>(),
        // Printed pages reach CUPS on a thread of their own, with its own client.
        std::make_shared<platform::CupsPrinters>(),
        std::move(progress),
        std::make_shared<office::OfficeDocumentEngine>(officeSettings),
        std::make_shared<office::OfficeWorkbookReader>(officeSettings),
        // What the office's fonts resolve to, by the office's own font map.
        std::make_shared<office::OfficeFontResolver>(officeSettings),
        std::make_shared<platform::QpdfJoiner>(),
        [officeSettings](int lane) -> std::unique_ptr<platform::DocumentEngine> {
            return std::make_unique<office::OfficeDocumentEngine>(office::laneOfficeSettings(officeSettings, lane));
        },
    };
    backends.pdfSplitter = std::make_shared<platform::QpdfSplitter>();
    return backends;
}

}  // namespace vorvel
