#pragma once

namespace vorvel::platform {

// How a printer prints a job: how many copies, and on one or both sides of
// the sheet (turned over the long or the short edge).
struct JobOptions {
    enum class Sides { OneSided, TwoSidedLongEdge, TwoSidedShortEdge };

    int copies = 1;
    Sides sides = Sides::OneSided;

    bool isDefault() const { return copies == 1 && sides == Sides::OneSided; }
    friend bool operator==(const JobOptions&, const JobOptions&) = default;
};

}  // namespace vorvel::platform
