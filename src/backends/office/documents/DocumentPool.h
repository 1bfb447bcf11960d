#pragma once

#include "OfficeDocument.h"

#include <QByteArray>
#include <QSet>
#include <deque>
#include <memory>

namespace vorvel::office {

class OfficeConnection;

// Documents kept loaded ("parked") after their copy was closed, to serve the
// next copy of a file with the same bytes without loading it again. A closed
// document is parked only when undoing its copy's changes brings its text
// back exactly as loaded; otherwise it is closed, and documents of that
// template are loaded afresh from then on.
class DocumentPool {
public:
    explicit DocumentPool(OfficeConnection& connection);

    // A document loaded afresh may serve later copies of the same file: its
    // text as loaded is kept to compare with, and its changes are gathered
    // in one undo step.
    void adopt(OfficeDocument& document);
    // A parked document loaded from the same bytes, ready to serve another
    // copy; null when there is none that still works.
    std::unique_ptr<OfficeDocument> take(const QByteArray& contentKey);
    // Parks a closed document that comes back as loaded, and then empties
    // document and returns true; false leaves it to the caller to close.
    bool park(std::unique_ptr<OfficeDocument>& document);
    // Closes the parked documents (of one template, or all).
    void closeParked(const QByteArray& contentKey = QByteArray());
    // Forgets the parked documents without a call to the office, whose
    // documents went with it.
    void forget() { m_parked.clear(); }
    // True when documents are parked in an office grown past its limit.
    bool holdsGrownOffice() const;

    int loaded() const { return m_loads; }
    int reused() const { return m_reuses; }
    int parkedCount() const { return int(m_parked.size()); }
    // Tests: from now on a document fails the check that closing brought it
    // back as loaded, as one whose changes could not all be undone would.
    void failUndoChecks() { m_failUndoChecks = true; }

private:
    bool backAsLoaded(OfficeDocument& document);
    void closeQuietly(std::unique_ptr<OfficeDocument> document);

    OfficeConnection& m_connection;
    std::deque<std::unique_ptr<OfficeDocument>> m_parked;  // newest first
    QSet<QByteArray> m_notReusable;                        // templates whose documents did not come back as loaded
    int m_loads = 0;
    int m_reuses = 0;
    bool m_failUndoChecks = false;
};

}  // namespace vorvel::office
