#pragma once

#include "core/platform/DocumentEngine.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

namespace vorvel::test {

// A word processor in memory. A document is the UTF-8 text of its file, so a
// plain-text "template" serves; save writes the text back to the file. Every
// call is recorded in order, and a test can make calls fail or the office die.
class FakeDocumentEngine : public platform::DocumentEngine {
public:
    struct Call {
        QString operation;     // the DocumentEngine member's name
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
    struct Printed {
        QString documentPath;
        QString text;
        QString printer;
    };

    bool connect() override;
    platform::DocumentRef openDocument(const QString& path) override;
    bool activateDocument(platform::DocumentRef document) override;
    int replaceText(platform::DocumentRef document, const QString& findText, const QString& replacement) override;
    bool saveActiveDocument() override;
    bool printActiveDocument() override;
    bool closeDocument(int index) override;
    bool addPictureShape(const platform::PictureShape& shape) override;
    bool renderFirstPage(const QString& pngPath, int widthPixels) override;
    // The fonts a test gave the document's file in fontsOf.
    QStringList documentFontNames(platform::DocumentRef document) override;
    QString lastError() const override { return m_lastError; }
    QString takeNotice() override { return std::exchange(notice, QString()); }

    // The next `times` calls of the operation fail (-1: every call).
    void failCall(const QString& operation, int times = 1) { m_failures[operation] = times; }
    // The office dies now: every call fails until the next connect, which
    // starts a fresh office without the documents.
    void killOffice();
    // The office dies during the next call of the operation.
    void dieDuring(const QString& operation) { m_dieDuring = operation; }

    // The documents open now, in the order they were opened.
    const QList<Document>& openDocuments() const { return m_documents; }
    QString textOf(platform::DocumentRef document) const;
    QStringList operations() const;

    std::function<QString()> defaultPrinter = [] { return QStringLiteral("证书打印机"); };
    // Called with (printer, job title) for every printed document, as an
    // engine that hands its pages to a print queue does.
    std::function<void(const QString&, const QString&)> submitPrinted;
    // The font names of the documents, by the path of their file.
    QMap<QString, QStringList> fontsOf;
    // What the next takeNotice() gives, once.
    QString notice;
    QList<Call> calls;
    QList<AddedShape> shapes;
    QList<Printed> printed;
    QStringList renderedPages;
    int officeStarts = 0;

private:
    bool begin(const QString& operation, const QStringList& arguments);
    bool fail(const QString& why);
    Document* find(platform::DocumentRef document);
    Document* active();

    QList<Document> m_documents;
    quint64 m_activeId = 0;
    quint64 m_nextId = 1;
    bool m_running = false;
    QMap<QString, int> m_failures;
    QString m_dieDuring;
    QString m_lastError;
};

}  // namespace vorvel::test
