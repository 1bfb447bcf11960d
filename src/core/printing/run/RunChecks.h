#pragma once

#include "RunRefusal.h"
#include "core/printing/outputs/Delivery.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace vorvel {

class OfficeThread;
class WordSession;
class TemplateBinding;
namespace platform {
class Dialogs;
class Progress;
}  // namespace platform

// What is looked at before the first record of a print or preview run —
// the printer's queue and the template — and what is told after a print
// run about jobs the printer still holds.
class RunChecks {
public:
    struct Services {
        TemplateBinding& binding;
        WordSession& session;  // the first office's, used on its thread
        OfficeThread& office;
        platform::Dialogs& dialogs;
        platform::Progress& progress;
    };

    explicit RunChecks(Services services);

    // Refused when the run must not start: the operator has been told why,
    // or has answered No, or stopped the check. A template whose text was
    // read just before (`knownText`) opened then, so only its placeholders
    // are looked at again.
    Refusable<> beforeRun(MergeMode mode, int records, int valueColumns, const std::optional<QString>& knownText = {});
    // The printer part of beforeRun(), for a print of copies already made.
    Refusable<> printerAllowsPrinting();
    // A template without any placeholder is printed without asking (the
    // command line, told so by its operator).
    void allowIdenticalCertificates() { m_identicalAllowed = true; }
    // After a print run: the run's jobs (by title) that still wait in the
    // printer's queue are named.
    void afterRun(const QString& printer, const QStringList& titles);

private:
    Services m_;
    bool m_identicalAllowed = false;
};

}  // namespace vorvel
