/*
 * Ties switching the default printer to a scope. The constructor makes the job printer the
 * default, and restore() or the destructor puts the start-up default back once.
 */
#include "JobPrinterScope.h"

#include "core/platform/Dialogs.h"

namespace vorvel {

JobPrinterScope::JobPrinterScope(TemplateBinding& binding, platform::Dialogs& dialogs)
    : m_binding(binding)
    , m_dialogs(dialogs)
    , m_activation(binding.activateJobPrinter())
{
}

JobPrinterScope::~JobPrinterScope()
{
    if (m_restored)
        return;
    try {
        const PrinterSwitch back = restore();
        if (!back.ok)
            m_dialogs.information(back.message);
    } catch (...) {
        // Nothing may leave a destructor, least of all while unwinding.
    }
}

PrinterSwitch JobPrinterScope::restore()
{
    if (m_restored)
        return {};
    // Marked before the call, so the destructor does not try again after a restore that threw.
    m_restored = true;
    return m_binding.restoreDefaultPrinter();
}

}  // namespace vorvel
