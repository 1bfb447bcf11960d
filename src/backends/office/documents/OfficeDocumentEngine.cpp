/*
 * Runs the engine's calls against one connection to the office. Most calls first check the
 * connection, look up their document through OpenDocuments, and do their office work inside
 * guarded(). When the office is lost, guarded() forgets every document and drops the connection.
 * Opening asks DocumentPool for a parked document loaded from the same bytes and loads the file
 * only when there is none. Closing parks the document when the pool takes it and otherwise closes
 * its model. Drawing copies together keeps up to kKeptBatches joined documents, the last used
 * first. connect() must succeed before the other calls. It discards every document whenever the
 * connection's generation changes.
 */
#include "OfficeDocumentEngine.h"

#include "BatchDocument.h"
#include "BatchObstacle.h"
#include "CloseModel.h"
#include "DocumentFonts.h"
#include "DocumentPool.h"
#include "DocumentReuse.h"
#include "DocumentTexts.h"
#include "FilledBatch.h"
#include "JoinedLikeAlone.h"
#include "KnownTexts.h"
#include "LoadTextDocument.h"
#include "OfficeDocument.h"
#include "OpenDocuments.h"
#include "PageCount.h"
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
#include <QScopeGuard>
#include <algorithm>
#include <deque>
#include <memory>

using namespace css;
using css::uno::Reference;

namespace vorvel::office {

// State shared by every call: the connection, the open and parked documents, texts known from
// files read before, the kept batches, and the counters diagnostics() reports.
struct OfficeDocumentEngine::Private {
    explicit Private(OfficeSettings settings)
        : connection(std::move(settings))
    {
    }

    Result<OfficeDocument*> find(platform::DocumentRef ref);
    Result<OfficeDocument*> active();
    Result<> needConnection();
    template <typename Call>
    Result<> guarded(const QString& what, Call call)
    {
        // The handler given for a lost office forgets every document and drops the connection, and
        // its Failure becomes the call's result.
        return guardedOfficeCall(connection, what, call, [this](const QString&) { return officeLost(); });
    }
    // What read() takes from an open document of the office.
    template <typename Value, typename Read>
    Result<Value> readDocument(platform::DocumentRef ref, const QString& what, Read read)
    {
        const Result<OfficeDocument*> document = find(ref);
        if (!document)
            return failed(document.error());
        // Value-initialised because it is returned only when the guarded read succeeded; on
        // failure the error is returned instead.
        Value value{};
        const Result<> done = guarded(what, [&]() -> Result<> {
            value = read(**document);
            return {};
        });
        if (!done)
            return failed(done.error());
        return value;
    }
    Failure officeLost();
    void forgetDocuments();

