#include "OfficeDocumentEngine.h"

#include "CloseModel.h"
#include "DocumentFonts.h"
#include "DocumentPool.h"
#include "DocumentReuse.h"
#include "DocumentTexts.h"
#include "KnownTexts.h"
#include "LoadTextDocument.h"
#include "OfficeDocument.h"
#include "OpenDocuments.h"
#include "PictureShapeInserter.h"
#include "StoreDocument.h"
#include "backends/office/connection/GuardedCall.h"
#include "backends/office/connection/OfficeConnection.h"
#include "backends/office/connection/UnoBridge.h"

#include <com/sun/star/frame/XModel.hpp>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <memory>

using namespace css;
using css::uno::Reference;

namespace vorvel::office {

struct OfficeDocumentEngine::Private {
    explicit Private(OfficeSettings settings)
        : connection(std::move(settings))
    {
    }

    OfficeDocument* find(platform::DocumentRef ref);
    OfficeDocument* active();
    bool needConnection();
    template <typename Call>
    bool guarded(const QString& what, Call call)
    {
        return guardedCall(connection, lastError, what, call, [this] { officeLost(); });
    }
    void officeLost();
    void forgetDocuments();

    OfficeConnection connection;
    OpenDocuments documents;
    DocumentPool pool{connection};
    KnownTexts known;
    int generation = 0;
    int skipped = 0;
    QElapsedTimer clock;
    QString lastError;
};

// A live connection's document; null, with the reason kept, otherwise.
OfficeDocument* OfficeDocumentEngine::Private::find(platform::DocumentRef ref)
{
    if (!needConnection())
        return nullptr;
    OfficeDocument* document = documents.find(ref);
    if (!document)
        lastError = QStringLiteral("文档已经关闭或不存在");
    return document;
}

OfficeDocument* OfficeDocumentEngine::Private::active()
{
    if (!needConnection())
        return nullptr;
    OfficeDocument* document = documents.active();
    if (!document)
        lastError = QStringLiteral("没有活动文档");
    return document;
}

bool OfficeDocumentEngine::Private::needConnection()
{
    if (connection.isConnected())
        return true;
    lastError = QStringLiteral("没有连接到 LibreOffice");
    return false;
}

// Forgets every document without a call to the office, whose documents went
// with it.
void OfficeDocumentEngine::Private::forgetDocuments()
{
    documents.clear();
    pool.forget();
}

void OfficeDocumentEngine::Private::officeLost()
{
    forgetDocuments();
    connection.drop();
    lastError = QStringLiteral("LibreOffice 已经退出或崩溃；下次连接时将重新启动");
}

OfficeDocumentEngine::OfficeDocumentEngine(OfficeSettings settings)
    : d(std::make_unique<Private>(std::move(settings)))
{
    d->clock.start();
}

OfficeDocumentEngine::~OfficeDocumentEngine()
{
    // The office outlives the program; what it keeps for us would be an orphan.
    if (d->connection.isConnected())
        d->pool.closeParked();
}

bool OfficeDocumentEngine::connect()
{
    d->lastError.clear();
    if (d->connection.isConnected() && d->pool.holdsGrownOffice())
        d->pool.closeParked();
    // A restart for memory must not pull documents from under us.
    const bool ok = d->connection.connect();
    if (!ok || d->connection.generation() != d->generation) {
        d->forgetDocuments();
        d->generation = d->connection.generation();
    }
    if (!ok)
        d->lastError = d->connection.lastError();
    return ok;
}

platform::DocumentRef OfficeDocumentEngine::openDocument(const QString& path)
{
    if (!d->needConnection())
        return {};
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!QFileInfo(absolute).isFile()) {
        d->lastError = QStringLiteral("文件不存在：%1").arg(path);
        return {};
    }
    const QByteArray contentKey = contentKeyOf(absolute);
    // A parked document loaded from the same bytes serves the copy at once.
    if (std::unique_ptr<OfficeDocument> reused = d->pool.take(contentKey)) {
        reused->usedSinceMs = d->clock.elapsed();
        d->lastError.clear();
        return d->documents.add(std::move(reused), absolute);
    }
    platform::DocumentRef opened;
    d->guarded(QStringLiteral("无法打开 %1").arg(path), [&] {
        const Reference<frame::XModel> model = loadTextDocument(d->connection, absolute, path, &d->lastError);
        if (!model.is())
            return false;
        auto document = std::make_unique<OfficeDocument>();
        document->contentKey = contentKey;
        document->loadedPath = absolute;
        document->model = model;
        document->usedSinceMs = d->clock.elapsed();
        document->clockStartedMs = document->usedSinceMs;
        d->pool.adopt(*document);
        opened = d->documents.add(std::move(document), absolute);
        return true;
    });
    return opened;
}

bool OfficeDocumentEngine::activateDocument(platform::DocumentRef ref)
{
    d->lastError.clear();
    if (!d->find(ref))
        return false;
    d->documents.activate(ref);
    return true;
}

