#pragma once

#include "JobOptions.h"
#include "Result.h"

#include <QString>
#include <QStringList>

namespace vorvel::platform {

// A printer's queue as the print system sees it now.
struct PrinterQueueState {
    bool exists = false;        // the system knows a printer of that name
    bool stopped = false;       // paused: jobs wait in the queue
    bool acceptingJobs = true;  // false: new jobs are refused
};

// One of this user's jobs on a printer, and what became of it so far.
struct PrintJobState {
    enum class Phase {
        Waiting,  // in the queue: pending, held, stopped or being sent
        Printed,  // the printer has it
        Failed,   // aborted or cancelled: it will not print
    };
    int id = 0;  // the print system's job number: a later job has a higher one
    QString title;
    Phase phase = Phase::Waiting;
};

// The installed printers and this user's default printer, the one print
// clients (and the office) use when they are given no printer name.
class Printers {
public:
    virtual ~Printers() = default;
    // Names of the installed printers, in the order the system gives them.
    virtual QStringList installedPrinters() const = 0;
    // Name of the default printer; the empty text when there is none.
    virtual QString defaultPrinter() const = 0;
    // Makes the named printer this user's default; fails, saying why for the
    // operator, when it is not installed, the system refused, or the default
    // is still another one afterwards. The empty name drops the user's own
    // choice, so that the system-wide default applies again.
    virtual Result<> setDefaultPrinter(const QString& name) = 0;
    // Sends a PDF file to the named printer as one job titled `title`, with
    // the copies and sides of `options`; fails when there is no such printer
    // or the system refused the job. The file may be removed as soon as this
    // returns.
    virtual Result<> printFile(const QString& printer, const QString& path, const QString& title, const JobOptions& options) = 0;
    // The named printer's queue now.
    virtual PrinterQueueState queueState(const QString& printer) const = 0;
    // The titles of this user's jobs on the printer that are not printed and
    // are not getting printed: held, stopped, or waiting on a stopped printer.
    virtual QStringList heldJobs(const QString& printer) const = 0;
    // This user's jobs on the printer, waiting or finished, as far as the
    // print system still remembers them.
    virtual QList<PrintJobState> jobStates(const QString& printer) const = 0;
};

}  // namespace vorvel::platform
