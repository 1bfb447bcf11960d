#pragma once

#include "backends/office/documents/OfficeDocumentEngine.h"
#include "backends/office/workbooks/OfficeWorkbookReader.h"

#include <QList>

namespace vorvel::test {

// What only tests ask of the office back end, kept out of the interface the
// program uses: the engine and the reader name this class their friend.
class OfficeProbe {
public:
    // Every piece of the document's text, read from the office; none when
    // it cannot be read.
    static QList<office::TextPart> documentText(office::OfficeDocumentEngine& engine, platform::DocumentRef document)
    {
        return engine.documentText(document).value_or(QList<office::TextPart>());
    }
    // The revision and time stamps of the document's properties; empty ones
    // when they cannot be read.
    static office::DocumentStamp documentStamp(office::OfficeDocumentEngine& engine, platform::DocumentRef document)
    {
        return engine.documentStamp(document).value_or(office::DocumentStamp());
    }
    // From now on a document fails the check that closing brought it back
    // as loaded, as one whose changes could not all be undone would.
    static void failUndoChecks(office::OfficeDocumentEngine& engine) { engine.failUndoChecksForTests(); }
    // Documents open in the office now, whoever opened them; -1 when it
    // cannot be asked.
    static int officeDocumentCount(office::OfficeWorkbookReader& reader) { return reader.officeDocumentCount(); }
};

}  // namespace vorvel::test
