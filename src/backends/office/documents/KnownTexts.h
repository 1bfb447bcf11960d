#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <deque>

namespace vorvel::office {

// A document's text as first read: what Writer's replace-all searches and
// all its drawing shapes' text.
struct KnownText {
    QByteArray contentKey;
    QStringList writerText;
    QString shapeText;
};

// The text of documents as first read, by the digest of their file's bytes.
// A print run opens copies of one template; reading its text once serves all.
class KnownTexts {
public:
    // Null when the text of such bytes was not read, or the key is empty.
    const KnownText* find(const QByteArray& contentKey) const;
    // Keeps the text of a few files, the newest.
    void remember(KnownText text);

private:
    std::deque<KnownText> m_texts;  // newest first
};

}  // namespace vorvel::office
