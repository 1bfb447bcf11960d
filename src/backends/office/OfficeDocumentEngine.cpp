/*
 * Drives a LibreOffice connection as a document engine. Documents are opened hidden, edited by
 * replacing text or adding pictures, then saved as copies, exported to PDF or PNG, and closed.
 * Private keeps the open documents, the active id that save, export, picture and preview act on,
 * and a pool that parks closed documents and returns them when the same bytes are opened again.
 * Office calls go through guarded(), which turns exceptions into false with lastError set and
 * forgets every document if the office died. connect() comes first; without a live connection each
 * call fails with a reason.
 */
#include "OfficeDocumentEngine.h"

#include "CloseModel.h"
#include "DocumentFonts.h"
#include "DocumentPool.h"
#include "DocumentReuse.h"
#include "DocumentTexts.h"
#include "KnownTexts.h"
#include "LoadChecks.h"
#include "OfficeConnection.h"
#include "OfficeDocument.h"
#include "PictureShapeInserter.h"
#include "SaveFilter.h"
#include "UnoBridge.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/document/MacroExecMode.hpp>
#include <com/sun/star/document/UpdateDocMode.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/util/CloseVetoException.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XReplaceDescriptor.hpp>
#include <com/sun/star/util/XReplaceable.hpp>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

using namespace css;
using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace vorvel::office {

namespace {

// A wait longer than this between two copies served by one document would
// show in the next copy's editing time; the clock is restarted first.
constexpr qint64 kClockSlackMs = 250;

}  // namespace

// Holds all engine state. The documents vector owns each OfficeDocument; activeId and the ids
// inside DocumentRef only name documents, so a closed or forgotten document is found by no lookup.
struct OfficeDocumentEngine::Private {
    explicit Private(OfficeSettings settings)
        : connection(std::move(settings))
    {
    }

    OfficeDocument* find(platform::DocumentRef ref);
    OfficeDocument* active();
    bool needConnection();
    template <typename Call>
    bool guarded(const QString& what, Call call);
    void officeLost();
    void forgetDocuments();
    platform::DocumentRef add(std::unique_ptr<OfficeDocument> document, const QString& path);

    // Declared before pool, which is built from it; members are initialised in declaration order.
    OfficeConnection connection;
    std::vector<std::unique_ptr<OfficeDocument>> documents;  // in the order they were opened
    DocumentPool pool{connection};
    KnownTexts known;
    // Zero means no active document; nextId starts at 1, so no document ever gets id 0.
    quint64 activeId = 0;
    // The connection generation the held documents belong to; when connect() finds a different
    // one, the office was restarted.
    int generation = 0;
    quint64 nextId = 1;
    int skipped = 0;
    // Started in the constructor; its elapsed milliseconds mark when a document began serving a
    // copy and when its editing clock last restarted.
    QElapsedTimer clock;
    QString lastError;
};

// A live connection's document; null, with the reason kept, otherwise.
OfficeDocument* OfficeDocumentEngine::Private::find(platform::DocumentRef ref)
{
    // A dropped connection fails the lookup first, so lastError says the office is missing rather
    // than that the document is unknown.
    if (!needConnection())
        return nullptr;
    for (const auto& document : documents) {
        if (document->id == ref.id())
            return document.get();
    }
    lastError = QStringLiteral("文档已经关闭或不存在");
    return nullptr;
}

OfficeDocument* OfficeDocumentEngine::Private::active()
{
    if (!needConnection())
        return nullptr;
    for (const auto& document : documents) {
        if (document->id == activeId)
            return document.get();
    }
    lastError = QStringLiteral("没有活动文档");
    return nullptr;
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
    // Clearing the vector destroys the OfficeDocument objects; any DocumentRef a caller still
    // holds then finds nothing.
    documents.clear();
    pool.forget();
    activeId = 0;
}

void OfficeDocumentEngine::Private::officeLost()
{
    forgetDocuments();
    connection.drop();
    lastError = QStringLiteral("LibreOffice 已经退出或崩溃；下次连接时将重新启动");
}

// Runs office calls; every failure becomes false with the reason kept. A
// runtime failure may mean the office died, which is checked at once.
template <typename Call>
bool OfficeDocumentEngine::Private::guarded(const QString& what, Call call)
{
    lastError.clear();
    try {
        // A call that returns false without throwing passes false through with whatever lastError
        // it set itself, which is why lastError is cleared first.
        return call();
    } catch (const uno::RuntimeException& e) {
        // The office is checked for life only after a RuntimeException; a uno::Exception or
        // std::exception keeps the documents and records the message, headed by what.
        if (!connection.confirmAlive()) {
            officeLost();
            return false;
        }
        lastError = QStringLiteral("%1：%2").arg(what, message(e));
    } catch (const uno::Exception& e) {
        lastError = QStringLiteral("%1：%2").arg(what, message(e));
    } catch (const std::exception& e) {
        lastError = QStringLiteral("%1：%2").arg(what, QString::fromLocal8Bit(e.what()));
    }
    return false;
}

// The document, now standing for the copy at path, becomes the active one.
platform::DocumentRef OfficeDocumentEngine::Private::add(std::unique_ptr<OfficeDocument> document, const QString& path)
{
    // Ids are never reused because nextId only grows, so a reference to a closed document can
    // never match a later one, even one taken back from the pool.
    document->id = nextId++;
    document->path = path;
    activeId = document->id;
    documents.push_back(std::move(document));
    return platform::DocumentRef(activeId);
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
    // Parked documents are closed only while the connection is still live and the pool reports the
    // office as grown, before connect() gets a chance to restart it.
    if (d->connection.isConnected() && d->pool.holdsGrownOffice())
        d->pool.closeParked();
    // A restart for memory must not pull documents from under us.
    const bool ok = d->connection.connect();
    // A failed connect or a changed generation makes every held model stale, so documents and pool
    // are forgotten without office calls, and the new generation is recorded for the next
    // comparison.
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
    // The absolute path is the one that is claimed, loaded and saved back to; path as given
    // appears only in messages.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!QFileInfo(absolute).isFile()) {
        d->lastError = QStringLiteral("文件不存在：%1").arg(path);
        return {};
    }
    // The key stands for the file's bytes, so another path with the same contents can reuse a
    // parked document.
    const QByteArray contentKey = contentKeyOf(absolute);
    // A parked document loaded from the same bytes serves the copy at once.
    if (std::unique_ptr<OfficeDocument> reused = d->pool.take(contentKey)) {
        // A reused document starts a new use period now but keeps its clockStartedMs from its last
        // save, so saveActiveDocument can see how long it waited.
        reused->usedSinceMs = d->clock.elapsed();
        // Taking from the pool makes no office call, so lastError is cleared here rather than by
        // guarded.
        d->lastError.clear();
        return d->add(std::move(reused), absolute);
    }
    platform::DocumentRef opened;
    // On any failure opened stays an empty DocumentRef; it is set only once the document has been
    // added.
    d->guarded(QStringLiteral("无法打开 %1").arg(path), [&] {
        // Claimed before loading, so another Vorvel never takes it for an orphan.
        d->connection.clients().add(absolute);
        const Reference<frame::XComponentLoader> loader(d->connection.desktop(), UNO_QUERY_THROW);
        Reference<frame::XModel> model;
        try {
            model.set(loader->loadComponentFromURL(fileUrl(absolute), ascii("_blank"), 0,
                          properties({
                              property("Hidden", Any(true)),
                              property("MacroExecutionMode", Any(document::MacroExecMode::NEVER_EXECUTE)),
                              property("UpdateDocMode", Any(document::UpdateDocMode::NO_UPDATE)),
                          })),
                      UNO_QUERY);
        } catch (...) {
            // The claim is dropped before rethrowing, so guarded still sees the original exception
            // and no path stays claimed.
            d->connection.clients().remove(absolute);
            throw;
        }
        // What the office cannot recognise it reads as plain text; a damaged
        // file must not be printed as lines of its bytes.
        if (!model.is() || !Reference<text::XTextDocument>(model, UNO_QUERY).is() || loadedAsPlainText(model)) {
            if (model.is())
                closeModel(model);
            d->connection.clients().remove(absolute);
            // The message names the path as given, not the absolute one.
            if (!model.is() && asksForPassword(loader, fileUrl(absolute)))
                d->lastError = QStringLiteral("文件有密码保护，请先在 Word 中去掉密码：%1").arg(path);
            else
                d->lastError = QStringLiteral("无法作为文字文档打开（不是 Word 文档，或者已经损坏）：%1").arg(path);
            return false;
        }
        auto document = std::make_unique<OfficeDocument>();
        document->contentKey = contentKey;
        document->loadedPath = absolute;
        document->model = model;
        document->usedSinceMs = d->clock.elapsed();
        // For a freshly loaded document both times are equal, so its first save restarts no
        // editing clock.
        document->clockStartedMs = document->usedSinceMs;
        d->pool.adopt(*document);
        // Like Word, the document just opened is the active one.
        opened = d->add(std::move(document), absolute);
        return true;
    });
    return opened;
}

