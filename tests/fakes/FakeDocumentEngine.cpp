/*
 * Implements the in-memory engine. Every public operation first passes through begin(), which
 * records the call and runs beforeCall. It then applies the test's scheduled hangs, deaths and
 * failures, and refuses work while no office runs. Documents are held as their file's UTF-8 text
 * under ids from m_nextId, and m_activeId names the one that save, export, page count, shapes and
 * rendering act on. Opening a document makes it active. killOffice empties the documents, so refs
 * from before a death no longer resolve.
 */
#include "FakeDocumentEngine.h"

#include "core/platform/OfficeTimeLimits.h"
#include "support/PagePng.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <optional>

namespace vorvel::test {

namespace {

// Shortest decimal form for recorded shape geometry: 12.5 gives "12.5", 3.0 gives "3".
QString number(double value) { return QString::number(value); }

// The text of a document file; nothing when it is no UTF-8 text.
std::optional<QString> documentText(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    // A NUL also counts as no text, so binary content that happens to decode as UTF-8 is refused.
    if (decoder.hasError() || text.contains(QChar(0)))
        return std::nullopt;
    return text;
}

// True when the file starts as a JPEG, PNG, GIF or BMP picture does.
bool isPicture(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Eight bytes cover the longest signature checked; a shorter file just gives fewer bytes.
    const QByteArray start = file.read(8);
    return start.startsWith("\xFF\xD8\xFF") || start.startsWith("\x89PNG") || start.startsWith("GIF8") || start.startsWith("BM");
}

// Writes the bytes to the file; the failure names the file.
Result<> writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) < 0)
        return failed(QStringLiteral("cannot write %1").arg(path));
    return {};
}

}  // namespace

Result<> FakeDocumentEngine::begin(const QString& operation, const QStringList& arguments)
{
    calls.append({operation, arguments});
    // Runs before any failure rule, so a slow hook delays even calls that then fail.
    if (beforeCall)
        beforeCall(operation);
    const bool connecting = operation == QLatin1String("connect");
    // A connect that fails found no office it could have.
    const Failure::Kind kind = connecting ? Failure::Kind::OfficeDown : Failure::Kind::Other;
    // A connect that finds no office starts one, which has the longer limit.
    if (connecting && !m_running)
        platform::officeStartBegins();
    // Any outcome but Ran takes the office down. Only EndedDuring fails the call here; otherwise
    // the call goes on and fails at the no-office check, unless it is connect, which starts a
    // fresh office.
    const HangingCall::Outcome hang = m_hang.pass(operation);
    if (hang != HangingCall::Outcome::Ran)
        killOffice();
    if (hang == HangingCall::Outcome::EndedDuring)
        return failed(QStringLiteral("the office was ended during %1").arg(operation), {}, kind);
    // One-shot: cleared before the kill, so only the next call of that operation dies.
    if (!m_dieDuring.isEmpty() && m_dieDuring == operation) {
        m_dieDuring.clear();
        killOffice();
    }
    auto failure = m_failures.find(operation);
    // A count of 0 means done; a positive count drops by one per failure; -1 never reaches 0, so
    // every call fails. For example, failCall("exportPdf", 2) fails two exports and lets the third
    // through.
    if (failure != m_failures.end() && failure.value() != 0) {
        if (failure.value() > 0)
            --failure.value();
        return failed(QStringLiteral("%1 failed as the test asked").arg(operation), {}, kind);
    }
    // Connect passes so it can start the office; every other call needs one running.
    if (!connecting && !m_running)
        return failed(QStringLiteral("no office"));
    return {};
}

void FakeDocumentEngine::killOffice()
{
    m_running = false;
    m_documents.clear();
    m_activeId = 0;
}

Result<FakeDocumentEngine::Document*> FakeDocumentEngine::find(platform::DocumentRef document)
{
    for (Document& d : m_documents) {
        if (d.ref == document)
            return &d;
    }
    return failed(QStringLiteral("no such document"));
}

Result<FakeDocumentEngine::Document*> FakeDocumentEngine::active()
{
    // ids start at 1, so an m_activeId of 0, after a kill or after closing the active document,
    // resolves to nothing.
    if (Result<Document*> d = find(platform::DocumentRef(m_activeId)))
        return d;
    return failed(QStringLiteral("no active document"));
}

// Unlike find, it neither records nor fails: an unknown ref gives an empty string.
QString FakeDocumentEngine::textOf(platform::DocumentRef document) const
{
    for (const Document& d : m_documents) {
        if (d.ref == document)
            return d.text;
    }
    return {};
}

