#pragma once

#include <QEventLoop>

namespace vorvel {

// Handles this thread's events until one of them sets `set`. An exit() of
// the application ends exec() early and keeps it from starting again until
// the application's own loop is over, so the events are handled here then:
// the wait ends when `set` is, never before.
inline void waitForEvent(QEventLoop& loop, const bool& set)
{
    while (!set) {
        loop.exec();
        if (!set)
            loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
}

}  // namespace vorvel