    OfficeConnection connection;
    OpenDocuments documents;
    DocumentPool pool{connection};
    KnownTexts known;
    // The joined copies of templates drawn together, the last used first,
    // kept for the next batch: a run's batches are of one or two sizes.
    std::deque<std::unique_ptr<FilledBatch>> batches;
    // Counts the joined documents built rather than taken from batches.
    int joined = 0;
    // The connection generation the documents belong to; connect() compares it with the
    // connection's to notice a restarted office.
    int generation = 0;
    // Accumulates, across all documents, the replace calls that known text made needless.
    int skipped = 0;
    // Started in the constructor; its elapsed milliseconds stamp when each copy began.
    QElapsedTimer clock;
};

namespace {

Failure notOpen() { return {QStringLiteral("文档已经关闭或不存在"), {}, Failure::Kind::Other}; }

// Joined documents kept at most per office.
constexpr size_t kKeptBatches = 3;

}  // namespace

// A live connection's document.
Result<OfficeDocument*> OfficeDocumentEngine::Private::find(platform::DocumentRef ref)
{
    // Checked first, so a call on a disconnected engine reports the missing connection rather than
    // a closed document.
    if (Result<> connected = needConnection(); !connected)
        return failed(connected.error());
    if (OfficeDocument* document = documents.find(ref))
        return document;
    return failed(notOpen());
}

Result<OfficeDocument*> OfficeDocumentEngine::Private::active()
{
    if (Result<> connected = needConnection(); !connected)
        return failed(connected.error());
    if (OfficeDocument* document = documents.active())
        return document;
    return failed(QStringLiteral("没有活动文档"));
}

Result<> OfficeDocumentEngine::Private::needConnection()
{
    if (connection.isConnected())
        return {};
    return failed(QStringLiteral("没有连接到 LibreOffice"));
}

// Forgets every document without a call to the office, whose documents went
// with it.
void OfficeDocumentEngine::Private::forgetDocuments()
{
    // No model is closed here: the office that held them is gone, so each list is only emptied.
    documents.clear();
    pool.forget();
    batches.clear();
}

Failure OfficeDocumentEngine::Private::officeLost()
{
    forgetDocuments();
    // Documents are forgotten before the connection is dropped, so nothing left refers to the old
    // office.
    connection.drop();
    return {QStringLiteral("LibreOffice 已经退出或崩溃；下次连接时将重新启动"), {}, Failure::Kind::Other};
}

OfficeDocumentEngine::OfficeDocumentEngine(OfficeSettings settings)
    : d(std::make_unique<Private>(std::move(settings)))
{
    d->clock.start();
}

OfficeDocumentEngine::~OfficeDocumentEngine()
{
    // The office outlives the program; what it keeps for us would be an orphan.
    d->batches.clear();
    // Parked documents are closed only while connected, since without a connection there is no
    // office to ask.
    if (d->connection.isConnected())
        d->pool.closeParked();
}

Result<> OfficeDocumentEngine::connect()
{
    // Parked documents of an office that has grown too large are closed before connecting, so none
    // of them holds that office open.
    if (d->connection.isConnected() && d->pool.holdsGrownOffice())
        d->pool.closeParked();
    // Nothing kept open keeps a grown office from its restart.
    const qint64 limit = d->connection.settings().restartAboveBytes;
    // Batches are dropped only when the restart limit is positive and the office's resident bytes
    // exceed it. For example, with a limit of 1,000,000,000 and 1,200,000,000 bytes resident, the
    // batches are cleared; a limit of 0 turns the check off.
    if (!d->batches.empty() && d->connection.isConnected() && limit > 0 && d->connection.officeResidentBytes() > limit)
        d->batches.clear();
    // A restart for memory must not pull documents from under us.
    const bool ok = d->connection.connect();
    // A failed connect or a new generation forgets every document, because their models belonged
    // to the previous office. The stored generation then matches until the next restart.
    if (!ok || d->connection.generation() != d->generation) {
        d->forgetDocuments();
        d->generation = d->connection.generation();
    }
    if (!ok)
        return failed(d->connection.lastError(), {}, Failure::Kind::OfficeDown);
    return {};
}

Result<platform::DocumentRef> OfficeDocumentEngine::openDocument(const QString& path)
{
    if (Result<> connected = d->needConnection(); !connected)
        return failed(connected.error());
    // The absolute path is both the document's path and the loadedPath claimed for it in
    // OfficeClients.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!QFileInfo(absolute).isFile())
        return failed(QStringLiteral("文件不存在：%1").arg(path));
    const QByteArray contentKey = contentKeyOf(absolute);
    // A parked document loaded from the same bytes serves the copy at once.
    if (std::unique_ptr<OfficeDocument> reused = d->pool.take(contentKey)) {
        // A reused document's copy clock restarts now, while clockStartedMs stays at the office
        // clock's last restart.
        reused->usedSinceMs = d->clock.elapsed();
        return d->documents.add(std::move(reused), absolute);
    }
    platform::DocumentRef opened;
    const Result<> loaded = d->guarded(QStringLiteral("无法打开 %1").arg(path), [&]() -> Result<> {
        const Result<Reference<frame::XModel>> model = loadTextDocument(d->connection, absolute, path);
        if (!model)
            return failed(model.error());
        auto document = std::make_unique<OfficeDocument>();
        document->contentKey = contentKey;
        document->loadedPath = absolute;
        document->model = *model;
        document->usedSinceMs = d->clock.elapsed();
        // For a freshly loaded document, the office's editing clock and the copy both start at
        // this moment.
        document->clockStartedMs = document->usedSinceMs;
        d->pool.adopt(*document);
        // Set only when the load succeeded; the outer return hands it back after the guard reports
        // success.
        opened = d->documents.add(std::move(document), absolute);
        return {};
    });
    if (!loaded)
        return failed(loaded.error());
    return opened;
}

Result<> OfficeDocumentEngine::activateDocument(platform::DocumentRef ref)
{
    if (Result<OfficeDocument*> document = d->find(ref); !document)
        return failed(document.error());
    d->documents.activate(ref);
    return {};
}

// Returns true when at least one occurrence was replaced. An empty findText gives false without
// calling the office, though only after the document has been found.
Result<bool> OfficeDocumentEngine::replaceText(platform::DocumentRef ref, const QString& findText, const QString& replacement)
{
    const Result<OfficeDocument*> document = d->find(ref);
    if (!document)
        return failed(document.error());
    if (findText.isEmpty())
        return false;
    int count = 0;
    const Result<> done = d->guarded(QStringLiteral("替换文字失败"), [&]() -> Result<> {
        (*document)->prepareReplace(d->known);
        count = (*document)->replace(findText, replacement, d->skipped);
        return {};
    });
    if (!done)
        return failed(done.error());
    return count > 0;
}

// The document's text parts in the order documentText returns them, one per line; where each part
// sits is dropped.
Result<QString> OfficeDocumentEngine::readText(platform::DocumentRef ref)
{
    const Result<QList<TextPart>> parts = documentText(ref);
    if (!parts)
        return failed(parts.error());
    QStringList pieces;
    for (const TextPart& part : *parts)
        pieces.append(part.text);
    return pieces.join(u'\n');
}

// Saves the active document, not a given ref. Ending the replace lock comes first, since saving
// needs the layout.
Result<> OfficeDocumentEngine::saveActiveDocument()
{
    const Result<OfficeDocument*> active = d->active();
    if (!active)
        return failed(active.error());
    OfficeDocument* document = *active;
    return d->guarded(QStringLiteral("无法保存 %1").arg(document->path), [&]() -> Result<> {
        document->settle();
        // One scratch file per office: several may save at the same time.
        document->saveCopy(d->clock, QDir::temp().filePath(QStringLiteral("vorvel-clock-%1-%2.txt")
                                                               .arg(QCoreApplication::applicationPid())
                                                               .arg(d->connection.settings().pipeName)));
        return {};
    });
}

// Exports the active document, after ending the replace lock so the PDF is laid out.
Result<> OfficeDocumentEngine::exportPdf(const QString& pdfPath)
{
    const Result<OfficeDocument*> document = d->active();
    if (!document)
        return failed(document.error());
    return d->guarded(QStringLiteral("无法生成 PDF %1").arg(pdfPath), [&]() -> Result<> {
        (*document)->settle();
        storePdf((*document)->model, pdfPath);
        return {};
    });
}

// The document leaves the open list before anything else, so it is gone from there even when
// closing its model fails. A parked document keeps both its model and its claim on loadedPath.
Result<> OfficeDocumentEngine::closeDocument(platform::DocumentRef ref)
{
    if (Result<> connected = d->needConnection(); !connected)
        return connected;
    std::unique_ptr<OfficeDocument> document = d->documents.remove(ref);
    if (!document)
        return failed(notOpen());
    if (d->pool.park(document))
        return {};
    // Only a document that is not parked gives up its claim on the loaded file before its model is
    // closed.
    d->connection.clients().remove(document->loadedPath);
    return d->guarded(QStringLiteral("无法关闭 %1").arg(document->path), [&]() -> Result<> {
        closeModel(document->model);
        return {};
    });
}

Result<> OfficeDocumentEngine::addPictureShape(const platform::PictureShape& shape)
{
    const Result<OfficeDocument*> document = d->active();
    if (!document)
        return failed(document.error());
    // The picture's entry in the document's bitmap table is not undone.
    (*document)->reusable = false;
    // reusable is cleared before the insert is tried, so it stays cleared even when the insert
    // fails part way.
    return d->guarded(QStringLiteral("无法添加照片"), [&] {
        (*document)->settle();
        return insertPictureShape(d->connection.context(), (*document)->model, shape);
    });
}

Result<> OfficeDocumentEngine::renderFirstPage(const QString& pngPath, int widthPixels)
{
    const Result<OfficeDocument*> document = d->active();
    if (!document)
        return failed(document.error());
    // The width is checked only after an active document is found, so a missing document is
    // reported first.
    if (widthPixels <= 0)
        return failed(QStringLiteral("预览图宽度必须大于 0"));
    return d->guarded(QStringLiteral("无法生成预览图"), [&]() -> Result<> {
        (*document)->settle();
        storeFirstPagePng((*document)->model, pngPath, widthPixels);
        return {};
    });
}

Result<QStringList> OfficeDocumentEngine::documentFontNames(platform::DocumentRef ref)
{
    return d->readDocument<QStringList>(ref, QStringLiteral("无法读取文档字体"), [](OfficeDocument& document) {
        document.settle();
        return fontNamesOf(document.model);
    });
}

Result<int> OfficeDocumentEngine::pageCount()
{
    const Result<OfficeDocument*> document = d->active();
    if (!document)
        return failed(document.error());
    int pages = 0;
    // Pages are counted from the layout, which settle() lets the office bring up to date first.
    const Result<> counted = d->guarded(QStringLiteral("无法统计页数"), [&]() -> Result<> {
        (*document)->settle();
        pages = laidOutPageCount((*document)->model);
        return {};
    });
    if (!counted)
        return failed(counted.error());
    return pages;
}

Result<QString> OfficeDocumentEngine::batchObstacle(const QString& templatePath, const QStringList& findTexts)
{
    if (Result<> connected = d->needConnection(); !connected)
        return failed(connected.error());
    const QString absolute = QFileInfo(templatePath).absoluteFilePath();
    if (!QFileInfo(absolute).isFile())
        return failed(QStringLiteral("文件不存在：%1").arg(templatePath));
    QString obstacle;
    // Two checks, each able to name an obstacle. The first reads the template alone; only when
    // that finds none is the template's body look compared with a joined copy. An empty result
    // means neither check found anything.
    const Result<> read = d->guarded(QStringLiteral("无法检查模板 %1").arg(templatePath), [&]() -> Result<> {
        QStringList alone;
        {
            // A document of its own: the engine's documents stay as they are.
            const Result<Reference<frame::XModel>> model = loadTextDocument(d->connection, absolute, templatePath);
            if (!model)
                return failed(model.error());
            // The scope guard closes the separate model and releases its claim on every way out,
            // including the early return and a thrown error.
            const auto close = qScopeGuard([&] {
                d->connection.clients().remove(absolute);
                closeModel(*model);
            });
            obstacle = batchObstacleOf(*model, findTexts);
            if (!obstacle.isEmpty())
                return {};
            alone = bodyLook(*model);
        }
        // Runs after the braces have closed the template model, so at most one of the two is
        // loaded at a time.
        obstacle = joinedUnlikeAlone(d->connection, alone, absolute);
        return {};
    });
    if (!read)
        return failed(read.error());
    return obstacle;
}

// All copies must have the same find texts in the same order. For example, {"{name}","{date}"} and
// {"{date}","{name}"} differ, because the lists are compared element by element.
Result<> OfficeDocumentEngine::drawTogether(const QString& templatePath, const QList<QList<platform::Replacement>>& copies,
                                            const QString& pdfPath)
{
    if (Result<> connected = d->needConnection(); !connected)
        return connected;
    if (copies.isEmpty())
        return failed(QStringLiteral("没有要绘制的副本"));
    const auto findsOf = [](const QList<platform::Replacement>& copy) {
        QStringList finds;
        for (const platform::Replacement& step : copy)
            finds.append(step.find);
        return finds;
    };
    const QStringList finds = findsOf(copies.front());
    for (const QList<platform::Replacement>& copy : copies) {
        if (findsOf(copy) != finds)
            return failed(QStringLiteral("要一起绘制的副本的占位符不一致"));
    }
    if (!QFileInfo(templatePath).isFile())
        return failed(QStringLiteral("文件不存在：%1").arg(templatePath));
    // Batches are keyed by template path, find texts and copy count, so a run with copies of two
    // sizes keeps a batch for each size.
    const FilledBatch::Key key = FilledBatch::keyOf(templatePath, finds, int(copies.size()));
    return d->guarded(QStringLiteral("无法生成 PDF %1").arg(pdfPath), [&]() -> Result<> {
        // A kept batch with the same key is taken out of the deque while it draws. Otherwise one
        // is built and counted in joined.
        auto batch = std::find_if(d->batches.begin(), d->batches.end(), [&](const auto& kept) { return kept->key() == key; });
        std::unique_ptr<FilledBatch> joined;
        if (batch != d->batches.end()) {
            joined = std::move(*batch);
            d->batches.erase(batch);
        } else {
            Result<std::unique_ptr<FilledBatch>> built = FilledBatch::build(d->connection, key);
            if (!built)
                return failed(built.error());
            joined = std::move(*built);
            ++d->joined;
        }
        // Not kept should drawing fail: not to be trusted for the next batch.
        joined->draw(copies, pdfPath);
        // A spent batch is dropped rather than put back at the front.
        if (!joined->spent())
            d->batches.push_front(std::move(joined));
        // Trims from the back, which drops the least recently used batches first.
        while (d->batches.size() > kKeptBatches)
            d->batches.pop_back();
        return {};
    });
}

void OfficeDocumentEngine::abort()
{
    // Only the connection's thread-safe part: the engine's own state belongs
    // to the thread inside the call, which finds the office gone.
    d->connection.abort();
}

QString OfficeDocumentEngine::takeNotice() { return d->connection.takeNotice(); }

Result<QList<TextPart>> OfficeDocumentEngine::documentText(platform::DocumentRef ref)
{
    return d->readDocument<QList<TextPart>>(ref, QStringLiteral("无法读取文档文字"), [](OfficeDocument& document) {
        document.settle();
        return collectTextParts(document.model);
    });
}

Result<DocumentStamp> OfficeDocumentEngine::documentStamp(platform::DocumentRef ref)
{
    return d->readDocument<DocumentStamp>(ref, QStringLiteral("无法读取文档属性"),
                                          [](OfficeDocument& document) { return readDocumentStamp(document.model); });
}

// Reads the counters without a lock, so it follows the rule of the header's Diagnostics.
OfficeDocumentEngine::Diagnostics OfficeDocumentEngine::diagnostics() const
{
    return {.skippedReplaceCalls = d->skipped,
            .documentsLoaded = d->pool.loaded(),
            .documentsReused = d->pool.reused(),
            .parkedDocuments = d->pool.parkedCount(),
            .joinedDocuments = d->joined,
            .office = d->connection.diagnostics()};
}

void OfficeDocumentEngine::failUndoChecksForTests() { d->pool.failUndoChecks(); }

}  // namespace vorvel::office
