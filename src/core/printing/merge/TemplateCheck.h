#pragma once

#include "core/platform/Result.h"

#include <QString>
#include <optional>

namespace vorvel {

class WordSession;

// What the template holds, looked at once before the first record of a run.
struct TemplateCheck {
    // Why the run must not start: the template is empty, no regular file,
    // not a Word document, or protected by a password. Nothing when it may.
    std::optional<QString> refusal;
    // False when the template holds no placeholder of any roster column in
    // any spelling: every certificate of the run would be the same.
    bool hasPlaceholder = true;
    // The office could not be reached or started: no record could be done.
    std::optional<Failure> officeDown;
};

// Opens the template in the office, reads its text and closes it again
// (the office keeps it loaded for the run's first copy). A template path
// that names no file is left to the run, which reports it for each record.
// Runs on the office thread.
TemplateCheck checkTemplate(WordSession& session, const QString& templatePath, int valueColumns);

// Why a template file cannot be printed from whatever it holds: it is
// empty or no regular file (a folder, a device). Nothing for a file that
// may be opened, and for a missing one (a run reports that per record).
std::optional<QString> templateFileRefusal(const QString& templatePath);

// True when the text holds a placeholder of one of the columns 1 to
// valueColumns, in any spelling.
bool holdsPlaceholder(const QString& text, int valueColumns);

}  // namespace vorvel
