#include "OfficeDocumentEngine.h"

#include "DocumentFonts.h"
#include "DocumentReuse.h"
#include "DocumentTexts.h"
#include "LoadChecks.h"
#include "OfficeConnection.h"
#include "PictureShapeInserter.h"
#include "SaveFilter.h"
#include "ShapeTextReplacer.h"
#include "CloseModel.h"
#include "UnoBridge.h"
#include "WriterTextCopy.h"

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
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <deque>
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

// Parked documents kept at most; a print run needs one.
constexpr size_t kMaxParked = 2;
// Copies one loaded document serves at most. What the office keeps for it
// grows a little with each (see ShapeTextReplacer).
constexpr int kMaxUses = 100;
// A wait longer than this between two copies served by one document would
// show in the next copy's editing time; the clock is restarted first.
constexpr qint64 kClockSlackMs = 250;

struct Document {
    quint64 id = 0;
    QString path;        // the file it stands for and is saved to
    QString loadedPath;  // the file the office loaded it from, claimed in OfficeClients
    Reference<frame::XModel> model;
    Reference<util::XReplaceable> replaceable;
    Reference<util::XReplaceDescriptor> search;
    std::unique_ptr<ShapeTextReplacer> shapes;
    WriterTextCopy text;
    bool textReady = false;  // text and shapes set up for this copy
    QString replacement;  // what the descriptor replaces with now
    QByteArray contentKey;  // digest of the file's bytes when opened
    std::unique_ptr<DocumentTextProbe> probe;
    QStringList loadedText;  // the probe's reading right after loading
    bool reusable = false;  // this copy's changes are one undo step away
    bool locked = false;    // controllers locked while replacing
    int uses = 1;           // copies served
    qint64 usedSinceMs = 0;     // when this copy began
    qint64 clockStartedMs = 0;  // when the office last restarted its editing clock
};

// The text of documents as first read, by the digest of their file's bytes.
// A print run opens copies of one template; reading its text once serves all.
struct KnownText {
    QByteArray contentKey;
    QStringList writerText;
    QString shapeText;
};


}  // namespace

struct OfficeDocumentEngine::Private {
    explicit Private(OfficeSettings settings)
        : connection(std::move(settings))
    {
    }

    Document* find(platform::DocumentRef ref);
    Document* active();
    bool needConnection();
    template <typename Call>
    bool guarded(const QString& what, Call call);
    void officeLost();
    void forgetDocuments();

    const KnownText* knownText(const QByteArray& contentKey) const;
    void prepareReplace(Document& document);
    void settle(Document& document);
    void makeReusable(Document& document);
    platform::DocumentRef takeParked(const QByteArray& contentKey, const QString& path);
    bool park(Document& document);
    void closeQuietly(std::unique_ptr<Document> document);
    void closeParked(const QByteArray& contentKey = QByteArray());
    bool grownPastLimit() const;

    OfficeConnection connection;
    std::vector<std::unique_ptr<Document>> documents;  // in the order they were opened
    std::deque<std::unique_ptr<Document>> parked;     // newest first
    QSet<QByteArray> notReusable;  // templates whose documents did not come back as loaded
    quint64 activeId = 0;
    int generation = 0;
    quint64 nextId = 1;
    int skipped = 0;
    int loads = 0;
    int reuses = 0;
    bool failUndoChecks = false;
    QElapsedTimer clock;
    QString lastError;
    std::deque<KnownText> known;  // newest first, a few templates
};

Document* OfficeDocumentEngine::Private::find(platform::DocumentRef ref)
{
    for (const auto& document : documents) {
        if (document->id == ref.id())
            return document.get();
    }
    lastError = QStringLiteral("文档已经关闭或不存在");
    return nullptr;
}

