#pragma once

#include "core/platform/PdfJoiner.h"

namespace vorvel::platform {

// PDF files joined with qpdf. The inputs are read as the output is written,
// each file opened only while it is read, so a run of thousands of
// certificates does not run out of open files.
class QpdfJoiner : public PdfJoiner {
public:
    Result<> join(const QStringList& inputs, const QString& output) override;
};

}  // namespace vorvel::platform
