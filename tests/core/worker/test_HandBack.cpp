/*
 * Checks that calls posted to a HandBack run on the thread that created it, in the order they were
 * posted, and only when that thread handles its events. It also checks that calls still queued
 * when the HandBack is destroyed never run.
 */
#include "core/worker/HandBack.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

using namespace vorvel;

namespace {

// Handles this thread's events until `done` or the deadline.
template <typename Condition>
bool handleEventsUntil(Condition done)
{
    // The 10000 ms deadline bounds a test whose calls never arrive. Each wait for events gives up
    // after 50 ms, so the condition and the deadline are checked again.
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // done() is asked afresh instead of reusing the loop's last check, so false means the
    // condition still fails after the deadline.
    return done();
}

}  // namespace

TEST(HandBack, CallsFromAnotherThreadRunHereInTheOrderPosted)
{
    HandBack back;
    const std::thread::id here = std::this_thread::get_id();
    std::vector<int> order;
    std::vector<std::thread::id> ranOn;
    std::thread poster([&] {
        for (int i = 0; i < 100; ++i) {
            // Written on the posting thread, read where the call runs.
            auto value = std::make_shared<int>(i);
            // Each call captures its own shared_ptr by value, so it carries its own number. The
            // vectors are captured by reference and are only touched on the handling thread.
            back.post([&, value] {
                order.push_back(*value);
                ranOn.push_back(std::this_thread::get_id());
            });
        }
    });
    // Handled while the other thread still posts: its join comes after.
    const bool allRan = handleEventsUntil([&] { return order.size() == 100; });
    poster.join();
    ASSERT_TRUE(allRan);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(order[i], i);
    for (const std::thread::id id : ranOn)
        EXPECT_EQ(id, here);
}

TEST(HandBack, CallsStillQueuedWhenItGoesAreDropped)
{
    int ran = 0;
    {
        HandBack back;
        // The poster thread posts and is joined before the scope closes. The call is queued but
        // not handled before back is destroyed.
        std::thread([&] { back.post([&] { ++ran; }); }).join();
    }
    // Events are handled after the destruction, which shows that the dropped call does not run
    // later either.
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, 0);

    HandBack kept;
    kept.post([&] { ++ran; });
    EXPECT_EQ(ran, 0) << "queued, not run at once";
    EXPECT_TRUE(handleEventsUntil([&] { return ran == 1; }));
}
