#include "FakeDocumentEngine.h"

#include "core/platform/OfficeTimeLimits.h"

#include <QFile>

namespace vorvel::test {

namespace {

QString number(double value) { return QString::number(value); }

// The smallest PNG there is: one white pixel.
const QByteArray kOnePixelPng =
    QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGP4//8/AAX+Av4N70a4AAAAAElFTkSuQmCC");

}  // namespace

bool FakeDocumentEngine::begin(const QString& operation, const QStringList& arguments)
{
    calls.append({operation, arguments});
    m_lastError.clear();
    if (beforeCall)
        beforeCall(operation);
    // A connect that finds no office starts one, which has the longer limit.
    if (operation == QLatin1String("connect") && !m_running)
        platform::officeStartBegins();
    const HangingCall::Outcome hang = m_hang.pass(operation);
    if (hang != HangingCall::Outcome::Ran)
        killOffice();
    if (hang == HangingCall::Outcome::EndedDuring)
        return fail(QStringLiteral("the office was ended during %1").arg(operation));
    if (!m_dieDuring.isEmpty() && m_dieDuring == operation) {
        m_dieDuring.clear();
        killOffice();
    }
    auto failure = m_failures.find(operation);
    if (failure != m_failures.end() && failure.value() != 0) {
        if (failure.value() > 0)
            --failure.value();
        return fail(QStringLiteral("%1 failed as the test asked").arg(operation));
    }
    if (operation != QLatin1String("connect") && !m_running)
        return fail(QStringLiteral("no office"));
    return true;
}

bool FakeDocumentEngine::fail(const QString& why)
{
    m_lastError = why;
    return false;
}

void FakeDocumentEngine::killOffice()
{
    m_running = false;
    m_documents.clear();
    m_activeId = 0;
}

FakeDocumentEngine::Document* FakeDocumentEngine::find(platform::DocumentRef document)
{
    for (Document& d : m_documents) {
        if (d.ref == document)
            return &d;
    }
    fail(QStringLiteral("no such document"));
    return nullptr;
}

FakeDocumentEngine::Document* FakeDocumentEngine::active() { return find(platform::DocumentRef(m_activeId)); }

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

bool FakeDocumentEngine::connect()
{
    if (!begin(QStringLiteral("connect"), {}))
        return false;
    if (!m_running) {
        m_running = true;
        ++officeStarts;
    }
    return true;
}

platform::DocumentRef FakeDocumentEngine::openDocument(const QString& path)
{
    if (!begin(QStringLiteral("openDocument"), {path}))
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("cannot open %1").arg(path));
        return {};
    }
    const platform::DocumentRef ref(m_nextId++);
    m_documents.append({ref, path, QString::fromUtf8(file.readAll())});
    m_activeId = ref.id();
    return ref;
}

bool FakeDocumentEngine::activateDocument(platform::DocumentRef document)
{
    if (!begin(QStringLiteral("activateDocument"), {QString::number(document.id())}) || !find(document))
        return false;
    m_activeId = document.id();
    return true;
}

std::optional<bool> FakeDocumentEngine::replaceText(platform::DocumentRef document, const QString& findText,
                                                    const QString& replacement)
{
    if (!begin(QStringLiteral("replaceText"), {QString::number(document.id()), findText, replacement}))
        return std::nullopt;
    Document* d = find(document);
    if (!d)
        return std::nullopt;
    if (findText.isEmpty() || !d->text.contains(findText))
        return false;
    d->text.replace(findText, replacement);
    return true;
}

std::optional<QString> FakeDocumentEngine::readText(platform::DocumentRef document)
{
    if (!begin(QStringLiteral("readText"), {}))
        return std::nullopt;
    const Document* open = find(document);
    if (!open)
        return std::nullopt;
    return open->text;
}

bool FakeDocumentEngine::saveActiveDocument()
{
    if (!begin(QStringLiteral("saveActiveDocument"), {}))
        return false;
    const Document* d = active();
    if (!d)
        return false;
    QFile file(d->path);
    if (!file.open(QIODevice::WriteOnly) || file.write(d->text.toUtf8()) < 0)
        return fail(QStringLiteral("cannot write %1").arg(d->path));
    return true;
}

bool FakeDocumentEngine::exportPdf(const QString& pdfPath)
{
    if (!begin(QStringLiteral("exportPdf"), {pdfPath}))
        return false;
    const Document* d = active();
    if (!d)
        return false;
    QFile file(pdfPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(d->text.toUtf8()) < 0)
        return fail(QStringLiteral("cannot write %1").arg(pdfPath));
    exported.append({d->path, d->text, pdfPath});
    return true;
}

bool FakeDocumentEngine::closeDocument(platform::DocumentRef document)
{
    if (!begin(QStringLiteral("closeDocument"), {QString::number(document.id())}))
        return false;
    for (qsizetype i = 0; i < m_documents.size(); ++i) {
        if (m_documents.at(i).ref == document) {
            if (document.id() == m_activeId)
                m_activeId = 0;
            m_documents.removeAt(i);
            return true;
        }
    }
    return fail(QStringLiteral("no document %1").arg(document.id()));
}

bool FakeDocumentEngine::addPictureShape(const platform::PictureShape& shape)
{
    if (!begin(QStringLiteral("addPictureShape"), {QString::number(shape.typeCode), number(shape.left), number(shape.top),
                                                   number(shape.width), number(shape.height), shape.picturePath}))
        return false;
    const Document* d = active();
    if (!d)
        return false;
    if (!QFile::exists(shape.picturePath))
        return fail(QStringLiteral("no picture %1").arg(shape.picturePath));
    shapes.append({d->path, shape});
    return true;
}

bool FakeDocumentEngine::renderFirstPage(const QString& pngPath, int widthPixels)
{
    if (!begin(QStringLiteral("renderFirstPage"), {pngPath, QString::number(widthPixels)}) || !active())
        return false;
    QFile file(pngPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(kOnePixelPng) < 0)
        return fail(QStringLiteral("cannot write %1").arg(pngPath));
    renderedPages.append(pngPath);
    return true;
}

QStringList FakeDocumentEngine::documentFontNames(platform::DocumentRef ref)
{
    if (!begin(QStringLiteral("documentFontNames"), {QString::number(ref.id())}))
        return {};
    const Document* document = find(ref);
    return document ? fontsOf.value(document->path) : QStringList();
}

}  // namespace vorvel::test
