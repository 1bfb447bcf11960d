#include "support/ResultChecks.h"
#include "Fixtures.h"
#include "OfficeTestRun.h"
#include "PipeSockets.h"
#include "backends/office/connection/OfficePipe.h"
#include "backends/office/connection/OfficeProcess.h"
#include "backends/office/connection/OfficeSingleInstance.h"
#include "backends/office/documents/OfficeDocumentEngine.h"
#include "backends/office/workbooks/OfficeWorkbookReader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

using namespace vorvel;
using office::OfficeDocumentEngine;
using platform::DocumentRef;
using test::OfficeTestRun;
using test::reported;
using test::succeeded;
using test::TestSocket;

namespace {

// An account that does not exist on this computer owns the "foreign" socket.
constexpr uid_t kOtherAccount = 54321;

QString keptName(const QString& file)
{
    QFile kept(file);
    return kept.open(QIODevice::ReadOnly) ? QString::fromLatin1(kept.readAll()).trimmed() : QString();
}

QString blankDocument()
{
    return OfficeTestRun::instance().fixture(QStringLiteral("blank.doc"), [](const QString& path) {
        test::writeText(path + QStringLiteral(".fodt"), test::blankPageFodt());
        OfficeTestRun::convertToDoc(path + QStringLiteral(".fodt"), path);
    });
}

// Ends the offices a test started on names it cannot know in advance:
// abort() finds an office on the name its connection moved to.
struct OfficeReaper {
    QList<OfficeDocumentEngine*> engines;
    ~OfficeReaper()
    {
        for (OfficeDocumentEngine* engine : engines)
            engine->abort();
    }
};

// The socket inodes a process holds open.
QSet<QByteArray> heldSockets(const QString& pid)
{
    QSet<QByteArray> held;
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QByteArray target = QFile::encodeName(fd.symLinkTarget());
        if (target.contains("socket:["))
            held.insert(target.mid(target.indexOf('[') + 1).chopped(1));
    }
    return held;
}

// The sockets the office listens on for a second start of itself
// (/tmp/OSL_PIPE_<uid>_SingleOfficeIPC_<hash>), found among the sockets the
// office process holds: one, unless it holds someone else's as well.
QStringList singleInstanceSockets(qint64 pid)
{
    const QSet<QByteArray> held = heldSockets(QString::number(pid));
    QFile table(QStringLiteral("/proc/net/unix"));
    if (!table.open(QIODevice::ReadOnly))
        return {};
    QStringList found;
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 8 && held.contains(fields.at(6)) && fields.at(7).contains("SingleOfficeIPC_"))
            found.append(QFile::decodeName(fields.at(7)));
    }
    return found;
}

// The socket the office makes for its user installation, by the name the
// program works out for it.
QString expectedSingleInstanceSocket(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray prefix = "-env:UserInstallation=";
    for (const QByteArray& arg : file.readAll().split('\0')) {
        if (arg.startsWith(prefix))
            return office::pipe::socketPath(
                office::singleInstancePipeName(QUrl(QString::fromUtf8(arg.mid(prefix.size()))).toLocalFile()));
    }
    return {};
}

class PipeSafetyTest : public ::testing::Test {
protected:
    // Settings of an office of the test's own, its pipe name kept in a file
    // as the program keeps it.
    office::OfficeSettings keptSettings(const QString& tag)
    {
        office::OfficeSettings settings = run.separateOffice(tag);
        settings.pipeNameFile = run.folder() + QStringLiteral("/cache-") + tag + QStringLiteral("/vorvel/office-pipe");
        settings.pipeName = office::pipe::keptPipeName(settings.pipeNameFile);
        return settings;
    }

    OfficeTestRun& run = OfficeTestRun::instance();
};

}  // namespace