QStringList FakeDocumentEngine::operations() const
{
    QStringList names;
    for (const Call& call : calls)
        names.append(call.operation);
    return names;
}

Result<> FakeDocumentEngine::connect()
{
    if (Result<> begun = begin(QStringLiteral("connect"), {}); !begun)
        return begun;
    // officeStarts counts only real starts; connecting to a running office leaves it as it is.
    if (!m_running) {
        m_running = true;
        ++officeStarts;
    }
    return {};
}

Result<platform::DocumentRef> FakeDocumentEngine::openDocument(const QString& path)
{
    if (Result<> begun = begin(QStringLiteral("openDocument"), {path}); !begun)
        return failed(begun.error());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("cannot open %1").arg(path));
    const std::optional<QString> text = documentText(file.readAll());
    if (!text)
        return failed(QStringLiteral("no text document: %1").arg(path));
    // m_nextId is never reset, even by a kill, so an old ref never matches a newer document.
    const platform::DocumentRef ref(m_nextId++);
    m_documents.append({ref, path, *text});
    // The opened document becomes the active one.
    m_activeId = ref.id();
    return ref;
}

Result<> FakeDocumentEngine::activateDocument(platform::DocumentRef document)
{
    if (Result<> begun = begin(QStringLiteral("activateDocument"), {QString::number(document.id())}); !begun)
        return begun;
    if (Result<Document*> d = find(document); !d)
        return failed(d.error());
    m_activeId = document.id();
    return {};
}

Result<bool> FakeDocumentEngine::replaceText(platform::DocumentRef document, const QString& findText, const QString& replacement)
{
    if (Result<> begun = begin(QStringLiteral("replaceText"), {QString::number(document.id()), findText, replacement}); !begun)
        return failed(begun.error());
    const Result<Document*> d = find(document);
    if (!d)
        return failed(d.error());
    // An empty or absent find text leaves the text unchanged and gives false; otherwise every
    // occurrence is replaced.
    if (findText.isEmpty() || !(*d)->text.contains(findText))
        return false;
    (*d)->text.replace(findText, replacement);
    return true;
}

Result<QString> FakeDocumentEngine::readText(platform::DocumentRef document)
{
    if (Result<> begun = begin(QStringLiteral("readText"), {}); !begun)
        return failed(begun.error());
    const Result<Document*> d = find(document);
    if (!d)
        return failed(d.error());
    return (*d)->text;
}

Result<> FakeDocumentEngine::saveActiveDocument()
{
    if (Result<> begun = begin(QStringLiteral("saveActiveDocument"), {}); !begun)
        return begun;
    const Result<Document*> d = active();
    if (!d)
        return failed(d.error());
    // Writes back to the path it was opened from, so the file on disk takes the replaced text.
    return writeFile((*d)->path, (*d)->text.toUtf8());
}

Result<> FakeDocumentEngine::exportPdf(const QString& pdfPath)
{
    if (Result<> begun = begin(QStringLiteral("exportPdf"), {pdfPath}); !begun)
        return begun;
    const Result<Document*> d = active();
    if (!d)
        return failed(d.error());
    if (Result<> written = writeFile(pdfPath, (*d)->text.toUtf8()); !written)
        return written;
    // Recorded only after the write succeeds, so a failed write leaves exported unchanged.
    exported.append({(*d)->path, (*d)->text, pdfPath});
    return {};
}

Result<int> FakeDocumentEngine::pageCount()
{
    if (Result<> begun = begin(QStringLiteral("pageCount"), {}); !begun)
        return failed(begun.error());
    const Result<Document*> d = active();
    if (!d)
        return failed(d.error());
    // For example, "a\fb\fc" has two form feeds and gives 3 pages; text without one, even empty
    // text, is one page.
    return int((*d)->text.count(u'\f')) + 1;
}

Result<QString> FakeDocumentEngine::batchObstacle(const QString& templatePath, const QStringList& findTexts)
{
    if (Result<> begun = begin(QStringLiteral("batchObstacle"), QStringList{templatePath} + findTexts); !begun)
        return failed(begun.error());
    // Only checks that the template file exists; the find texts are recorded but not examined.
    if (!QFileInfo(templatePath).isFile())
        return failed(QStringLiteral("cannot open %1").arg(templatePath));
    return batchObstacleText;
}

