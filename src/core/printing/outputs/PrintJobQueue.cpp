/*
 * Runs one worker thread that takes queued print jobs first in, first out and hands each to a
 * sender function. submit(), finish() and the worker share the job deque, the busy flag and the
 * failure list under one mutex, and one condition variable wakes all of them. Each job's PDF is
 * removed after its send, whether the print system took it or not.
 */
#include "PrintJobQueue.h"

#include "core/platform/Printers.h"

#include <QFile>
#include <exception>

namespace vorvel {

PrintJobQueue::PrintJobQueue(Send send)
    : PrintJobQueue([send = std::move(send)](const QString& printer, const QString& pdf, const QString& title,
                                             const platform::JobOptions&,
                                             QString* error) { return send(printer, pdf, title, error); })
{
}

// m_worker is the last member, so the thread starts only once the sender, mutex and deque are
// built.
PrintJobQueue::PrintJobQueue(SendWithOptions send)
    : m_send(std::move(send))
    , m_worker([this] { work(); })
{
}

PrintJobQueue::PrintJobQueue(platform::Printers& printers)
    : PrintJobQueue([&printers](const QString& printer, const QString& pdf, const QString& title,
                                const platform::JobOptions& options, QString* error) {
        const Result<> sent = printers.printFile(printer, pdf, title, options);
        if (!sent)
            *error = sent.error().reason;
        return sent.has_value();
    })
{
}

PrintJobQueue::~PrintJobQueue()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    // The worker returns only once the deque is empty, so the destructor waits until every job
    // still queued has been sent.
    m_worker.join();
}

void PrintJobQueue::submit(const QString& printer, const QString& pdf, const QString& title, const platform::JobOptions& options,
                           int record)
{
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back({printer, pdf, title, options, record});
    }
    m_changed.notify_all();
}

QList<PrintJobQueue::Refused> PrintJobQueue::finish()
{
    std::unique_lock lock(m_mutex);
    // m_busy keeps this waiting while the last popped job is still being sent, even though the
    // deque is already empty.
    m_changed.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
    QList<Refused> failures;
    // Swapping leaves the list empty, so the next call reports only later refusals.
    failures.swap(m_failures);
    return failures;
}

void PrintJobQueue::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        // Jobs still queued at the end are sent all the same.
        if (m_jobs.empty())
            return;
        const Job job = m_jobs.front();
        m_jobs.pop_front();
        m_busy = true;
        // The lock is released during the send, so submit() is not held up while the print system
        // takes a job.
        lock.unlock();
        QString error;
        bool sent = false;
        try {
            sent = m_send(job.printer, job.pdf, job.title, job.options, &error);
        } catch (const std::exception& e) {
            error = QString::fromLocal8Bit(e.what());
        } catch (...) {
            error = QStringLiteral("发送打印任务时出现未知错误");
        }
        QFile::remove(job.pdf);
        lock.lock();
        if (!sent)
            m_failures.append({job.title, error, job.record});
        m_busy = false;
        m_changed.notify_all();
    }
}

}  // namespace vorvel
