#pragma once

#include "core/platform/DocumentEngine.h"
#include "core/platform/Result.h"

#include <QString>
#include <QStringList>

namespace vorvel {

// The program's one gateway to the word processor. Each operation runs a
// short fixed sequence of engine calls and gives its result or the failure
// that stood in the way, in the operator's words with the engine's own text
// as detail; nothing escapes as an exception. Operations need a successful
// connect() first. The word processor is never asked to quit, not even when
// the session ends. Used on the office thread only.
class WordSession {
public:
    explicit WordSession(platform::DocumentEngine& engine);

    WordSession(const WordSession&) = delete;
    WordSession& operator=(const WordSession&) = delete;

    // Finds the running word processor, else starts one.
    Result<> connect();
    Result<platform::DocumentRef> openDocument(const QString& path);
    // Makes the document the active one for save, PDF, photo and picture.
    Result<> activateDocument(platform::DocumentRef document);
    // Replaces every occurrence of findText in the document; true when
    // anything was replaced.
    Result<bool> replaceText(platform::DocumentRef document, const QString& findText, const QString& replacement);
    // All of the document's text that replaceText() reaches.
    Result<QString> readText(platform::DocumentRef document);
    // The names of the fonts the document's text is set in; empty when they
    // cannot be read, as they only inform the operator.
    QStringList documentFontNames(platform::DocumentRef document);
    // Writes the active document back to its file.
    Result<> saveActiveDocument();
    // The active document as it is now, drawn into a PDF file for a printer.
    Result<> exportPdf(const QString& pdfPath);
    Result<> closeDocument(platform::DocumentRef document);
    // The active document's pages, laid out as they would be drawn.
    Result<int> pageCount();
    // Why saved copies of the template cannot be drawn together; empty when
    // they can.
    Result<QString> batchObstacle(const QString& templatePath, const QStringList& findTexts);
    // Fresh copies of the template, each filled with its replacements, drawn
    // one after another into one PDF, each page for page as alone.
    Result<> drawTogether(const QString& templatePath, const QList<QList<platform::Replacement>>& copies, const QString& pdfPath);

    // The photo step of the merge: a picture-filled shape on the active document.
    Result<> addPictureShape(const platform::PictureShape& shape);
    // The preview: the active document's first page as a PNG file.
    Result<> renderFirstPage(const QString& pngPath, int widthPixels);

    bool isConnected() const { return m_connected; }
    // What the word processor has to tell the operator although nothing
    // failed (see DocumentEngine::takeNotice()), once; empty when nothing.
    QString takeNotice() { return m_engine.takeNotice(); }

    // Drops the connection at program exit. The word processor keeps running
    // with whatever documents are open in it.
    void release();

private:
    template <typename Value, typename Call>
    Result<Value> run(const QString& reason, Call call, Failure::Kind thrown = Failure::Kind::Other);
    Result<> needDocument(platform::DocumentRef document) const;

    platform::DocumentEngine& m_engine;
    bool m_connected = false;
};

}  // namespace vorvel