bool OfficeDocumentEngine::activateDocument(platform::DocumentRef ref)
{
    d->lastError.clear();
    if (!d->find(ref))
        return false;
    // Activating makes no office call; it only changes which document save, export, picture and
    // preview work on.
    d->activeId = ref.id();
    return true;
}

std::optional<bool> OfficeDocumentEngine::replaceText(platform::DocumentRef ref, const QString& findText,
                                                     const QString& replacement)
{
    d->lastError.clear();
    OfficeDocument* document = d->find(ref);
    if (!document)
        return std::nullopt;
    // An empty search text is reported as no match, not as an error, and the office is not called.
    if (findText.isEmpty())
        return false;
    int count = 0;
    const bool done = d->guarded(QStringLiteral("替换文字失败"), [&] {
        // prepareReplace runs before every replace and is given the engine-wide KnownTexts that
        // all documents share.
        document->prepareReplace(d->known);
        count = document->replace(findText, replacement, d->skipped);
        return true;
    });
    if (!done)
        return std::nullopt;
    // true means at least one replacement was made, false that the text was not found, and nullopt
    // that the document or office failed, with lastError set.
    return count > 0;
}

std::optional<QString> OfficeDocumentEngine::readText(platform::DocumentRef ref)
{
    d->lastError.clear();
    const QList<TextPart> parts = documentText(ref);
    // A non-empty lastError after documentText is the only sign of failure, since an empty
    // document also gives no parts. For example, parts "A" and "B" give "A\nB".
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
        // Only a modified document's stamps change, and only then does the
        // office restart its editing clock.
        const bool modified = isModified(document->model);
        // Example: a reused document whose last save was 400 ms before it was taken from the pool
        // has a gap of 400 > 250, so its clock restarts before storing; a fresh one has 0 and does
        // not.
        if (modified && document->usedSinceMs - document->clockStartedMs > kClockSlackMs) {
            // One scratch file per office: several may save at the same time.
            restartEditingClock(document->model,
                                QDir::temp().filePath(QStringLiteral("vorvel-clock-%1-%2.txt")
                                                          .arg(QCoreApplication::applicationPid())
                                                          .arg(d->connection.settings().pipeName)));
            document->clockStartedMs = d->clock.elapsed();
        }
        // A copy leaves the document as it is, where it came from; its
        // properties keep their loaded revision and times for the next copy.
        Reference<frame::XStorable>(document->model, UNO_QUERY_THROW)
            ->storeToURL(fileUrl(document->path), properties({
                                                      property("FilterName", Any(ascii(saveFilterFor(document->path)))),
                                                      property("Overwrite", Any(true)),
                                                  }));
        // After a modified document is stored its clock counts from now, so the next copy's gap is
        // measured from this save.
        if (modified)
            document->clockStartedMs = d->clock.elapsed();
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
        // The PDF is written from the document as it stands; the path is made absolute for the
        // file URL.
        Reference<frame::XStorable>(document->model, UNO_QUERY_THROW)
            ->storeToURL(fileUrl(QFileInfo(pdfPath).absoluteFilePath()),
                         properties({
                             property("FilterName", Any(ascii("writer_pdf_Export"))),
                             property("Overwrite", Any(true)),
                         }));
        return true;
    });
}

