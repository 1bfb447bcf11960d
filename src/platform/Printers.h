#pragma once

#include <QString>
#include <QStringList>

namespace vorvel::platform {

// The installed printers and the user's default printer.
class Printers {
public:
    virtual ~Printers() = default;
    // Names of the installed printers, in the order the system gives them.
    virtual QStringList installedPrinters() const = 0;
    // Name of the default printer; the empty text when there is none.
    virtual QString defaultPrinter() const = 0;
    // Makes the named printer the default; false when the system refused.
    virtual bool setDefaultPrinter(const QString& name) = 0;
};

}  // namespace vorvel::platform
