#pragma once

#include "core/platform/PdfJoiner.h"

namespace vorvel::platform {

// PDF files joined with qpdf. The inputs are read as the output is written,
// each file opened only while it is read, so a run of thousands of
// certificates does not run out of open files.
class QpdfJoiner : public PdfJoiner {
public:
    bool join(const QStringList& inputs, const QString& output) override;
    QString lastError() const override { return m_lastError; }

private:
    QString m_lastError;
};

}  // namespace vorvel::platform
