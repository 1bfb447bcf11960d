#pragma once

#include "core/platform/RecordJob.h"
#include "core/platform/Result.h"

namespace vorvel {

class WordSession;

// Runs the office's jobs on the office thread, one call per certificate: the
// template copied into place, filled, the photo added, saved, drawn, and the
// copy closed or kept open as the job says. Knows nothing but the job.
class RecordProducer {
public:
    explicit RecordProducer(WordSession& session);

    Result<platform::Produced> produce(const platform::RecordJob& job);
    // Closes the copy the last job kept open, if there is one.
    void closeKept();

    WordSession& session() { return m_session; }

private:
    Result<platform::Produced> fill(const platform::RecordJob& job, platform::DocumentRef document);
    Result<platform::Produced> draw(const platform::RecordJob& job);

    WordSession& m_session;
    platform::DocumentRef m_kept;
};

}  // namespace vorvel
