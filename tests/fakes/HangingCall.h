#pragma once

#include <QString>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace vorvel::test {

// An office call that never returns until the office is ended (abort) or
// the test lets it go, as a stopped office's would. Thread-safe: the call
// waits on the office thread, abort() comes from the GUI thread.
class HangingCall {
public:
    // The next call of this operation hangs, or the one after `skip` more.
    void arm(const QString& operation, int skip = 0)
    {
        std::lock_guard lock(m_mutex);
        m_operation = operation;
        m_skip = skip;
    }
    // A call hangs now: it has not been ended or let go yet (it may still
    // be on its way out).
    bool hanging() const
    {
        std::lock_guard lock(m_mutex);
        return m_hanging && !m_ended && !m_released;
    }
    enum class Outcome {
        Ran,          // nothing happened to the office
        EndedBefore,  // it was ended before this call: the call finds it gone
        EndedDuring,  // the call hung and was cut off by the end
    };
    // Called at the start of every call: hangs if armed for it.
    Outcome pass(const QString& operation)
    {
        std::unique_lock lock(m_mutex);
        if (m_operation == operation && m_skip-- == 0) {
            m_operation.clear();
            m_hanging = true;
            m_changed.notify_all();
            // The test's time (SteppedTime) gives up on a watchdog that never
            // comes long before this; only a test that stopped handling its
            // events waits this long, and then fails rather than hanging on.
            m_changed.wait_for(lock, std::chrono::seconds(20), [this] { return m_ended || m_released; });
            m_hanging = false;
            m_released = false;
            if (std::exchange(m_ended, false))
                return Outcome::EndedDuring;
        }
        return std::exchange(m_ended, false) ? Outcome::EndedBefore : Outcome::Ran;
    }
    // The office process is ended: a hanging call fails, and so does the
    // next one that comes.
    void end()
    {
        std::lock_guard lock(m_mutex);
        m_ended = true;
        ++m_ends;
        m_changed.notify_all();
    }
    void release()
    {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    int ends() const
    {
        std::lock_guard lock(m_mutex);
        return m_ends;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    QString m_operation;
    int m_skip = 0;
    bool m_hanging = false;
    bool m_released = false;
    bool m_ended = false;
    int m_ends = 0;
};

}  // namespace vorvel::test
