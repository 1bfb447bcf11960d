#pragma once

#include "OfficeSettings.h"
#include "platform/DocumentEngine.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace vorvel::office {

// One piece of a document's text and where it sits ("body", "header",
// "footer", "frame", "footnote", "endnote", "shape").
struct TextPart {
    QString where;
    QString text;
};

// The document engine on LibreOffice Writer, driven through UNO over a pipe.
// The office is Vorvel's own (see OfficeSettings) and outlives the program.
class OfficeDocumentEngine final : public platform::DocumentEngine {
public:
    // defaultPrinter is asked at every print for the system's default printer.
    OfficeDocumentEngine(OfficeSettings settings, std::function<QString()> defaultPrinter);
    ~OfficeDocumentEngine() override;

    bool connect() override;
    platform::DocumentRef openDocument(const QString& path) override;
    bool activateDocument(platform::DocumentRef document) override;
    int replaceText(platform::DocumentRef document, const QString& findText, const QString& replacement) override;
    bool saveActiveDocument() override;
    bool printActiveDocument() override;
    bool closeDocument(int index) override;
    bool addPictureShape(const platform::PictureShape& shape) override;
    bool renderFirstPage(const QString& pngPath, int widthPixels) override;
    QString lastError() const override;

    // Every piece of the document's text, read from the office.
    QList<TextPart> documentText(platform::DocumentRef document);
    // Round trips to the office that replaceText() saved by knowing the text.
    int skippedReplaceCalls() const;

    // The office process, for tests and benches.
    qint64 officePid() const;
    qint64 officeResidentBytes() const;
    int officeStarts() const;
    int orphansClosed() const;
    void terminateOffice();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

}  // namespace vorvel::office
