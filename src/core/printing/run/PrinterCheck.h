#pragma once

#include <QString>

namespace vorvel {

class TemplateBinding;

// What becomes of a print run, judged by the state of its printer.
struct PrinterCheck {
    enum class Verdict {
        Go,      // nothing to say
        Ask,     // the operator decides: `message` is a question
        Refuse,  // the run cannot print: `message` says why
    };
    Verdict verdict = Verdict::Go;
    QString message;
};

// Looks at the run's printer before the first record: one that no longer
// exists is named and the run refused; one that is paused or refuses jobs,
// or a template whose own printer is gone so that another one would print,
// is put to the operator as a question.
PrinterCheck checkJobPrinter(const TemplateBinding& binding);

}  // namespace vorvel
