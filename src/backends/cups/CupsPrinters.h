#pragma once

#include "core/platform/Printers.h"

namespace vorvel::platform {

// Printers through libcups. The default is the user's destination default
// that lpoptions -d sets (~/.cups/lpoptions, found through HOME), which CUPS
// clients and the office follow; a PRINTER or LPDEST variable overrides it.
// A default that is a saved instance reads as "printer/instance".
class CupsPrinters : public Printers {
public:
    QStringList installedPrinters() const override;
    QString defaultPrinter() const override;
    Result<> setDefaultPrinter(const QString& name) override;
    Result<> printFile(const QString& printer, const QString& path, const QString& title, const JobOptions& options) override;
    PrinterQueueState queueState(const QString& printer) const override;
    QStringList heldJobs(const QString& printer) const override;
    QList<PrintJobState> jobStates(const QString& printer) const override;
};

}  // namespace vorvel::platform
