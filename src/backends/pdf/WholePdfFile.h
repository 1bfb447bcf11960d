#pragma once

#include "core/platform/ReplacementFile.h"
#include "core/platform/Result.h"

#include <QString>

class QPDF;

namespace vorvel::platform {

// Writes `pdf` into `output`, which is replaced only once the whole file is
// on the disk; a failure leaves an existing output as it was and says why
// in the operator's words (a full disk says so).
Result<> writeWholePdf(QPDF& pdf, const QString& output,
                       ReplacementFile::Durability durability = ReplacementFile::Durability::OnDisk);

}  // namespace vorvel::platform
