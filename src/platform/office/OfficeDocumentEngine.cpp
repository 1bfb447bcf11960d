/*
 * Drives Writer documents in a separate LibreOffice process over UNO: opening them hidden,
 * replacing text, saving as Word 97, printing, adding pictures, rendering a PNG preview and
 * closing. All state sits in Private: the connection, the open documents in opening order, the
 * active document's id and the last error. Each public operation checks the connection, looks up
 * its document and runs its office calls inside guarded(), which turns every exception into false
 * with a reason in lastError and drops all documents when the office has died. A changed
 * connection generation empties the document list. Text read for replacing is cached by a digest
 * of the file's bytes, so documents opened from identical files share it.
 */
#include "OfficeDocumentEngine.h"

#include "DocumentTexts.h"
#include "OfficeConnection.h"
#include "PictureShapeInserter.h"
#include "ShapeTextReplacer.h"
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
#include <com/sun/star/view/XPrintable.hpp>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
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

// Filter name both compared with the filter a document was loaded with and used to write it back.
const char* const kWord97 = "MS Word 97";

struct Document {
    // Handed out from nextId starting at 1; activeId 0 means no active document.
    quint64 id = 0;
    QString path;
    Reference<frame::XModel> model;
    // Set together on the first replaceText and kept for the document's life, with the search
    // options fixed once.
    Reference<util::XReplaceable> replaceable;
    Reference<util::XReplaceDescriptor> search;
    // Created on the first replaceText, from cached shape text when the file's digest is already
    // known.
    std::unique_ptr<ShapeTextReplacer> shapes;
    WriterTextCopy text;
    QString replacement;  // what the descriptor replaces with now
    // Empty when the file could not be read or hashed; such a document neither uses nor fills the
    // text cache.
    QByteArray contentKey;  // digest of the file's bytes when opened
};

// The text of documents as first read, by the digest of their file's bytes.
// A print run opens copies of one template; reading its text once serves all.
struct KnownText {
    QByteArray contentKey;
    QStringList writerText;
    QString shapeText;
};

// The value of the named entry, the last one when the name repeats; empty when absent or not a
// string.
rtl::OUString stringProperty(const uno::Sequence<beans::PropertyValue>& values, const char* name)
{
    rtl::OUString value;
    for (const beans::PropertyValue& entry : values) {
        if (entry.Name == ascii(name))
            entry.Value >>= value;
    }
    return value;
}

}  // namespace

struct OfficeDocumentEngine::Private {
    Private(OfficeSettings settings, std::function<QString()> printer)
        : connection(std::move(settings))
        , defaultPrinter(std::move(printer))
    {
    }

    Document* find(platform::DocumentRef ref);
    Document* active();
    bool needConnection();
    template <typename Call>
    bool guarded(const QString& what, Call call);
    void officeLost();
    void closeModel(const Reference<frame::XModel>& model);

    OfficeConnection connection;
    std::function<QString()> defaultPrinter;
    std::vector<std::unique_ptr<Document>> documents;  // in the order they were opened
    quint64 activeId = 0;
    // The connection generation the open documents belong to; connect() compares it with the
    // connection's.
    int generation = 0;
    quint64 nextId = 1;
    // Counts replaceText calls whose body search was skipped because the text copy ruled out a
    // match.
    int skipped = 0;
    QString lastError;
    // Capped at eight entries; a new template goes in front and the oldest drops off the back.
    std::deque<KnownText> known;  // newest first, a few templates
};

// Linear search by id; a miss also sets lastError, so callers can simply return.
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

// Documents are dropped without closing their models, since the process holding them is gone.
void OfficeDocumentEngine::Private::officeLost()
{
    documents.clear();
    activeId = 0;
    connection.drop();
    lastError = QStringLiteral("LibreOffice 已经退出或崩溃；下次连接时将重新启动");
}

