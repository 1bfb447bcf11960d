#pragma once

#include "core/platform/JobOptions.h"

#include <QString>
#include <QStringList>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace vorvel {

namespace platform {
class Printers;
}

// Hands printed pages to the print system on a thread of its own, in the
// order they come, so that the office draws the next certificate while the
// print system takes in the last one (each job costs it about 20 ms).
class PrintJobQueue {
public:
    // (printer, PDF file, job title, error out) → the print system took the job.
    using Send = std::function<bool(const QString&, const QString&, const QString&, QString*)>;
    // The same with the job's copies and sides.
    using SendWithOptions =
        std::function<bool(const QString&, const QString&, const QString&, const platform::JobOptions&, QString*)>;

    // A queue whose sender takes no job options: every job is one copy.
    explicit PrintJobQueue(Send send);
    explicit PrintJobQueue(SendWithOptions send);
    // A queue that sends through a printers object of its own, used on the
    // queue's thread only.
    explicit PrintJobQueue(platform::Printers& printers);
    ~PrintJobQueue();
    PrintJobQueue(const PrintJobQueue&) = delete;
    PrintJobQueue& operator=(const PrintJobQueue&) = delete;

    // Queues the file as a job for the printer; the queue removes the file
    // once it is sent. `record` is the caller's own mark for the job, given
    // back when the job is refused.
    void submit(const QString& printer, const QString& pdf, const QString& title, const platform::JobOptions& options = {},
                int record = 0);
    // A job the print system did not take, and what it said.
    struct Refused {
        QString title;
        QString error;
        int record = 0;
    };
    // Waits until every queued job is sent and returns the jobs that failed
    // since the last call.
    QList<Refused> finish();

private:
    struct Job {
        QString printer;
        QString pdf;
        QString title;
        platform::JobOptions options;
        int record = 0;
    };
    void work();

    SendWithOptions m_send;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Job> m_jobs;
    bool m_busy = false;
    bool m_stopping = false;
    QList<Refused> m_failures;
    std::thread m_worker;
};

}  // namespace vorvel
