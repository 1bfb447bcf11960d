#pragma once

#include "core/platform/Result.h"

#include <QList>
#include <QString>

namespace vorvel {

// Record numbers written as a list of numbers and ranges, "1-120,130" (commas
// and dashes of a Chinese input method count too, blanks are ignored), read
// against a roster of `recordCount` records: the records in record order,
// each once. A piece that is no number or range, a range that runs backwards,
// or a record the roster does not have is a failure that names it.
Result<QList<int>> parseRowList(const QString& text, int recordCount);

}  // namespace vorvel
