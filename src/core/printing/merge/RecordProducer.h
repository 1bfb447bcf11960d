#pragma once

#include "core/platform/RecordJob.h"
#include "core/platform/Result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace vorvel {

class WordSession;
namespace platform {
class PdfSplitter;
}

// Runs the office's jobs on the office thread: the template copied into
// place, filled, the photo added, saved, drawn, and the copy closed or kept
// open as the job says. Knows nothing but the jobs.
//
// Drawing a PDF costs the office a fresh PDF writer each time, so the jobs of
// one crossing that draw fresh copies of a template into PDFs are drawn
// together: each copy is filled and saved alone as ever, then the saved
// copies go into one export, which is cut into each job's PDF by the pages
// each copy has alone. A template whose copies cannot share one document,
// and a batch whose drawing or cutting fails, has its copies drawn one by one.
class RecordProducer {
public:
    // Without a splitter every copy is drawn alone.
    explicit RecordProducer(WordSession& session, platform::PdfSplitter* splitter = nullptr);

    Result<platform::Produced> produce(const platform::RecordJob& job);
    // The jobs of one crossing, a result for each in their order. `carryOn`
    // is asked before each step: once it says no, the jobs not finished
    // fail as stopped (Failure::Kind::Stopped), nothing wrong with them.
    // Copies drawn together are drawn as `drawnAs` copies at least: a
    // shorter batch (the last ones of a run) is made up with copies of its
    // last record, drawn and thrown away, so that one joined document of
    // the office serves every batch of the run.
    using CarryOn = std::function<bool()>;
    QList<Result<platform::Produced>> produceAll(const QList<platform::RecordJob>& jobs, const CarryOn& carryOn,
                                                 qsizetype drawnAs = 0);
    // Closes the copy the last job kept open, if there is one.
    void closeKept();

    WordSession& session() { return m_session; }
    platform::PdfSplitter* splitter() const { return m_splitter; }

    // What a job that was not finished because the run ends fails with.
    static Failure notFinished();

private:
    // The copy filled with the job's values and photo, and saved.
    Result<> fillAndSave(const platform::RecordJob& job, platform::DocumentRef document);
    Result<platform::Produced> fill(const platform::RecordJob& job, platform::DocumentRef document);
    Result<platform::Produced> draw(const platform::RecordJob& job);
    // The template copied into place and opened.
    Result<platform::DocumentRef> openFreshCopy(const platform::RecordJob& job);
    // A fresh copy filled and saved as the job says, and its page count.
    Result<int> fillForBatch(const platform::RecordJob& job);
    bool drawnTogether(const platform::RecordJob& job) const;
    bool templateAllowsBatch(const platform::RecordJob& job);
    void drawBatch(const QList<platform::RecordJob>& jobs, const QList<qsizetype>& members, QList<int> pages,
                   QList<Result<platform::Produced>>& results, const CarryOn& carryOn, qsizetype drawnAs);

    WordSession& m_session;
    platform::PdfSplitter* m_splitter;
    platform::DocumentRef m_kept;
    // Whether the last template asked about lets copies be drawn together,
    // by what was asked (path, change time and placeholders).
    QString m_askedAbout;
    bool m_batchAllowed = false;
};

}  // namespace vorvel
