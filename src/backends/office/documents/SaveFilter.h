#pragma once

#include <QString>

namespace vorvel::office {

// The office's export filter for a document saved under this name: its
// extension says the format ("MS Word 2007 XML" for .docx, "writer8" for
// .odt, "MS Word 97" for .doc and anything else).
const char* saveFilterFor(const QString& path);

}  // namespace vorvel::office
