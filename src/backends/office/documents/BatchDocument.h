#pragma once

#include "backends/office/connection/OfficeConnection.h"
#include "core/platform/Result.h"

#include <QString>
#include <QStringList>

namespace vorvel::office {

// Draws saved copies of a template into one PDF, each from a page of its
// own and page for page as it would be drawn alone. The template, loaded
// afresh, is the joined document: it keeps its page styles, headers and
// footers, loses its body and shapes, and takes in the copies' files one
// after another. Fails in the operator's words for a missing file; failures
// of the office are thrown. Documents already loaded are not touched.
Result<> drawCopiesTogether(OfficeConnection& connection, const QString& templatePath, const QStringList& copyPaths,
                            const QString& pdfPath);

}  // namespace vorvel::office
