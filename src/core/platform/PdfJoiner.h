#pragma once

#include "Result.h"

#include <QString>
#include <QStringList>

namespace vorvel::platform {

// Joins PDF files into one, page after page in the order given. The logic
// does not know which library stands behind it.
class PdfJoiner {
public:
    virtual ~PdfJoiner() = default;
    // Writes every page of `inputs`, in order, into `output`, which is
    // replaced only once the whole file is written. Fails, saying why, when
    // an input cannot be read or the output cannot be written; an existing
    // output is then left as it was.
    virtual Result<> join(const QStringList& inputs, const QString& output) = 0;
};

}  // namespace vorvel::platform