// Runs office calls; every failure becomes false with the reason kept. A
// runtime failure may mean the office died, which is checked at once.
template <typename Call>
bool OfficeDocumentEngine::Private::guarded(const QString& what, Call call)
{
    // Cleared first so a false returned by the call itself keeps the reason the call set, as
    // openDocument does for a non-text file.
    lastError.clear();
    try {
        return call();
    } catch (const uno::RuntimeException& e) {
        // Only a RuntimeException triggers the liveness check; when the office is gone, lastError
        // becomes the lost-office message instead of the call's own.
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

void OfficeDocumentEngine::Private::closeModel(const Reference<frame::XModel>& model)
{
    // close(true) hands ownership to the office; a model without XCloseable, or one that vetoes,
    // is disposed instead, and a model with neither interface throws to the caller.
    const Reference<util::XCloseable> closeable(model, UNO_QUERY);
    try {
        if (closeable.is()) {
            closeable->close(true);
            return;
        }
    } catch (const util::CloseVetoException&) {
        // Busy with something of its own; disposing ends it all the same.
    }
    Reference<lang::XComponent>(model, UNO_QUERY_THROW)->dispose();
}

OfficeDocumentEngine::OfficeDocumentEngine(OfficeSettings settings, std::function<QString()> defaultPrinter)
    : d(std::make_unique<Private>(std::move(settings), std::move(defaultPrinter)))
{
}

OfficeDocumentEngine::~OfficeDocumentEngine() = default;

bool OfficeDocumentEngine::connect()
{
    d->lastError.clear();
    // A restart for memory must not pull documents from under us.
    const bool ok = d->connection.connect();
    // A failed connect or a new generation empties the list, as ids kept from before would point
    // at models of an earlier office.
    if (!ok || d->connection.generation() != d->generation) {
        d->documents.clear();
        d->activeId = 0;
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
    // The absolute path is the key in the clients registry and the path later saves and closes
    // use.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!QFileInfo(absolute).isFile()) {
        d->lastError = QStringLiteral("文件不存在：%1").arg(path);
        return {};
    }
    QByteArray contentKey;
    QFile file(absolute);
    // A file that cannot be read or hashed still opens, only with an empty contentKey.
    if (file.open(QIODevice::ReadOnly)) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (hash.addData(&file))
            contentKey = hash.result();
    }
    platform::DocumentRef opened;
    d->guarded(QStringLiteral("无法打开 %1").arg(path), [&] {
        // Claimed before loading, so another Vorvel never takes it for an orphan.
        d->connection.clients().add(absolute);
        const Reference<frame::XComponentLoader> loader(d->connection.desktop(), UNO_QUERY_THROW);
        Reference<frame::XModel> model;
        try {
            // Loaded into a new hidden frame, with macros never run and links not updated.
            model.set(loader->loadComponentFromURL(fileUrl(absolute), ascii("_blank"), 0,
                          properties({
                              property("Hidden", Any(true)),
                              property("MacroExecutionMode", Any(document::MacroExecMode::NEVER_EXECUTE)),
                              property("UpdateDocMode", Any(document::UpdateDocMode::NO_UPDATE)),
                          })),
                      UNO_QUERY);
        } catch (...) {
            // The claim is withdrawn and the exception rethrown so guarded() reports it.
            d->connection.clients().remove(absolute);
            throw;
        }
        // A model that is not a text document is closed again and its claim withdrawn; the
        // lastError set here survives, as guarded() cleared it before the call.
        if (!model.is() || !Reference<text::XTextDocument>(model, UNO_QUERY).is()) {
            if (model.is())
                d->closeModel(model);
            d->connection.clients().remove(absolute);
            d->lastError = QStringLiteral("无法作为文字文档打开：%1").arg(path);
            return false;
        }
        auto document = std::make_unique<Document>();
        document->contentKey = contentKey;
        // An id is taken only once loading succeeded, so failed opens use none.
        document->id = d->nextId++;
        document->path = absolute;
        document->model = model;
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
    // Only the id is checked; activating makes no office call.
    if (!d->needConnection() || !d->find(ref))
        return false;
    d->activeId = ref.id();
    return true;
}

int OfficeDocumentEngine::replaceText(platform::DocumentRef ref, const QString& findText, const QString& replacement)
{
    d->lastError.clear();
    if (!d->needConnection())
        return 0;
    Document* document = d->find(ref);
    // An empty find text returns 0 without setting an error.
    if (!document || findText.isEmpty())
        return 0;
    int count = 0;
    d->guarded(QStringLiteral("替换文字失败"), [&] {
        // First call for this document: the descriptor is made for literal, case-sensitive,
        // forward search with an empty replace string, matching the empty replacement field.
        if (!document->search.is()) {
            document->replaceable.set(document->model, UNO_QUERY_THROW);
            document->search = document->replaceable->createReplaceDescriptor();
            const Reference<beans::XPropertySet> options(document->search, UNO_QUERY_THROW);
            options->setPropertyValue(ascii("SearchCaseSensitive"), Any(true));
            options->setPropertyValue(ascii("SearchRegularExpression"), Any(false));
            options->setPropertyValue(ascii("SearchWords"), Any(false));
            options->setPropertyValue(ascii("SearchSimilarity"), Any(false));
            options->setPropertyValue(ascii("SearchStyles"), Any(false));
            options->setPropertyValue(ascii("SearchBackwards"), Any(false));
            document->search->setReplaceString(rtl::OUString());
            // Looks up the cache by file digest; a document with an empty digest never matches.
            const auto known = std::find_if(d->known.begin(), d->known.end(), [&](const KnownText& k) {
                return !document->contentKey.isEmpty() && k.contentKey == document->contentKey;
            });
            if (known != d->known.end()) {
                document->text.assign(known->writerText);
                document->shapes = std::make_unique<ShapeTextReplacer>(document->model, known->shapeText);
            } else {
                document->text.load(document->model);
                document->shapes = std::make_unique<ShapeTextReplacer>(document->model, std::nullopt);
                document->shapes->readText();
                // Cached only when both texts were read and the digest exists; eight entries at
                // most, the oldest dropped.
                if (document->text.parts() && document->shapes->initialText() && !document->contentKey.isEmpty()) {
                    d->known.push_front({document->contentKey, *document->text.parts(), *document->shapes->initialText()});
                    if (d->known.size() > 8)
                        d->known.pop_back();
                }
            }
        }
        // Each call to the office costs a round trip over the pipe; the merge
        // makes four passes per column of which usually one can match.
        if (document->text.mayOccur(findText)) {
            document->search->setSearchString(toOUString(findText));
            // The replace string is sent only when it differs from the last one, sparing a round
            // trip when consecutive calls share it.
            if (document->replacement != replacement) {
                document->search->setReplaceString(toOUString(replacement));
                document->replacement = replacement;
            }
            count = document->replaceable->replaceAll(Reference<util::XSearchDescriptor>(document->search.get()));
            document->text.replaced(findText, replacement, count);
        } else {
            ++d->skipped;
        }
        // Shapes are searched whether or not the body was, and their count adds to the body's.
        count += document->shapes->replaceAll(findText, replacement);
        return true;
    });
    // Reports only whether anything changed: 1 when at least one replacement was made in body or
    // shapes, whatever their number, else 0.
    return count > 0 ? 1 : 0;
}

bool OfficeDocumentEngine::saveActiveDocument()
{
    if (!d->needConnection())
        return false;
    Document* document = d->active();
    if (!document)
        return false;
    return d->guarded(QStringLiteral("无法保存 %1").arg(document->path), [&] {
        const Reference<frame::XStorable> storable(document->model, UNO_QUERY_THROW);
        // A document loaded with the Word 97 filter is stored in place; any other is written over
        // its own path in that format.
        if (stringProperty(document->model->getArgs(), "FilterName") == ascii(kWord97)) {
            storable->store();
        } else {
            storable->storeAsURL(fileUrl(document->path), properties({
                                                              property("FilterName", Any(ascii(kWord97))),
                                                              property("Overwrite", Any(true)),
                                                          }));
        }
        return true;
    });
}

bool OfficeDocumentEngine::printActiveDocument()
{
    if (!d->needConnection())
        return false;
    Document* document = d->active();
    if (!document)
        return false;
    // Asked now, so a default switched during the run is the one used.
    const QString printer = d->defaultPrinter ? d->defaultPrinter() : QString();
    // No callback and an empty name both end here, before any office call.
    if (printer.isEmpty()) {
        d->lastError = QStringLiteral("系统没有默认打印机");
        return false;
    }
    return d->guarded(QStringLiteral("无法在 %1 上打印").arg(printer), [&] {
        const Reference<view::XPrintable> printable(document->model, UNO_QUERY_THROW);
        printable->setPrinter(properties({property("Name", Any(toOUString(printer)))}));
        // An unknown name does not fail; the office quietly takes another printer.
        const QString taken = toQString(stringProperty(printable->getPrinter(), "Name"));
        if (taken != printer) {
            d->lastError = QStringLiteral("LibreOffice 无法使用打印机 %1（它选用了“%2”）").arg(printer, taken);
            return false;
        }
        // Wait makes print() return only once the job is done; one copy each time.
        printable->print(properties({
            property("Wait", Any(true)),
            property("CopyCount", Any(sal_Int16(1))),
        }));
        return true;
    });
}

bool OfficeDocumentEngine::closeDocument(int index)
{
    d->lastError.clear();
    if (!d->needConnection())
        return false;
    // index counts from 1 in opening order: with A, B, C open, 2 closes B and leaves A, C.
    if (index < 1 || index > int(d->documents.size())) {
        d->lastError = QStringLiteral("没有第 %1 个打开的文档").arg(index);
        return false;
    }
    // Removed from the list and the clients registry before the office call, so a failed close
    // still leaves the engine without it.
    std::unique_ptr<Document> document = std::move(d->documents[size_t(index - 1)]);
    d->documents.erase(d->documents.begin() + (index - 1));
    if (d->activeId == document->id)
        d->activeId = 0;
    d->connection.clients().remove(document->path);
    return d->guarded(QStringLiteral("无法关闭 %1").arg(document->path), [&] {
        d->closeModel(document->model);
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
    return d->guarded(QStringLiteral("无法添加照片"), [&] {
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
        // The picture keeps the first page's proportions.
        const Reference<text::XText> body = Reference<text::XTextDocument>(document->model, UNO_QUERY_THROW)->getText();
        rtl::OUString styleName;
        // The page style at the start of the body stands for the first page.
        Reference<beans::XPropertySet>(body->createTextCursor(), UNO_QUERY_THROW)->getPropertyValue(ascii("PageStyleName")) >>= styleName;
        const Reference<container::XNameAccess> pageStyles(
            Reference<style::XStyleFamiliesSupplier>(document->model, UNO_QUERY_THROW)->getStyleFamilies()->getByName(ascii("PageStyles")),
            UNO_QUERY_THROW);
        const Reference<beans::XPropertySet> style(pageStyles->getByName(styleName), UNO_QUERY_THROW);
        sal_Int32 pageWidth = 0;
        sal_Int32 pageHeight = 0;
        style->getPropertyValue(ascii("Width")) >>= pageWidth;
        style->getPropertyValue(ascii("Height")) >>= pageHeight;
        // Height follows the page's proportions, computed in 64 bits: 800 px wide on a 21000 by
        // 29700 page gives 800*29700/21000 = 1131; a zero page width yields a square.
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

QString OfficeDocumentEngine::lastError() const
{
    return d->lastError;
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
        // Read fresh on each call; the text cache is not used here.
        parts = collectTextParts(document->model);
        return true;
    });
    return parts;
}

int OfficeDocumentEngine::skippedReplaceCalls() const
{
    return d->skipped;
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
    // Documents are forgotten before the office goes, as their models end with it.
    d->documents.clear();
    d->activeId = 0;
    d->connection.terminateOffice();
}

}  // namespace vorvel::office
