#pragma once

#include "OfficeDocument.h"
#include "core/platform/DocumentEngine.h"

#include <memory>
#include <vector>

namespace vorvel::office {

// The documents the engine holds open, in the order they were opened, and
// which of them is the active one.
class OpenDocuments {
public:
    // Gives the document a reference of its own, standing for the copy at
    // path; like Word, the document just opened becomes the active one.
    platform::DocumentRef add(std::unique_ptr<OfficeDocument> document, const QString& path);
    // Null when the document is not open (closed, or never was).
    OfficeDocument* find(platform::DocumentRef ref) const;
    // Null when there is none.
    OfficeDocument* active() const { return find(platform::DocumentRef(m_activeId)); }
    void activate(platform::DocumentRef ref) { m_activeId = ref.id(); }
    // Takes the document out; null when it is not open.
    std::unique_ptr<OfficeDocument> remove(platform::DocumentRef ref);
    // Forgets every document without a call to the office.
    void clear();

private:
    std::vector<std::unique_ptr<OfficeDocument>> m_documents;  // in the order they were opened
    quint64 m_activeId = 0;
    quint64 m_nextId = 1;
};

}  // namespace vorvel::office
