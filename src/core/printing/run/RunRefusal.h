#pragma once

#include <expected>

namespace vorvel {

// Why a run did not start. The operator has been told already; the kind is
// for callers that answer in other ways, such as the command line's exit
// status.
struct RunRefusal {
    enum class Kind {
        TemplateRefused,     // the command line's own look at the template refused it
        TemplateUnusable,    // the template cannot be read, is empty, or the office refuses it
        OfficeDown,          // no office could be started to look at the template
        OutputUnusable,      // an export's folder or merged file cannot work
        PrinterUnusable,     // the printer's queue is gone or takes no jobs
        PrinterNotSwitched,  // there is no printer, or it could not be made the default
        Declined,            // the operator answered No when asked whether to go on
        Stopped,             // the operator stopped the checks before the first record
    };
    Kind kind;

    friend bool operator==(const RunRefusal&, const RunRefusal&) = default;
};

// A value, or why the run did not start.
template <typename T = void>
using Refusable = std::expected<T, RunRefusal>;

inline std::unexpected<RunRefusal> refused(RunRefusal::Kind kind) { return std::unexpected(RunRefusal{kind}); }

}  // namespace vorvel
