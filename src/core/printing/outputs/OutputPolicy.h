#pragma once

#include "core/platform/RecordJob.h"

namespace vorvel {

// What the office makes of each record of a run, and how the run uses the
// offices: both follow from where the certificates go (see Delivery).
struct OutputPolicy {
    platform::Drawing drawing = platform::Drawing::Pdf;
    bool keepOpen = false;      // the copy stays open in the office after its job
    bool sharesOffices = true;  // a large run spreads over several offices
    // Several fresh copies may be drawn in one export and cut apart after:
    // the office pays for starting a PDF once per batch, not per record.
    bool drawsTogether = true;
};

}  // namespace vorvel