bool OfficeDocumentEngine::closeDocument(platform::DocumentRef ref)
{
    d->lastError.clear();
    if (!d->needConnection())
        return false;
    const auto open = std::find_if(d->documents.begin(), d->documents.end(),
                                   [&](const auto& document) { return document->id == ref.id(); });
    if (ref.isEmpty() || open == d->documents.end()) {
        d->lastError = QStringLiteral("文档已经关闭或不存在");
        return false;
    }
    // The document leaves the open list and stops being active before the pool decides on it, so
    // even a failed close leaves no reference to it.
    std::unique_ptr<OfficeDocument> document = std::move(*open);
    d->documents.erase(open);
    if (d->activeId == document->id)
        d->activeId = 0;
    // When the pool parks the document, it is not closed and its path stays claimed with the
    // clients, so no office call is made.
    if (d->pool.park(document))
        return true;
    // The claim is released before closing, so even a close that throws leaves the path unclaimed.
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
        // When insertPictureShape returns false, it writes its own reason into lastError, which
        // guarded has just cleared.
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
        // The picture keeps the first page's proportions.
        const Reference<text::XText> body = Reference<text::XTextDocument>(document->model, UNO_QUERY_THROW)->getText();
        rtl::OUString styleName;
        Reference<beans::XPropertySet>(body->createTextCursor(), UNO_QUERY_THROW)->getPropertyValue(ascii("PageStyleName")) >>= styleName;
        const Reference<container::XNameAccess> pageStyles(
            Reference<style::XStyleFamiliesSupplier>(document->model, UNO_QUERY_THROW)->getStyleFamilies()->getByName(ascii("PageStyles")),
            UNO_QUERY_THROW);
        const Reference<beans::XPropertySet> style(pageStyles->getByName(styleName), UNO_QUERY_THROW);
        sal_Int32 pageWidth = 0;
        sal_Int32 pageHeight = 0;
        style->getPropertyValue(ascii("Width")) >>= pageWidth;
        style->getPropertyValue(ascii("Height")) >>= pageHeight;
        // Example: 800 pixels across a 21000 × 29700 page gives 800·29700/21000 = 1131 pixels
        // high. The product is taken in 64 bits, and a page width of zero gives a square picture.
        const sal_Int32 heightPixels = pageWidth > 0 ? sal_Int32(qint64(widthPixels) * pageHeight / pageWidth) : widthPixels;

        const Reference<frame::XStorable> storable(document->model, UNO_QUERY_THROW);
        storable->storeToURL(fileUrl(QFileInfo(pngPath).absoluteFilePath()),
                             properties({
                                 property("FilterName", Any(ascii("writer_png_Export"))),
                                 property("FilterData", Any(properties({
                                                            property("PixelWidth", Any(sal_Int32(widthPixels))),
                                                            property("PixelHeight", Any(heightPixels)),
                                                        }))),
                                 property("Overwrite", Any(true)),
                             }));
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
    // A failure leaves names empty with lastError set; only lastError tells an empty font list
    // from a failure.
    d->guarded(QStringLiteral("无法读取文档字体"), [&] {
        document->settle();
        names = fontNamesOf(document->model);
        return true;
    });
    return names;
}

