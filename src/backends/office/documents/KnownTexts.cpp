/*
 * Caches the text of recently read documents, newest first, keyed by a digest of their bytes.
 * find() scans the deque in order, and remember() pushes onto the front and drops the oldest once
 * more than eight are kept.
 */
#include "KnownTexts.h"

namespace vorvel::office {

namespace {

constexpr size_t kMaxKnown = 8;

}  // namespace

const KnownText* KnownTexts::find(const QByteArray& contentKey) const
{
    if (contentKey.isEmpty())
        return nullptr;
    for (const KnownText& entry : m_texts) {
        if (entry.contentKey == contentKey)
            return &entry;
    }
    return nullptr;
}

void KnownTexts::remember(KnownText text)
{
    m_texts.push_front(std::move(text));
    if (m_texts.size() > kMaxKnown)
        m_texts.pop_back();
}

}  // namespace vorvel::office