std::optional<bool> OfficeDocumentEngine::replaceText(platform::DocumentRef ref, const QString& findText,
                                                      const QString& replacement)
{
    d->lastError.clear();
    OfficeDocument* document = d->find(ref);
    if (!document)
        return std::nullopt;
    if (findText.isEmpty())
        return false;
    int count = 0;
    const bool done = d->guarded(QStringLiteral("替换文字失败"), [&] {
        document->prepareReplace(d->known);
        count = document->replace(findText, replacement, d->skipped);
        return true;
    });
    if (!done)
        return std::nullopt;
    return count > 0;
}

std::optional<QString> OfficeDocumentEngine::readText(platform::DocumentRef ref)
{
    d->lastError.clear();
    const QList<TextPart> parts = documentText(ref);
    if (!d->lastError.isEmpty())
        return std::nullopt;
    QStringList pieces;
    for (const TextPart& part : parts)
        pieces.append(part.text);
    return pieces.join(u'\n');
}

bool OfficeDocumentEngine::saveActiveDocument()
{
    OfficeDocument* document = d->active();
    if (!document)
        return false;
    return d->guarded(QStringLiteral("无法保存 %1").arg(document->path), [&] {
        document->settle();
        // One scratch file per office: several may save at the same time.
        document->saveCopy(d->clock, QDir::temp().filePath(QStringLiteral("vorvel-clock-%1-%2.txt")
                                                               .arg(QCoreApplication::applicationPid())
                                                               .arg(d->connection.settings().pipeName)));
        return true;
    });
}

bool OfficeDocumentEngine::exportPdf(const QString& pdfPath)
{
    OfficeDocument* document = d->active();
    if (!document)
        return false;
    return d->guarded(QStringLiteral("无法生成 PDF %1").arg(pdfPath), [&] {
        document->settle();
        storePdf(document->model, pdfPath);
        return true;
    });
}

bool OfficeDocumentEngine::closeDocument(platform::DocumentRef ref)
{
    d->lastError.clear();
    if (!d->needConnection())
        return false;
    std::unique_ptr<OfficeDocument> document = d->documents.remove(ref);
    if (!document) {
        d->lastError = QStringLiteral("文档已经关闭或不存在");
        return false;
    }
    if (d->pool.park(document))
        return true;
    d->connection.clients().remove(document->loadedPath);
    return d->guarded(QStringLiteral("无法关闭 %1").arg(document->path), [&] {
        closeModel(document->model);
        return true;
    });
}

bool OfficeDocumentEngine::addPictureShape(const platform::PictureShape& shape)
{
    OfficeDocument* document = d->active();
    if (!document)
        return false;
    // The picture's entry in the document's bitmap table is not undone.
    document->reusable = false;
    return d->guarded(QStringLiteral("无法添加照片"), [&] {
        document->settle();
        return insertPictureShape(d->connection.context(), document->model, shape, &d->lastError);
    });
}

bool OfficeDocumentEngine::renderFirstPage(const QString& pngPath, int widthPixels)
{
    OfficeDocument* document = d->active();
    if (!document)
        return false;
    if (widthPixels <= 0) {
        d->lastError = QStringLiteral("预览图宽度必须大于 0");
        return false;
    }
    return d->guarded(QStringLiteral("无法生成预览图"), [&] {
        document->settle();
        storeFirstPagePng(document->model, pngPath, widthPixels);
        return true;
    });
}

QStringList OfficeDocumentEngine::documentFontNames(platform::DocumentRef ref)
{
    QStringList names;
    d->lastError.clear();
    OfficeDocument* document = d->find(ref);
    if (!document)
        return names;
    d->guarded(QStringLiteral("无法读取文档字体"), [&] {
        document->settle();
        names = fontNamesOf(document->model);
        return true;
    });
    return names;
}

QString OfficeDocumentEngine::lastError() const { return d->lastError; }

void OfficeDocumentEngine::abort()
{
    // Only the connection's thread-safe part: the engine's own state belongs
    // to the thread inside the call, which finds the office gone.
    d->connection.abort();
}

QString OfficeDocumentEngine::takeNotice() { return d->connection.takeNotice(); }

QList<TextPart> OfficeDocumentEngine::documentText(platform::DocumentRef ref)
{
    QList<TextPart> parts;
    OfficeDocument* document = d->find(ref);
    if (!document)
        return parts;
    d->guarded(QStringLiteral("无法读取文档文字"), [&] {
        document->settle();
        parts = collectTextParts(document->model);
        return true;
    });
    return parts;
}

DocumentStamp OfficeDocumentEngine::documentStamp(platform::DocumentRef ref)
{
    DocumentStamp stamp;
    OfficeDocument* document = d->find(ref);
    if (!document)
        return stamp;
    d->guarded(QStringLiteral("无法读取文档属性"), [&] {
        stamp = readDocumentStamp(document->model);
        return true;
    });
    return stamp;
}

OfficeDocumentEngine::Diagnostics OfficeDocumentEngine::diagnostics() const
{
    return {.skippedReplaceCalls = d->skipped,
            .documentsLoaded = d->pool.loaded(),
            .documentsReused = d->pool.reused(),
            .parkedDocuments = d->pool.parkedCount(),
            .office = d->connection.diagnostics()};
}

void OfficeDocumentEngine::failUndoChecksForTests() { d->pool.failUndoChecks(); }

}  // namespace vorvel::office
