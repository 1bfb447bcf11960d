#pragma once

#include "core/platform/Result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace vorvel::platform {

// An open document of the engine. Copyable and opaque; the empty reference
// names no document.
class DocumentRef {
public:
    DocumentRef() = default;
    explicit DocumentRef(quint64 id)
        : m_id(id)
    {
    }
    bool isEmpty() const { return m_id == 0; }
    quint64 id() const { return m_id; }
    friend bool operator==(DocumentRef a, DocumentRef b) { return a.m_id == b.m_id; }

private:
    quint64 m_id = 0;
};

// One literal find-and-replace in a document's text.
struct Replacement {
    QString find;
    QString replacement;
};

// A picture-filled shape for the photo on a certificate. Positions and sizes
// are points measured from the page's top-left corner.
struct PictureShape {
    int typeCode = 0;  // Office AutoShape type number; unknown ones give a rectangle
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    QString picturePath;  // the picture that covers the shape, centred, undistorted
};

// The word processor that fills, saves and draws the certificates. The logic
// does not know which program stands behind it. No call throws: each gives
// its result or the Failure that stood in its way, whose reason says in the
// operator's words what did not work and whose detail holds what the word
// processor itself said, if anything. A connect() that fails is OfficeDown.
// A document engine whose program died fails the call that finds out; the
// next connect() starts afresh. An engine is used from one thread at a time.
class DocumentEngine {
public:
    virtual ~DocumentEngine() = default;

    // Finds the running word processor or starts one.
    virtual Result<> connect() = 0;
    // Opens a file without showing it and without running its macros; fails
    // for a file that is missing or is no text document.
    virtual Result<DocumentRef> openDocument(const QString& path) = 0;
    // Makes the document the active one for save, print, shapes and render.
    virtual Result<> activateDocument(DocumentRef document) = 0;
    // Replaces every occurrence of the literal, case-sensitive text in all of
    // the document's text (body, tables, headers, footers, frames, text boxes).
    // True when anything was replaced, false when nothing was. The
    // replacement is taken literally, without formatting.
    virtual Result<bool> replaceText(DocumentRef document, const QString& findText, const QString& replacement) = 0;
    // All the text replaceText() reaches, piece after piece with line
    // breaks between.
    virtual Result<QString> readText(DocumentRef document) = 0;
    // Writes the active document back to the file it was opened from, in the
    // format its name's extension says: .docx Word 2007–365, .odt
    // OpenDocument, any other Word 97.
    virtual Result<> saveActiveDocument() = 0;
    // Draws the whole active document, as it is at this moment, into a PDF
    // file: what a printer is sent.
    virtual Result<> exportPdf(const QString& pdfPath) = 0;
    // Closes an open document without saving; fails when it is not open.
    virtual Result<> closeDocument(DocumentRef document) = 0;
    // Adds a shape filled with a picture to the active document's first page.
    virtual Result<> addPictureShape(const PictureShape& shape) = 0;
    // Draws the active document's first page into a PNG file.
    virtual Result<> renderFirstPage(const QString& pngPath, int widthPixels) = 0;
    // The names of the fonts the document's text is set in (body, tables,
    // headers, footers, frames, text boxes), each once, in the order first
    // met: for every run of text its Asian font (a placeholder may bring
    // Chinese into any run), its Western font when it holds other letters or
    // digits, its complex-script font when it holds such script. Empty for a
    // document without text.
    virtual Result<QStringList> documentFontNames(DocumentRef document) = 0;

    // The number of pages the active document has, laid out as it would be
    // drawn now.
    virtual Result<int> pageCount() = 0;
    // Why copies of the template, with these find texts filled, cannot be
    // drawn together page for page as each alone (a find text in a header,
    // footer or text box, notes numbered on, page numbers counted over the
    // whole document, ...); empty when they can.
    virtual Result<QString> batchObstacle(const QString& templatePath, const QStringList& findTexts) = 0;
    // Draws fresh copies of the template into one PDF, one after another,
    // each filled by its replacements (in order, each over the whole copy, as
    // replaceText() fills a document) and drawn from a page of its own, page
    // for page as it would be alone. Every copy has the same find texts, no
    // replacement holds a find text, and batchObstacle() found nothing in the
    // way. Leaves open documents as they were.
    virtual Result<> drawTogether(const QString& templatePath, const QList<QList<Replacement>>& copies,
                                  const QString& pdfPath) = 0;

    // A message for the operator from the calls so far that did not fail
    // them, given once: for instance that the word processor had to leave a
    // file of the shared temporary folder that another account holds. Empty
    // when there is nothing to tell.
    virtual QString takeNotice() = 0;

    // Ends the word processor's process now. The one call that may come from
    // another thread than the engine's: the watchdog's, while a call hangs.
    // The call in flight then fails, and the next connect() starts afresh.
    virtual void abort() = 0;
};

}  // namespace vorvel::platform