QString OfficeDocumentEngine::lastError() const
{
    return d->lastError;
}

void OfficeDocumentEngine::abort()
{
    // Only the connection's thread-safe part: the engine's own state belongs
    // to the thread inside the call, which finds the office gone.
    d->connection.abort();
}

QString OfficeDocumentEngine::takeNotice()
{
    return d->connection.takeNotice();
}

// This does not clear lastError itself; find or guarded sets it, and readText clears it before
// calling.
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

int OfficeDocumentEngine::skippedReplaceCalls() const
{
    return d->skipped;
}

int OfficeDocumentEngine::documentsLoaded() const
{
    return d->pool.loaded();
}

int OfficeDocumentEngine::documentsReused() const
{
    return d->pool.reused();
}

int OfficeDocumentEngine::parkedDocuments() const
{
    return d->pool.parkedCount();
}

void OfficeDocumentEngine::failUndoChecksForTests()
{
    d->pool.failUndoChecks();
}

qint64 OfficeDocumentEngine::officePid() const
{
    return d->connection.officePid();
}

qint64 OfficeDocumentEngine::officeResidentBytes() const
{
    return d->connection.officeResidentBytes();
}

int OfficeDocumentEngine::officeStarts() const
{
    return d->connection.officeStarts();
}

int OfficeDocumentEngine::orphansClosed() const
{
    return d->connection.orphansClosed();
}

// The documents are forgotten first, with no close calls, because closing them would need the
// office that is being ended.
void OfficeDocumentEngine::terminateOffice()
{
    d->forgetDocuments();
    d->connection.terminateOffice();
}

}  // namespace vorvel::office