TEST_F(PipeSafetyTest, SocketOfAnotherAccountIsNeverUsedAndTheRunGoesOnWithAnOfficeOfOurOwn)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "giving a socket to another account needs root";
    const office::OfficeSettings settings = keptSettings(QStringLiteral("foreign"));
    const QString taken = settings.pipeName;
    // Another account listens under our name first, open to everyone.
    TestSocket trap(office::pipe::socketPath(taken), TestSocket::Listening, kOtherAccount, 0777);
    ASSERT_TRUE(trap.isReady());

    OfficeDocumentEngine engine(settings);
    OfficeReaper reaper{{&engine}};
    ASSERT_TRUE(succeeded(engine.connect()));
    EXPECT_FALSE(trap.wasConnected()) << "nothing of ours reached the other account";
    EXPECT_EQ(engine.diagnostics().office.starts, 1);
    const QString notice = engine.takeNotice();
    EXPECT_TRUE(notice.contains(office::pipe::socketPath(taken))) << notice.toStdString();
    EXPECT_TRUE(notice.contains(QStringLiteral("另一个帐户"))) << notice.toStdString();
    EXPECT_TRUE(engine.takeNotice().isEmpty()) << "told once";

    // The office runs on a new name, kept for the next program.
    const QString moved = keptName(settings.pipeNameFile);
    EXPECT_NE(moved, taken);
    EXPECT_EQ(office::process::findOffice(moved), engine.diagnostics().office.pid);
    EXPECT_EQ(office::pipe::checkSocket(moved).state, office::pipe::SocketState::Safe);
    const DocumentRef document = reported(engine.openDocument(blankDocument()));
    EXPECT_FALSE(document.isEmpty());
    engine.closeDocument(document);

    // A program started with the old name (as every part of the program
    // was) finds the same office, and has nothing to tell.
    office::OfficeWorkbookReader reader(settings);
    const Result<> started = reader.start();
    ASSERT_TRUE(started) << started.error().reason.toStdString();
    EXPECT_EQ(reader.diagnostics().starts, 0);
    EXPECT_EQ(reader.diagnostics().pid, engine.diagnostics().office.pid);
    EXPECT_TRUE(reader.takeNotice().isEmpty());
    EXPECT_FALSE(trap.wasConnected());
}

TEST_F(PipeSafetyTest, TheOfficesOwnSingleInstanceSocketCannotBeTakenFirstByAnotherAccount)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "giving a socket to another account needs root";
    office::OfficeSettings settings = keptSettings(QStringLiteral("single"));
    // A profile whose path holds Chinese: the socket's name is worked out
    // from the URL the office is given.
    const QString chinese = run.folder() + QStringLiteral("/配置-single");
    QDir(chinese).removeRecursively();
    ASSERT_TRUE(QDir().rename(settings.profileFolder, chinese));
    settings.profileFolder = chinese;
    // Long enough for a start on a busy machine, short enough for a start
    // that never comes.
    settings.startTimeoutMs = 45000;
    QString learned;
    qint64 first = 0;
    {
        OfficeDocumentEngine engine(settings);
        OfficeReaper reaper{{&engine}};
        ASSERT_TRUE(succeeded(engine.connect()));
        first = engine.diagnostics().office.pid;
        const QStringList sockets = singleInstanceSockets(first);
        ASSERT_EQ(sockets.size(), 1) << sockets.join(u' ').toStdString();
        learned = sockets.first();
        EXPECT_EQ(learned, expectedSingleInstanceSocket(first));
        // What the program holds (its own sockets, a listening one
        // included) stays out of the office, which outlives it.
        EXPECT_TRUE((heldSockets(QStringLiteral("self")) & heldSockets(QString::number(first))).isEmpty());
    }
    ASSERT_TRUE(office::process::waitGone(first, 10000));
    // Another account watched the office run, learnt the name of its socket
    // and listens there first, open to all, for the next start.
    ASSERT_TRUE(learned.startsWith(QStringLiteral("/tmp/OSL_PIPE_"))) << learned.toStdString();
    TestSocket trap(learned, TestSocket::Listening, kOtherAccount, 0777);
    ASSERT_TRUE(trap.isReady());

    OfficeDocumentEngine engine(settings);
    OfficeReaper reaper{{&engine}};
    ASSERT_TRUE(succeeded(engine.connect()));
    EXPECT_FALSE(trap.wasConnected()) << "the office handed its start to the other account";
    const QStringList now = singleInstanceSockets(engine.diagnostics().office.pid);
    ASSERT_EQ(now.size(), 1) << now.join(u' ').toStdString();
    EXPECT_NE(now.first(), learned) << "a name no one could know before the office made it";
    EXPECT_EQ(now.first(), expectedSingleInstanceSocket(engine.diagnostics().office.pid));
    EXPECT_TRUE((heldSockets(QStringLiteral("self")) & heldSockets(QString::number(engine.diagnostics().office.pid))).isEmpty())
        << "the office holds a socket of the program's";
    EXPECT_TRUE(engine.takeNotice().isEmpty()) << "nothing was in the way of a fresh name";
    const DocumentRef document = reported(engine.openDocument(blankDocument()));
    EXPECT_FALSE(document.isEmpty());
    engine.closeDocument(document);
}

