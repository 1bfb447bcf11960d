/*
 * Owns the open documents and hands out their ids as refs, counting up from m_nextId, which
 * clear() does not reset. The active document is tracked by id, with 0 meaning none. Each added
 * document becomes active. Lookups are linear, and an empty ref finds nothing.
 */
#include "OpenDocuments.h"

#include <algorithm>

namespace vorvel::office {

platform::DocumentRef OpenDocuments::add(std::unique_ptr<OfficeDocument> document, const QString& path)
{
    document->id = m_nextId++;
    document->path = path;
    m_activeId = document->id;
    m_documents.push_back(std::move(document));
    return platform::DocumentRef(m_activeId);
}

OfficeDocument* OpenDocuments::find(platform::DocumentRef ref) const
{
    if (ref.isEmpty())
        return nullptr;
    for (const auto& document : m_documents) {
        if (document->id == ref.id())
            return document.get();
    }
    return nullptr;
}

std::unique_ptr<OfficeDocument> OpenDocuments::remove(platform::DocumentRef ref)
{
    const auto open =
        std::find_if(m_documents.begin(), m_documents.end(), [&](const auto& document) { return document->id == ref.id(); });
    if (ref.isEmpty() || open == m_documents.end())
        return nullptr;
    std::unique_ptr<OfficeDocument> document = std::move(*open);
    m_documents.erase(open);
    // Removing the active document leaves no document active until another is added.
    if (m_activeId == document->id)
        m_activeId = 0;
    return document;
}

void OpenDocuments::clear()
{
    m_documents.clear();
    m_activeId = 0;
}

}  // namespace vorvel::office
