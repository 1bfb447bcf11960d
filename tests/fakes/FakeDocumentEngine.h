#pragma once

#include "HangingCall.h"
#include "core/platform/DocumentEngine.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <utility>

namespace vorvel::test {

// A word processor in memory. A document is the UTF-8 text of its file, so a
// plain-text "template" serves (a file that is no UTF-8 text is refused, as
// a damaged document is); save writes the text back to the file, a "PDF" of
// it is that text too, and a drawn page is a white PNG of the width asked
// for; a picture is known by the signature its file starts with. Every call
// is recorded in order, and a test can make calls fail or the office die.
// What it does in common with the real engine, tests/core/platform/contracts
// states.
class FakeDocumentEngine : public platform::DocumentEngine {
public:
    struct Call {
        QString operation;  // the DocumentEngine member's name
        QStringList arguments;
    };
    struct Document {
        platform::DocumentRef ref;
        QString path;
        QString text;
    };
    struct AddedShape {
        QString documentPath;
        platform::PictureShape shape;
    };
    struct Exported {
        QString documentPath;
        QString text;
        QString pdfPath;
    };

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
    // The fonts a test gave the document's file in fontsOf.
    Result<QStringList> documentFontNames(platform::DocumentRef document) override;
    // Pages are the pieces of the text between form feeds ("\f").
    Result<int> pageCount() override;
    // batchObstacleText, for a template that is there.
    Result<QString> batchObstacle(const QString& templatePath, const QStringList& findTexts) override;
    // The template's text filled for each copy, the copies joined by form
    // feeds, so each copy's pages follow the last one's.
    Result<> drawTogether(const QString& templatePath, const QList<QList<platform::Replacement>>& copies,
                          const QString& pdfPath) override;
    // Ends the "office": a hanging call fails, as does the next call, which
    // finds the office gone.
    void abort() override { m_hang.end(); }
    QString takeNotice() override { return std::exchange(notice, QString()); }

    // The next `times` calls of the operation fail (-1: every call).
    void failCall(const QString& operation, int times = 1) { m_failures[operation] = times; }
    // The office dies now: every call fails until the next connect, which
    // starts a fresh office without the documents.
    void killOffice();
    // The office dies during the next call of the operation.
    void dieDuring(const QString& operation) { m_dieDuring = operation; }
    // The next call of the operation (or the one after `skip` more) hangs
    // until abort() or releaseHang().
    void hangDuring(const QString& operation, int skip = 0) { m_hang.arm(operation, skip); }
    bool hanging() const { return m_hang.hanging(); }
    void releaseHang() { m_hang.release(); }
    // How often the office was ended by abort().
    int aborts() const { return m_hang.ends(); }

    // The documents open now, in the order they were opened.
    const QList<Document>& openDocuments() const { return m_documents; }
    QString textOf(platform::DocumentRef document) const;
    QStringList operations() const;

    // The font names of the documents, by the path of their file.
    QMap<QString, QStringList> fontsOf;
    // What the next takeNotice() gives, once.
    QString notice;
    QList<Call> calls;
    QList<AddedShape> shapes;
    // Every document drawn as a "PDF", which holds the document's text.
    QList<Exported> exported;
    QStringList renderedPages;
    // The copies' texts of every drawTogether() that drew them, call by call.
    QList<QStringList> drawnTogether;
    // What batchObstacle() says stands in the way of drawing copies together.
    QString batchObstacleText;
    int officeStarts = 0;
    // Called at the start of every call with the operation's name, on the
    // calling thread: a test makes an office slow this way.
    std::function<void(const QString& operation)> beforeCall;

private:
    Result<> begin(const QString& operation, const QStringList& arguments);
    Result<Document*> find(platform::DocumentRef document);
    Result<Document*> active();

    QList<Document> m_documents;
    quint64 m_activeId = 0;
    quint64 m_nextId = 1;
    bool m_running = false;
    QMap<QString, int> m_failures;
    QString m_dieDuring;
    HangingCall m_hang;
};

}  // namespace vorvel::test
