#include "RefusalExit.h"

namespace vorvel {

int refusalExitStatus(RunRefusal::Kind kind)
{
    using Kind = RunRefusal::Kind;
    switch (kind) {
        case Kind::TemplateRefused:
        case Kind::TemplateUnusable:
        case Kind::OutputUnusable:
            // What the command was given cannot work, whichever command it is.
            return batchExit::badArguments;
        case Kind::OfficeDown:
        case Kind::PrinterUnusable:
        case Kind::PrinterNotSwitched:
        case Kind::Declined:
        case Kind::Stopped:
            // The arguments were fine; the records did not go through.
            return batchExit::someFailed;
    }
    return batchExit::badArguments;
}

}  // namespace vorvel
