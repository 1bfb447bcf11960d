#pragma once

#include "core/platform/DocumentEngine.h"

#include <QString>

namespace vorvel {

// The program's one gateway to the word processor. Each operation runs a
// short fixed sequence of engine calls; a failure gives an empty result and
// never escapes, and operations need a successful connect() first. The
// word processor is never asked to quit, not even when the session ends.
class WordSession {
public:
    explicit WordSession(platform::DocumentEngine& engine);

    WordSession(const WordSession&) = delete;
    WordSession& operator=(const WordSession&) = delete;

    // Finds the running word processor, else starts one.
    bool connect();
    // Opens the file; the empty reference on failure.
    platform::DocumentRef openDocument(const QString& path);
    // Makes the document the active one for save, print and the photo.
    bool activateDocument(platform::DocumentRef document);
    // Replaces every occurrence of findText in the document; 1 when anything
    // was replaced, else 0.
    int replaceText(platform::DocumentRef document, const QString& findText, const QString& replacement);
    // Writes the active document back to its file as Word 97.
    bool saveActiveDocument();
    // Prints the whole active document once on the current default printer.
    bool printOut();
    // Closes the index-th open document (1 = the first).
    bool closeDocument(int index);

    // The photo step of the merge: a picture-filled shape on the active document.
    bool addPictureShape(const platform::PictureShape& shape);
    // The preview: the active document's first page as a PNG file.
    bool renderFirstPage(const QString& pngPath, int widthPixels);

    bool isConnected() const { return m_connected; }
    // Why the last failing operation failed; empty after one that succeeded.
    QString lastError() const { return m_lastError; }

    // Drops the connection at program exit. The word processor keeps running
    // with whatever documents are open in it.
    void release();

private:
    bool ready();
    template <typename Result, typename Call>
    Result run(Result failed, Call call);

    platform::DocumentEngine& m_engine;
    bool m_connected = false;
    QString m_lastError;
};

}  // namespace vorvel
