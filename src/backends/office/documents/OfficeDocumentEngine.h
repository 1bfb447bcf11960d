#pragma once

#include "backends/office/connection/OfficeDiagnostics.h"
#include "backends/office/connection/OfficeSettings.h"
#include "core/platform/DocumentEngine.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>

namespace vorvel::test {
class OfficeProbe;
}

namespace vorvel::office {

// One piece of a document's text and where it sits ("body", "header",
// "footer", "frame", "footnote", "endnote", "shape").
struct TextPart {
    QString where;
    QString text;
};

// The revision and time stamps a document's properties carry.
struct DocumentStamp {
    int editingCycles = 0;
    int editingSeconds = 0;
    QDateTime modified;  // invalid when never set
    QDateTime printed;
};

// The document engine on LibreOffice Writer, driven through UNO over a pipe.
// The office is Vorvel's own (see OfficeSettings) and outlives the program.
//
// A print run opens copy after copy of one template. Loading each costs the
// office more than filling and saving it, so a closed document whose changes
// could be undone is kept loaded ("parked") and serves the next copy of a file
// with the same bytes: it is saved to that copy's path, and closing it undoes
// all changes in one step. It is parked again only when its text is then
// exactly as loaded; otherwise it is closed and documents of that template
// are loaded afresh from then on. A document that got a photo, which cannot
// be undone, is closed all the same.
class OfficeDocumentEngine final : public platform::DocumentEngine {
public:
    explicit OfficeDocumentEngine(OfficeSettings settings);
    ~OfficeDocumentEngine() override;

    Result<> connect() override;
    Result<platform::DocumentRef> openDocument(const QString& path) override;
    Result<> activateDocument(platform::DocumentRef document) override;
    Result<bool> replaceText(platform::DocumentRef document, const QString& findText, const QString& replacement) override;
    Result<QString> readText(platform::DocumentRef document) override;
    Result<> saveActiveDocument() override;
    Result<> exportPdf(const QString& pdfPath) override;
    Result<> closeDocument(platform::DocumentRef document) override;
    Result<> addPictureShape(const platform::PictureShape& shape) override;
    Result<> renderFirstPage(const QString& pngPath, int widthPixels) override;
    Result<QStringList> documentFontNames(platform::DocumentRef document) override;
    Result<int> pageCount() override;
    Result<QString> batchObstacle(const QString& templatePath, const QStringList& findTexts) override;
    Result<> drawTogether(const QString& templatePath, const QList<QList<platform::Replacement>>& copies,
                          const QString& pdfPath) override;
    void abort() override;
    QString takeNotice() override;

    // Figures for tests and benches; read on the engine's thread, or while
    // no call runs.
    struct Diagnostics {
        int skippedReplaceCalls = 0;  // round trips replaceText() saved by knowing the text
        int documentsLoaded = 0;      // opens that loaded the file
        int documentsReused = 0;      // opens served by a parked document
        int parkedDocuments = 0;      // kept loaded for the next copy of their template
        int joinedDocuments = 0;      // documents of joined copies built for drawing together
        OfficeDiagnostics office;
    };
    Diagnostics diagnostics() const;

private:
    // What only tests ask for, through test::OfficeProbe.
    friend class test::OfficeProbe;
    // Every piece of the document's text, read from the office.
    Result<QList<TextPart>> documentText(platform::DocumentRef document);
    // The revision and time stamps of the document's properties.
    Result<DocumentStamp> documentStamp(platform::DocumentRef document);
    // From now on a document fails the check that closing brought it back
    // as loaded, as one whose changes could not all be undone would.
    void failUndoChecksForTests();

    struct Private;
    std::unique_ptr<Private> d;
};

}  // namespace vorvel::office