Document* OfficeDocumentEngine::Private::active()
{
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
    documents.clear();
    parked.clear();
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
        return call();
    } catch (const uno::RuntimeException& e) {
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

const KnownText* OfficeDocumentEngine::Private::knownText(const QByteArray& contentKey) const
{
    if (contentKey.isEmpty())
        return nullptr;
    for (const KnownText& entry : known) {
        if (entry.contentKey == contentKey)
            return &entry;
    }
    return nullptr;
}

// Sets up the search and the copies of the text that spare round trips.
void OfficeDocumentEngine::Private::prepareReplace(Document& document)
{
    if (!document.search.is()) {
        document.replaceable.set(document.model, UNO_QUERY_THROW);
        document.search = document.replaceable->createReplaceDescriptor();
        const Reference<beans::XPropertySet> options(document.search, UNO_QUERY_THROW);
        options->setPropertyValue(ascii("SearchCaseSensitive"), Any(true));
        options->setPropertyValue(ascii("SearchRegularExpression"), Any(false));
        options->setPropertyValue(ascii("SearchWords"), Any(false));
        options->setPropertyValue(ascii("SearchSimilarity"), Any(false));
        options->setPropertyValue(ascii("SearchStyles"), Any(false));
        options->setPropertyValue(ascii("SearchBackwards"), Any(false));
        document.search->setReplaceString(rtl::OUString());
        document.replacement.clear();
    }
    if (document.textReady)
        return;
    const KnownText* read = knownText(document.contentKey);
    if (read)
        document.text.assign(read->writerText);
    else
        document.text.load(document.model);
    // A document serving another copy keeps its shapes as read before.
    if (!document.shapes) {
        document.shapes = std::make_unique<ShapeTextReplacer>(document.model, read ? std::optional(read->shapeText) : std::nullopt);
        if (!read)
            document.shapes->readText();
    }
    if (!read && document.text.parts() && document.shapes->initialText() && !document.contentKey.isEmpty()) {
        known.push_front({document.contentKey, *document.text.parts(), *document.shapes->initialText()});
        if (known.size() > 8)
            known.pop_back();
    }
    document.textReady = true;
}

// Ends the lock of the replace passes before anything that needs the layout.
void OfficeDocumentEngine::Private::settle(Document& document)
{
    if (!document.locked)
        return;
    document.locked = false;
    document.model->unlockControllers();
}

// A document loaded afresh may serve later copies of the same file: its text
// as loaded is kept to compare with, and its changes are gathered in one
// undo step.
void OfficeDocumentEngine::Private::makeReusable(Document& document)
{
    if (document.contentKey.isEmpty() || notReusable.contains(document.contentKey))
        return;
    try {
        document.probe = std::make_unique<DocumentTextProbe>(document.model);
        document.loadedText = document.probe->read();
        beginChangeStep(document.model, true);
        document.reusable = true;
    } catch (const uno::Exception&) {
        // Used once then; a dead office shows at the next call.
    }
}

// Serves a copy from a parked document loaded from the same bytes: it now
// stands for the copy at path. Empty when there is none that still works.
platform::DocumentRef OfficeDocumentEngine::Private::takeParked(const QByteArray& contentKey, const QString& path)
{
    if (contentKey.isEmpty() || notReusable.contains(contentKey))
        return {};
    const auto match = std::find_if(parked.begin(), parked.end(), [&](const auto& document) {
        return document->contentKey == contentKey;
    });
    if (match == parked.end())
        return {};
    std::unique_ptr<Document> document = std::move(*match);
    parked.erase(match);
    try {
        beginChangeStep(document->model, false);
    } catch (const uno::Exception&) {
        // Closed under us or the office is gone: load afresh instead.
        closeQuietly(std::move(document));
        return {};
    }
    document->id = nextId++;
    document->path = path;
    document->textReady = false;
    if (document->shapes)
        document->shapes->restart();
    document->reusable = true;
    ++document->uses;
    document->usedSinceMs = clock.elapsed();
    activeId = document->id;
    documents.push_back(std::move(document));
    ++reuses;
    return platform::DocumentRef(activeId);
}

// Undoes the copy's changes and checks that the document is back as loaded.
bool OfficeDocumentEngine::Private::park(Document& document)
{
    if (!document.reusable || !document.probe || notReusable.contains(document.contentKey) || document.uses >= kMaxUses)
        return false;
    bool asLoaded = false;
    try {
        settle(document);
        const bool shapesBack = !document.shapes || document.shapes->revert();
        asLoaded = undoChangeStep(document.model) && shapesBack;
        if (asLoaded)
            asLoaded = document.probe->read() == document.loadedText && !failUndoChecks;
        if (asLoaded)
            setUnmodified(document.model);
    } catch (const uno::RuntimeException&) {
        // A dead office tells nothing about the template.
        if (!connection.confirmAlive())
            return false;
        asLoaded = false;
    } catch (const uno::Exception&) {
        asLoaded = false;
    }
    if (!asLoaded) {
        // Correct copies come first: this template is loaded afresh from now on.
        notReusable.insert(document.contentKey);
        closeParked(document.contentKey);
    }
    return asLoaded;
}

// Closes a document whose caller is gone; a failure is nobody's to report.
void OfficeDocumentEngine::Private::closeQuietly(std::unique_ptr<Document> document)
{
    connection.clients().remove(document->loadedPath);
    try {
        closeModel(document->model);
    } catch (const uno::Exception&) {
    }
}

// Closes the parked documents (of one template, or all).
void OfficeDocumentEngine::Private::closeParked(const QByteArray& contentKey)
{
    for (auto it = parked.begin(); it != parked.end();) {
        if (contentKey.isEmpty() || (*it)->contentKey == contentKey) {
            std::unique_ptr<Document> document = std::move(*it);
            it = parked.erase(it);
            closeQuietly(std::move(document));
        } else {
            ++it;
        }
    }
}

// The connection restarts an office that has grown past its limit only while
// no document is open in it; parked ones must not keep it from that.
bool OfficeDocumentEngine::Private::grownPastLimit() const
{
    const qint64 limit = connection.settings().restartAboveBytes;
    return limit > 0 && connection.officeResidentBytes() > limit;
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
        d->closeParked();
}

bool OfficeDocumentEngine::connect()
{
    d->lastError.clear();
    if (!d->parked.empty() && d->connection.isConnected() && d->grownPastLimit())
        d->closeParked();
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
    QByteArray contentKey;
    QFile file(absolute);
    if (file.open(QIODevice::ReadOnly)) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (hash.addData(&file))
            contentKey = hash.result();
    }
    if (const platform::DocumentRef reused = d->takeParked(contentKey, absolute); !reused.isEmpty()) {
        d->lastError.clear();
        return reused;
    }
    platform::DocumentRef opened;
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
            d->connection.clients().remove(absolute);
            throw;
        }
        // What the office cannot recognise it reads as plain text; a damaged
        // file must not be printed as lines of its bytes.
        if (!model.is() || !Reference<text::XTextDocument>(model, UNO_QUERY).is() || loadedAsPlainText(model)) {
            if (model.is())
                closeModel(model);
            d->connection.clients().remove(absolute);
            if (!model.is() && asksForPassword(loader, fileUrl(absolute)))
                d->lastError = QStringLiteral("文件有密码保护，请先在 Word 中去掉密码：%1").arg(path);
            else
                d->lastError = QStringLiteral("无法作为文字文档打开（不是 Word 文档，或者已经损坏）：%1").arg(path);
            return false;
        }
        auto document = std::make_unique<Document>();
        document->contentKey = contentKey;
        document->id = d->nextId++;
        document->path = absolute;
        document->loadedPath = absolute;
        document->model = model;
        document->usedSinceMs = d->clock.elapsed();
        document->clockStartedMs = document->usedSinceMs;
        d->makeReusable(*document);
        ++d->loads;
        opened = platform::DocumentRef(document->id);
        // Like Word, the document just opened is the active one.
        d->activeId = document->id;
        d->documents.push_back(std::move(document));
        return true;
    });
    return opened;
}