TEST_F(PipeSafetyTest, OwnSocketThatOthersMayWriteIsLeftAndAbortEndsTheOfficeOnTheNewName)
{
    const office::OfficeSettings settings = keptSettings(QStringLiteral("open"));
    TestSocket open(office::pipe::socketPath(settings.pipeName), TestSocket::Listening, ::getuid(), 0777);
    ASSERT_TRUE(open.isReady());
    OfficeDocumentEngine engine(settings);
    OfficeReaper reaper{{&engine}};
    ASSERT_TRUE(succeeded(engine.connect()));
    EXPECT_FALSE(open.wasConnected());
    EXPECT_TRUE(engine.takeNotice().contains(QStringLiteral("其他帐户也能写入")));
    const QString moved = keptName(settings.pipeNameFile);
    ASSERT_NE(moved, settings.pipeName);

    // The watchdog's abort(), from a thread of its own, finds the office
    // under the new name; the next connect() starts a fresh one there.
    const qint64 first = office::process::findOffice(moved);
    ASSERT_GT(first, 0);
    std::thread([&] { engine.abort(); }).join();
    EXPECT_FALSE(office::process::isRunning(first));
    EXPECT_FALSE(open.wasConnected());
    ASSERT_TRUE(succeeded(engine.connect()));
    EXPECT_EQ(engine.diagnostics().office.starts, 2);
    EXPECT_EQ(office::process::findOffice(moved), engine.diagnostics().office.pid);
}

TEST_F(PipeSafetyTest, StaleSocketOfOurOwnIsReplacedAsBefore)
{
    const office::OfficeSettings settings = keptSettings(QStringLiteral("stale"));
    // An office of ours died and left its socket behind.
    TestSocket stale(office::pipe::socketPath(settings.pipeName), TestSocket::Stale, ::getuid(), 0755);
    ASSERT_TRUE(stale.isReady());
    OfficeDocumentEngine engine(settings);
    OfficeReaper reaper{{&engine}};
    ASSERT_TRUE(succeeded(engine.connect()));
    EXPECT_EQ(engine.diagnostics().office.starts, 1);
    EXPECT_EQ(office::process::findOffice(settings.pipeName), engine.diagnostics().office.pid) << "on the same name";
    EXPECT_EQ(keptName(settings.pipeNameFile), settings.pipeName);
    EXPECT_TRUE(engine.takeNotice().isEmpty());
}

TEST_F(PipeSafetyTest, RunningOfficeThatCannotOpenChinesePathsIsReplacedOnce)
{
    const office::OfficeSettings settings = run.separateOffice(QStringLiteral("c-locale"));
    // An office started by hand in the C locale, as a desktop without
    // LANG would have started an older Vorvel's.
    QProcess office;
    office.setProgram(settings.sofficePath());
    office.setArguments({QStringLiteral("--headless"), QStringLiteral("--invisible"), QStringLiteral("--norestore"),
                         QStringLiteral("--nologo"), QStringLiteral("--nodefault"), QStringLiteral("--nolockcheck"),
                         QStringLiteral("-env:UserInstallation=") + settings.profileUrl(),
                         QStringLiteral("--accept=") + settings.acceptString()});
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    office.setProcessEnvironment(environment);
    office.setStandardOutputFile(QProcess::nullDevice());
    office.setStandardErrorFile(QProcess::nullDevice());
    ASSERT_TRUE(office.startDetached());
    QElapsedTimer waited;
    waited.start();
    while (office::pipe::checkSocket(settings.pipeName).state == office::pipe::SocketState::Absent && waited.elapsed() < 60000)
        QThread::msleep(100);
    const qint64 cLocaleOffice = office::process::findOffice(settings.pipeName);
    ASSERT_GT(cLocaleOffice, 0);

    const QString folder = run.folder() + QStringLiteral("/打印记录");
    QDir().mkpath(folder);
    const QString copy = folder + QStringLiteral("/张三.doc");
    QFile::remove(copy);
    ASSERT_TRUE(QFile::copy(blankDocument(), copy));

    OfficeDocumentEngine engine(settings);
    OfficeReaper reaper{{&engine}};
    ASSERT_TRUE(succeeded(engine.connect()));
    EXPECT_EQ(engine.diagnostics().office.starts, 1) << "the office that cannot open the copies was replaced";
    EXPECT_NE(engine.diagnostics().office.pid, cLocaleOffice);
    EXPECT_TRUE(office::process::waitGone(cLocaleOffice, 10000));
    const DocumentRef document = reported(engine.openDocument(copy));
    EXPECT_FALSE(document.isEmpty());
    EXPECT_TRUE(succeeded(engine.saveActiveDocument()));
    engine.closeDocument(document);

    // The replacement is not replaced again.
    OfficeDocumentEngine second(settings);
    ASSERT_TRUE(second.connect());
    EXPECT_EQ(second.diagnostics().office.starts, 0);
    EXPECT_EQ(second.diagnostics().office.pid, engine.diagnostics().office.pid);
}
