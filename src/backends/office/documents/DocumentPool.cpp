#include "DocumentPool.h"

#include "CloseModel.h"
#include "backends/office/connection/OfficeConnection.h"

#include <algorithm>

using namespace css;

namespace vorvel::office {

namespace {

// Parked documents kept at most; a print run needs one.
constexpr size_t kMaxParked = 2;
// Copies one loaded document serves at most. What the office keeps for it
// grows a little with each (see ShapeTextReplacer).
constexpr int kMaxUses = 100;

}  // namespace

DocumentPool::DocumentPool(OfficeConnection& connection)
    : m_connection(connection)
{
}

void DocumentPool::adopt(OfficeDocument& document)
{
    ++m_loads;
    if (document.contentKey.isEmpty() || m_notReusable.contains(document.contentKey))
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

std::unique_ptr<OfficeDocument> DocumentPool::take(const QByteArray& contentKey)
{
    if (contentKey.isEmpty() || m_notReusable.contains(contentKey))
        return nullptr;
    const auto match =
        std::find_if(m_parked.begin(), m_parked.end(), [&](const auto& document) { return document->contentKey == contentKey; });
    if (match == m_parked.end())
        return nullptr;
    std::unique_ptr<OfficeDocument> document = std::move(*match);
    m_parked.erase(match);
    try {
        beginChangeStep(document->model, false);
    } catch (const uno::Exception&) {
        // Closed under us or the office is gone: load afresh instead.
        closeQuietly(std::move(document));
        return nullptr;
    }
    document->textReady = false;
    if (document->shapes)
        document->shapes->restart();
    document->reusable = true;
    ++document->uses;
    ++m_reuses;
    return document;
}

bool DocumentPool::park(std::unique_ptr<OfficeDocument>& document)
{
    if (!backAsLoaded(*document))
        return false;
    // Still claimed under the path it was loaded from.
    m_parked.push_front(std::move(document));
    while (m_parked.size() > kMaxParked) {
        std::unique_ptr<OfficeDocument> oldest = std::move(m_parked.back());
        m_parked.pop_back();
        closeQuietly(std::move(oldest));
    }
    return true;
}

// Undoes the copy's changes and checks that the document is back as loaded.
bool DocumentPool::backAsLoaded(OfficeDocument& document)
{
    if (!document.reusable || !document.probe || m_notReusable.contains(document.contentKey) || document.uses >= kMaxUses)
        return false;
    bool asLoaded = false;
    try {
        document.settle();
        const bool shapesBack = !document.shapes || document.shapes->revert();
        asLoaded = undoChangeStep(document.model) && shapesBack;
        if (asLoaded)
            asLoaded = document.probe->read() == document.loadedText && !m_failUndoChecks;
        if (asLoaded)
            setUnmodified(document.model);
    } catch (const uno::RuntimeException&) {
        // A dead office tells nothing about the template.
        if (!m_connection.confirmAlive())
            return false;
        asLoaded = false;
    } catch (const uno::Exception&) {
        asLoaded = false;
    }
    if (!asLoaded) {
        // Correct copies come first: this template is loaded afresh from now on.
        m_notReusable.insert(document.contentKey);
        closeParked(document.contentKey);
    }
    return asLoaded;
}

// Closes a document whose caller is gone; a failure is nobody's to report.
void DocumentPool::closeQuietly(std::unique_ptr<OfficeDocument> document)
{
    m_connection.clients().remove(document->loadedPath);
    try {
        closeModel(document->model);
    } catch (const uno::Exception&) {
    }
}

void DocumentPool::closeParked(const QByteArray& contentKey)
{
    for (auto it = m_parked.begin(); it != m_parked.end();) {
        if (contentKey.isEmpty() || (*it)->contentKey == contentKey) {
            std::unique_ptr<OfficeDocument> document = std::move(*it);
            it = m_parked.erase(it);
            closeQuietly(std::move(document));
        } else {
            ++it;
        }
    }
}

// The connection restarts an office that has grown past its limit only while
// no document is open in it; parked ones must not keep it from that.
bool DocumentPool::holdsGrownOffice() const
{
    if (m_parked.empty())
        return false;
    const qint64 limit = m_connection.settings().restartAboveBytes;
    return limit > 0 && m_connection.officeResidentBytes() > limit;
}

}  // namespace vorvel::office
