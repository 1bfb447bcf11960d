#pragma once

#include "core/platform/PdfSplitter.h"

namespace vorvel::platform {

// PDF files cut into pieces with qpdf. Each piece is a PDF of its own, with
// what its pages use (fonts, pictures) copied into it.
class QpdfSplitter : public PdfSplitter {
public:
    Result<> split(const QString& input, const QList<int>& pageCounts, const QStringList& outputs) override;
};

}  // namespace vorvel::platform
