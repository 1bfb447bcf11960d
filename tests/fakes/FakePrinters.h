#pragma once

#include "core/platform/Printers.h"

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
    bool printFile(const QString& printer, const QString& path, const QString& title) override
    {
        if (refused.contains(printer) || !installed.contains(printer)) {
            error = QStringLiteral("no printer %1 in the fake").arg(printer);
            return false;
        }
        jobs.append({printer, path, title});
        return true;
    }
    QString lastError() const override { return error; }

    struct Job {
        QString printer;
        QString path;
        QString title;
    };
    QList<Job> jobs;

    QStringList installed;
    QString current;      // the default printer now
    QStringList switches; // every setDefaultPrinter call, in order
    QStringList refused;
    QString error;
};

}  // namespace vorvel::test