bool OfficeDocumentEngine::activateDocument(platform::DocumentRef ref)
{
    d->lastError.clear();
    if (!d->needConnection() || !d->find(ref))
        return false;
    d->activeId = ref.id();
    return true;
}

std::optional<bool> OfficeDocumentEngine::replaceText(platform::DocumentRef ref, const QString& findText,
                                                     const QString& replacement)
{
    d->lastError.clear();
    if (!d->needConnection())
        return std::nullopt;
    Document* document = d->find(ref);
    if (!document)
        return std::nullopt;
    if (findText.isEmpty())
        return false;
    int count = 0;
    const bool done = d->guarded(QStringLiteral("替换文字失败"), [&] {
        d->prepareReplace(*document);
        // Each call to the office costs a round trip over the pipe; the merge
        // makes four passes per column of which usually one can match.
        if (document->text.mayOccur(findText)) {
            // The layout follows once, when the passes are done.
            if (!document->locked) {
                document->model->lockControllers();
                document->locked = true;
            }
            document->search->setSearchString(toOUString(findText));
            if (document->replacement != replacement) {
                document->search->setReplaceString(toOUString(replacement));
                document->replacement = replacement;
            }
            count = document->replaceable->replaceAll(Reference<util::XSearchDescriptor>(document->search.get()));
            document->text.replaced(findText, replacement, count);
        } else {
            ++d->skipped;
        }
        count += document->shapes->replaceAll(findText, replacement);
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
    if (!d->needConnection())
        return false;
    Document* document = d->active();
    if (!document)
        return false;
    return d->guarded(QStringLiteral("无法保存 %1").arg(document->path), [&] {
        d->settle(*document);
        // Only a modified document's stamps change, and only then does the
        // office restart its editing clock.
        const bool modified = isModified(document->model);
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
        if (modified)
            document->clockStartedMs = d->clock.elapsed();
        return true;
    });
}

bool OfficeDocumentEngine::exportPdf(const QString& pdfPath)
{
    if (!d->needConnection())
        return false;
    Document* document = d->active();
    if (!document)
        return false;
    return d->guarded(QStringLiteral("无法生成 PDF %1").arg(pdfPath), [&] {
        d->settle(*document);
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
    std::unique_ptr<Document> document = std::move(*open);
    d->documents.erase(open);
    if (d->activeId == document->id)
        d->activeId = 0;
    if (d->park(*document)) {
        // Still claimed under the path it was loaded from.
        d->parked.push_front(std::move(document));
        while (d->parked.size() > kMaxParked) {
            std::unique_ptr<Document> oldest = std::move(d->parked.back());
            d->parked.pop_back();
            d->closeQuietly(std::move(oldest));
        }
        return true;
    }
    d->connection.clients().remove(document->loadedPath);
    return d->guarded(QStringLiteral("无法关闭 %1").arg(document->path), [&] {
        closeModel(document->model);
        return true;
    });
}

bool OfficeDocumentEngine::addPictureShape(const platform::PictureShape& shape)
{
    if (!d->needConnection())
        return false;
    Document* document = d->active();
    if (!document)
        return false;
    // The picture's entry in the document's bitmap table is not undone.
    document->reusable = false;
    return d->guarded(QStringLiteral("无法添加照片"), [&] {
        d->settle(*document);
        return insertPictureShape(d->connection.context(), document->model, shape, &d->lastError);
    });
}

bool OfficeDocumentEngine::renderFirstPage(const QString& pngPath, int widthPixels)
{
    if (!d->needConnection())
        return false;
    Document* document = d->active();
    if (!document)
        return false;
    if (widthPixels <= 0) {
        d->lastError = QStringLiteral("预览图宽度必须大于 0");
        return false;
    }
    return d->guarded(QStringLiteral("无法生成预览图"), [&] {
        d->settle(*document);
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
    if (!d->needConnection())
        return names;
    Document* document = d->find(ref);
    if (!document)
        return names;
    d->guarded(QStringLiteral("无法读取文档字体"), [&] {
        d->settle(*document);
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

QList<TextPart> OfficeDocumentEngine::documentText(platform::DocumentRef ref)
{
    QList<TextPart> parts;
    if (!d->needConnection())
        return parts;
    Document* document = d->find(ref);
    if (!document)
        return parts;
    d->guarded(QStringLiteral("无法读取文档文字"), [&] {
        d->settle(*document);
        parts = collectTextParts(document->model);
        return true;
    });
    return parts;
}

DocumentStamp OfficeDocumentEngine::documentStamp(platform::DocumentRef ref)
{
    DocumentStamp stamp;
    if (!d->needConnection())
        return stamp;
    Document* document = d->find(ref);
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
    return d->loads;
}

int OfficeDocumentEngine::documentsReused() const
{
    return d->reuses;
}

int OfficeDocumentEngine::parkedDocuments() const
{
    return int(d->parked.size());
}

void OfficeDocumentEngine::failUndoChecksForTests()
{
    d->failUndoChecks = true;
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

void OfficeDocumentEngine::terminateOffice()
{
    d->forgetDocuments();
    d->connection.terminateOffice();
}

}  // namespace vorvel::office
