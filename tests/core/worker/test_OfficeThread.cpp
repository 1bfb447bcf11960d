#include "core/worker/OfficeThread.h"

#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

using namespace vorvel;

TEST(OfficeThread, RunsJobsOnItsOwnThreadAndGivesBackTheirResults)
{
    OfficeThread office;
    const std::thread::id caller = std::this_thread::get_id();
    const std::thread::id ranOn = office.run([] { return std::this_thread::get_id(); });
    EXPECT_NE(ranOn, caller);
    EXPECT_EQ(office.run([] { return std::this_thread::get_id(); }), ranOn) << "always the same thread";
    EXPECT_EQ(office.run([] { return QStringLiteral("证书"); }), QStringLiteral("证书"));
    int touched = 0;
    office.run([&] { touched = 7; });
    EXPECT_EQ(touched, 7);
}

TEST(OfficeThread, WhatAJobThrowsReachesTheCaller)
{
    OfficeThread office;
    EXPECT_THROW(office.run([]() -> int { throw std::runtime_error("office gone"); }), std::runtime_error);
    EXPECT_EQ(office.run([] { return 1; }), 1) << "the thread goes on";
}

TEST(OfficeThread, TheCallerKeepsHandlingEventsWhileAJobRuns)
{
    OfficeThread office;
    std::atomic<bool> release = false;
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // The job waits for the caller's own timer: only a caller that
        // handles its events while it waits can ever end it.
        if (++ticks == 3)
            release = true;
    });
    timer.start(5);
    office.run([&] {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    EXPECT_GE(ticks, 3);
}

TEST(OfficeThread, AJobThatRunsAnotherOnTheSameThreadRunsItDirectly)
{
    OfficeThread office;
    const int nested = office.run([&] {
        EXPECT_TRUE(office.isCurrent());
        return office.run([] { return 5; });
    });
    EXPECT_EQ(nested, 5);
    EXPECT_FALSE(office.isCurrent());
}

TEST(OfficeThread, AnExitOfTheApplicationDuringAJobWaitsForTheJobAllTheSame)
{
    OfficeThread office;
    std::atomic<bool> release = false;
    std::atomic<bool> ended = false;
    // The exit comes first; the job then waits for a timer of the caller's,
    // so the caller has to go on handling its events after the exit.
    QTimer::singleShot(0, [] { QCoreApplication::exit(); });
    QTimer::singleShot(50, [&] { release = true; });
    const int value = office.run([&] {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ended = true;
        return 42;
    });
    EXPECT_TRUE(ended) << "returned before the job ended";
    EXPECT_EQ(value, 42);

    // The exit stays in force until an application loop starts and ends.
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
    EXPECT_EQ(office.run([] { return 1; }), 1);
}
