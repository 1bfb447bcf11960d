#include "RefusalExit.h"

namespace vorvel {

int refusalExitStatus(RunRefusal::Kind kind, BatchArguments::Command command)
{
    using Kind = RunRefusal::Kind;
    switch (kind) {
        case Kind::TemplateRefused:
        case Kind::OutputUnusable:
            // Its arguments or its template cannot work: nothing was done.
            return batchExit::badArguments;
        case Kind::TemplateUnusable:
        case Kind::OfficeDown:
        case Kind::PrinterUnusable:
        case Kind::PrinterNotSwitched:
        case Kind::Declined:
        case Kind::Stopped:
            // A print that did not start did not do its records; an export that
            // did not start counts as one whose arguments cannot work.
            return command == BatchArguments::Command::Print ? batchExit::someFailed : batchExit::badArguments;
    }
    return batchExit::badArguments;
}

}  // namespace vorvel
