#pragma once

#include "TemplateBinding.h"

namespace vorvel {

namespace platform {
class Dialogs;
}

// Holds the job printer as the default printer for one print or preview run
// and puts the start-up default back when the run ends, also when it ends
// early by an error or an exception.
//
//     JobPrinterScope printer(binding, dialogs);
//     if (!printer.activation().ok) { dialogs.information(printer.activation().message); return; }
//     ... records ...
//     if (const auto back = printer.restore(); !back.ok) dialogs.information(back.message);
class JobPrinterScope {
public:
    JobPrinterScope(TemplateBinding& binding, platform::Dialogs& dialogs);
    // Restores unless restore() ran; a failure then goes to the operator.
    ~JobPrinterScope();
    JobPrinterScope(const JobPrinterScope&) = delete;
    JobPrinterScope& operator=(const JobPrinterScope&) = delete;

    const PrinterSwitch& activation() const { return m_activation; }
    // Restores now and says how it went; later calls do nothing.
    PrinterSwitch restore();

private:
    TemplateBinding& m_binding;
    platform::Dialogs& m_dialogs;
    PrinterSwitch m_activation;
    bool m_restored = false;
};

}  // namespace vorvel
