/*
 * Runs queued tasks one at a time on a single std::thread. post() appends under the mutex and
 * wakes the worker; work() pops a task and runs it with the lock released. The destructor sets the
 * stop flag, and the worker leaves only once the queue is empty.
 */
#include "OfficeThread.h"

namespace vorvel {

OfficeThread::OfficeThread()
    : m_thread([this] { work(); })
{
}

OfficeThread::~OfficeThread()
{
    {
        std::lock_guard lock(m_mutex);
        // Set under the lock, so the worker's wait predicate cannot miss it between its check and
        // its sleep.
        m_stopping = true;
    }
    m_queued.notify_all();
    m_thread.join();
}

void OfficeThread::post(std::function<void()> task)
{
    {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
        // Counted under the same lock that crossings() reads under.
        ++m_crossings;
    }
    m_queued.notify_all();
}

void OfficeThread::work()
{
    // The calls into the office marked on this thread are this watchdog's.
    OfficeCall::setCurrent(&m_watchdog);
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_queued.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
        // Reached only when stopping with nothing queued. Tasks posted before destruction still
        // run first.
        if (m_tasks.empty())
            return;
        std::function<void()> task = std::move(m_tasks.front());
        m_tasks.pop_front();
        // The lock is dropped while a task runs, so post() from other threads, or from the task
        // itself, does not block or deadlock.
        lock.unlock();
        task();
        lock.lock();
    }
}

}  // namespace vorvel
