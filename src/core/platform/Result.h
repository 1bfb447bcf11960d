#pragma once

#include <QString>
#include <expected>
#include <utility>

namespace vorvel {

// Why something did not work. `reason` is short and in the operator's words
// (what a message box shows); `detail` is what the component said, for the
// log; `kind` is what a caller may react on.
struct Failure {
    enum class Kind {
        Other,
        OfficeDown,  // the office could not be reached or started
        OfficeHung,  // a call did not return in time; the office was ended
        Stopped,     // the operator stopped the run while the office was at work
    };

    QString reason;
    QString detail;
    Kind kind = Kind::Other;

    bool officeDown() const { return kind == Kind::OfficeDown; }
    // The reason, and the detail in brackets when there is one.
    QString fullText() const { return detail.isEmpty() ? reason : reason + QStringLiteral("（") + detail + QStringLiteral("）"); }
};

// A value, or the failure that stood in its way.
template <typename T = void>
using Result = std::expected<T, Failure>;

inline std::unexpected<Failure> failed(QString reason, QString detail = {}, Failure::Kind kind = Failure::Kind::Other)
{
    return std::unexpected(Failure{std::move(reason), std::move(detail), kind});
}

inline std::unexpected<Failure> failed(Failure failure) { return std::unexpected(std::move(failure)); }

}  // namespace vorvel
