// One window per program folder, with the second start in a process of its
// own: this test program started again (WindowChild.*), as a second window
// of the program would be.

#include "backends/qt/WindowInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>

using namespace vorvel;
using platform::WindowInstance;

namespace {

constexpr char kChildVariable[] = "VORVEL_TEST_WINDOW_CHILD";
// Only what a broken start would hit: a test that works ends long before.
constexpr int kChildLimitMs = 60000;

const char* startName(WindowInstance::Start start)
{
    switch (start) {
        case WindowInstance::Start::First:
            return "first";
        case WindowInstance::Start::Forwarded:
            return "forwarded";
        case WindowInstance::Start::InUse:
            return "in-use";
    }
    return "?";
}

// A program folder and the private runtime folder of its windows.
struct WindowInstanceTest : ::testing::Test {
    QTemporaryDir home;
    QString folder = home.filePath(QStringLiteral("程序文件夹"));
    QString runtime = home.filePath(QStringLiteral("runtime"));

    // This program started again as a window on folder, in mode "start"
    // (it starts, says how, and ends) or "hold" (it starts, says how, and
    // keeps the folder without ever answering, until its input closes).
    struct Child {
        QProcess process;
        QString said;
    };
    void startChild(Child& child, const QString& mode, const QString& childFolder) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kChildVariable), QStringList{mode, childFolder, runtime}.join(u'|'));
        child.process.setProcessEnvironment(environment);
        child.process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=WindowChild.*")});
    }
    // Runs this program's events (the first window answers through them)
    // until the child has said how it started, or has ended when toEnd.
    static void waitFor(Child& child, bool toEnd)
    {
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(&child.process, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&child.process, &QProcess::readyReadStandardOutput, &loop, [&] {
            child.said += QString::fromUtf8(child.process.readAllStandardOutput());
            if (!toEnd && child.said.contains(QStringLiteral("start: ")))
                loop.quit();
        });
        limit.start(kChildLimitMs);
        if (child.process.state() != QProcess::NotRunning)
            loop.exec();
        child.said += QString::fromUtf8(child.process.readAllStandardOutput());
    }
    // What a start in another process found.
    void startElsewhere(Child& child, const QString& childFolder) const
    {
        startChild(child, QStringLiteral("start"), childFolder);
        waitFor(child, true);
    }
    // Another process that took the folder and never answers; true once it has.
    bool holdElsewhere(Child& child) const
    {
        startChild(child, QStringLiteral("hold"), folder);
        waitFor(child, false);
        return child.said.contains(QStringLiteral("start: first"));
    }
};

}  // namespace

// The other process of the tests below; skipped when run by itself.
TEST(WindowChild, StartsOnTheFolderItIsGiven)
{
    const QStringList args = qEnvironmentVariable(kChildVariable).split(u'|');
    if (args.size() != 3)
        GTEST_SKIP() << "started by WindowInstanceTest only";
    WindowInstance instance(args.at(1), args.at(2), 500);
    std::printf("start: %s\n", startName(instance.start()));
    std::fflush(stdout);
    if (args.at(0) == QStringLiteral("hold")) {
        // Holds the folder and never looks at its events: a window that hangs.
        char line[16];
        while (std::fgets(line, sizeof line, stdin) != nullptr) {
        }
    }
}

TEST_F(WindowInstanceTest, ASecondStartOnTheFolderBringsTheFirstWindowForwardAndEnds)
{
    WindowInstance first(folder, runtime);
    ASSERT_EQ(first.start(), WindowInstance::Start::First);
    QWidget window;
    window.showMinimized();
    first.bringForwardOnRequest(&window);
    QSignalSpy asked(&first, &WindowInstance::asked);
    const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    // The folder by its own path and through a link to it: one folder.
    const QString link = home.filePath(QStringLiteral("链接"));
    ASSERT_TRUE(QFile::link(folder, link));
    for (const QString& spelling : {folder, link, folder + QStringLiteral("/../程序文件夹")}) {
        Child second;
        startElsewhere(second, spelling);
        EXPECT_EQ(second.process.exitCode(), 0) << second.said.toStdString();
        EXPECT_TRUE(second.said.contains(QStringLiteral("start: forwarded")))
            << spelling.toStdString() << second.said.toStdString();
    }
    EXPECT_EQ(asked.count(), 3);
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before)
        << "the second starts left the folder as it was";
}

TEST_F(WindowInstanceTest, TwoProgramFoldersRunSideBySide)
{
    const QString other = home.filePath(QStringLiteral("另一个程序文件夹"));
    WindowInstance first(folder, runtime);
    WindowInstance second(other, runtime);
    ASSERT_EQ(first.start(), WindowInstance::Start::First);
    ASSERT_EQ(second.start(), WindowInstance::Start::First);
    QSignalSpy firstAsked(&first, &WindowInstance::asked);
    QSignalSpy secondAsked(&second, &WindowInstance::asked);

    // A third folder opens beside them in another process.
    Child third;
    startElsewhere(third, home.filePath(QStringLiteral("第三个")));
    EXPECT_TRUE(third.said.contains(QStringLiteral("start: first"))) << third.said.toStdString();
    // A start on the second folder reaches the second window only.
    Child again;
    startElsewhere(again, other);
    EXPECT_TRUE(again.said.contains(QStringLiteral("start: forwarded"))) << again.said.toStdString();
    EXPECT_EQ(firstAsked.count(), 0);
    EXPECT_EQ(secondAsked.count(), 1);
}

TEST_F(WindowInstanceTest, TheLockOfAKilledWindowIsTakenOver)
{
    Child killed;
    ASSERT_TRUE(holdElsewhere(killed)) << killed.said.toStdString();
    ::kill(pid_t(killed.process.processId()), SIGKILL);
    ASSERT_TRUE(killed.process.waitForFinished(kChildLimitMs));
    ASSERT_TRUE(QFileInfo::exists(folder + QStringLiteral("/vorvel-window.lock"))) << "left behind";

    WindowInstance next(folder, runtime);
    ASSERT_EQ(next.start(), WindowInstance::Start::First);
    // Its socket, left behind too, was replaced: the window is reached.
    QSignalSpy asked(&next, &WindowInstance::asked);
    Child second;
    startElsewhere(second, folder);
    EXPECT_TRUE(second.said.contains(QStringLiteral("start: forwarded"))) << second.said.toStdString();
    EXPECT_EQ(asked.count(), 1);
}

TEST_F(WindowInstanceTest, AWindowThatDoesNotAnswerIsNamedAndTheFolderLeftAlone)
{
    Child hanging;
    ASSERT_TRUE(holdElsewhere(hanging)) << hanging.said.toStdString();
    const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    WindowInstance second(folder, runtime, 200);
    EXPECT_EQ(second.start(), WindowInstance::Start::InUse);
    const QString message = second.inUseMessage();
    EXPECT_TRUE(message.contains(QStringLiteral("程序文件夹 %1 已被另一个打开的窗口使用").arg(folder))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("--program-folder"))) << "what to do";
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);

    hanging.process.closeWriteChannel();
    ASSERT_TRUE(hanging.process.waitForFinished(kChildLimitMs));
    // Once that window has ended, the folder is free.
    WindowInstance after(folder, runtime);
    EXPECT_EQ(after.start(), WindowInstance::Start::First);
}
