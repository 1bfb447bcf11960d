#pragma once

#include "Result.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vorvel::platform {

// Cuts a PDF into files of consecutive pages. The logic does not know which
// library stands behind it.
class PdfSplitter {
public:
    virtual ~PdfSplitter() = default;
    // Writes the pages of `input`, in order, into `outputs`: the first
    // pageCounts[0] pages into outputs[0], the next pageCounts[1] into
    // outputs[1], and so on; the pages of an empty output are left out. Each
    // output is replaced only once it is written whole. Fails, saying why,
    // when the input cannot be read, its pages are not exactly as many as
    // the counts add up to, or an output cannot be written; outputs written
    // before that may have been replaced.
    virtual Result<> split(const QString& input, const QList<int>& pageCounts, const QStringList& outputs) = 0;
};

}  // namespace vorvel::platform