Result<> FakeDocumentEngine::drawTogether(const QString& templatePath, const QList<QList<platform::Replacement>>& copies,
                                          const QString& pdfPath)
{
    QStringList arguments{templatePath, pdfPath};
    for (const QList<platform::Replacement>& copy : copies)
        arguments.append(copy.isEmpty() ? QString() : copy.front().replacement);
    if (Result<> begun = begin(QStringLiteral("drawTogether"), arguments); !begun)
        return begun;
    QFile file(templatePath);
    // The template is read before the copies are checked, so a missing template fails first even
    // with no copies.
    const std::optional<QString> text = file.open(QIODevice::ReadOnly) ? documentText(file.readAll()) : std::nullopt;
    if (!text)
        return failed(QStringLiteral("cannot open %1").arg(templatePath));
    if (copies.isEmpty())
        return failed(QStringLiteral("no copies to draw"));
    const auto findsOf = [](const QList<platform::Replacement>& copy) {
        QStringList finds;
        for (const platform::Replacement& step : copy)
            finds.append(step.find);
        return finds;
    };
    // Every copy must replace the same find texts, in the same order, as the first copy.
    for (const QList<platform::Replacement>& copy : copies) {
        if (findsOf(copy) != findsOf(copies.front()))
            return failed(QStringLiteral("copies with other find texts"));
    }
    QStringList texts;
    for (const QList<platform::Replacement>& copy : copies) {
        QString filled = *text;
        // Replacements apply in order to the running text, so a later find can match text an
        // earlier replacement inserted.
        for (const platform::Replacement& step : copy)
            filled.replace(step.find, step.replacement);
        texts.append(filled);
    }
    // Two copies give "copy1\fcopy2", which pageCount would count as two pages.
    if (Result<> written = writeFile(pdfPath, texts.join(u'\f').toUtf8()); !written)
        return written;
    drawnTogether.append(texts);
    return {};
}

Result<> FakeDocumentEngine::closeDocument(platform::DocumentRef document)
{
    if (Result<> begun = begin(QStringLiteral("closeDocument"), {QString::number(document.id())}); !begun)
        return begun;
    for (qsizetype i = 0; i < m_documents.size(); ++i) {
        if (m_documents.at(i).ref == document) {
            // Closing the active document leaves none active until another is opened or activated.
            if (document.id() == m_activeId)
                m_activeId = 0;
            m_documents.removeAt(i);
            return {};
        }
    }
    return failed(QStringLiteral("no document %1").arg(document.id()));
}

Result<> FakeDocumentEngine::addPictureShape(const platform::PictureShape& shape)
{
    if (Result<> begun =
            begin(QStringLiteral("addPictureShape"), {QString::number(shape.typeCode), number(shape.left), number(shape.top),
                                                      number(shape.width), number(shape.height), shape.picturePath});
        !begun)
        return begun;
    const Result<Document*> d = active();
    if (!d)
        return failed(d.error());
    // Checked in order: the file exists, the size is positive, then the signature; the call is
    // recorded even when it is refused.
    if (!QFile::exists(shape.picturePath))
        return failed(QStringLiteral("no picture %1").arg(shape.picturePath));
    if (shape.width <= 0 || shape.height <= 0)
        return failed(QStringLiteral("a shape needs a width and a height"));
    if (!isPicture(shape.picturePath))
        return failed(QStringLiteral("cannot read the picture %1").arg(shape.picturePath));
    shapes.append({(*d)->path, shape});
    return {};
}

Result<> FakeDocumentEngine::renderFirstPage(const QString& pngPath, int widthPixels)
{
    if (Result<> begun = begin(QStringLiteral("renderFirstPage"), {pngPath, QString::number(widthPixels)}); !begun)
        return begun;
    if (Result<Document*> d = active(); !d)
        return failed(d.error());
    // The active document is checked first, so without one the width is never looked at.
    if (widthPixels <= 0)
        return failed(QStringLiteral("a page needs a width"));
    // The page is blank whatever the document holds; only its width follows the request.
    if (Result<> written = writeFile(pngPath, whitePagePng(widthPixels)); !written)
        return written;
    renderedPages.append(pngPath);
    return {};
}

Result<QStringList> FakeDocumentEngine::documentFontNames(platform::DocumentRef ref)
{
    if (Result<> begun = begin(QStringLiteral("documentFontNames"), {QString::number(ref.id())}); !begun)
        return failed(begun.error());
    const Result<Document*> document = find(ref);
    if (!document)
        return failed(document.error());
    // A path absent from fontsOf gives an empty list, not a failure.
    return fontsOf.value((*document)->path);
}

}  // namespace vorvel::test
