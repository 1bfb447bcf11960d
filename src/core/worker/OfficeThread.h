#pragma once

#include "HandBack.h"
#include "OfficeWatchdog.h"
#include "WaitForEvent.h"

#include <QEventLoop>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>

namespace vorvel {

namespace platform {
class Progress;
}

// The one thread that talks to the office. The office's client objects are
// not made for several threads, and a call into the office can take seconds
// (a cold start takes many), so every such call runs here, one after another,
// while the GUI thread keeps painting the windows and answering buttons.
class OfficeThread {
public:
    OfficeThread();
    // Finishes the job in hand and those queued, then ends the thread.
    ~OfficeThread();
    OfficeThread(const OfficeThread&) = delete;
    OfficeThread& operator=(const OfficeThread&) = delete;

    // Runs job on the office thread and returns its result (or throws what
    // it threw). The calling thread handles its events meanwhile, so a
    // window stays alive, and the watchdog ends an office whose call takes
    // too long — or, when `stop` is given, one still at work shortly after
    // the operator asked to stop. cutShort() then tells which. Called on the
    // office thread itself, job runs directly.
    template <typename Job>
    std::invoke_result_t<Job> run(Job job, const platform::Progress* stop = nullptr);
    // What cut the last job of run() short: the office hung, or 停止; nothing
    // when the job ran its course.
    std::optional<Failure> cutShort() const { return m_cutShort; }

    OfficeWatchdog& watchdog() { return m_watchdog; }

    bool isCurrent() const { return std::this_thread::get_id() == m_thread.get_id(); }

    // Queues task to run on the office thread and returns at once. The task
    // catches what it throws and tells its caller itself when it is done;
    // several offices work side by side that way (see RecordRunner).
    void post(std::function<void()> task);
    // Tasks handed to this thread so far: what a run costs in crossings.
    quint64 crossings() const
    {
        std::lock_guard lock(m_mutex);
        return m_crossings;
    }

private:
    void work();

    mutable std::mutex m_mutex;
    std::condition_variable m_queued;
    std::deque<std::function<void()>> m_tasks;
    bool m_stopping = false;
    quint64 m_crossings = 0;
    OfficeWatchdog m_watchdog;
    std::optional<Failure> m_cutShort;
    std::thread m_thread;
};

template <typename Job>
std::invoke_result_t<Job> OfficeThread::run(Job job, const platform::Progress* stop)
{
    using Value = std::invoke_result_t<Job>;
    if (isCurrent())
        return job();

    std::conditional_t<std::is_void_v<Value>, bool, std::optional<Value>> result{};
    std::exception_ptr thrown;
    bool done = false;  // set on this thread when the job's end arrives
    QEventLoop loop;
    HandBack back;
    m_watchdog.jobBegins(stop);
    post([&] {
        try {
            if constexpr (std::is_void_v<Value>) {
                job();
                result = true;
            } else {
                result.emplace(job());
            }
        } catch (...) {
            thrown = std::current_exception();
        }
        // Queued, so the loop ends even when it starts after this.
        back.post([&done, &loop] {
            done = true;
            loop.quit();
        });
    });
    // Only the job's end may end the wait: until then the job writes to this
    // frame.
    waitForEvent(loop, done);
    m_cutShort = m_watchdog.jobEnded();
    if (thrown)
        std::rethrow_exception(thrown);
    if constexpr (!std::is_void_v<Value>)
        return std::move(*result);
}

}  // namespace vorvel
