#pragma once

#include "platform/Printers.h"

#include <QStringList>

namespace vorvel::test {

// Installed printers and a default held in memory; records every switch and
// refuses the names in `refused`.
class FakePrinters : public platform::Printers {
public:
    QStringList installedPrinters() const override { return installed; }
    QString defaultPrinter() const override { return current; }
    bool setDefaultPrinter(const QString& name) override
    {
        switches.append(name);
        if (refused.contains(name)) {
            error = QStringLiteral("refused by the fake");
            return false;
        }
        current = name;
        return true;
    }
    QString lastError() const override { return error; }

    QStringList installed;
    QString current;      // the default printer now
    QStringList switches; // every setDefaultPrinter call, in order
    QStringList refused;
    QString error;
};

}  // namespace vorvel::test
