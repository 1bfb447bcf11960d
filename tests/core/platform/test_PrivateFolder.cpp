/*
 * Tests for PrivateTemporaryFolder, which makes a folder under a base for one run of the program.
 * The folder is mode 0700, as are the base and its parent, enter() makes it the process's
 * temporary folder, and destruction removes it. A folder left by a killed program is removed at
 * the next construction, while a live instance's folder stays. Two root-only tests check that a
 * base planted by another account or as a link is not used, and that another account can reach
 * nothing inside.
 */
#include "core/platform/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using vorvel::platform::makePrivateFolder;
using vorvel::platform::PrivateTemporaryFolder;

namespace {

// An account that does not exist on this computer stands for another user.
constexpr uid_t kOtherAccount = 54321;

// lstat reports a link's own mode, not its target's. The mask keeps only the permission, setuid,
// setgid and sticky bits, and a missing path gives 0.
mode_t modeOf(const QString& path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Runs what as another account in a child process; its exit code.
int asOtherAccount(const std::function<int()>& what)
{
    const pid_t child = ::fork();
    if (child == 0) {
        // The group is dropped before the user because, once setuid has dropped root, setgid would
        // no longer be allowed. Exit code 99 marks a failed switch.
        if (::setgid(kOtherAccount) != 0 || ::setuid(kOtherAccount) != 0)
            ::_exit(99);
        ::_exit(what());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // 98 marks a child that did not exit normally. The callers expect 0, so both 98 and 99 fail
    // the test.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

struct PrivateFolderTest : ::testing::Test {
    QTemporaryDir scratch;
    // Three levels below the scratch folder, none of which exist yet, so the folder has to make
    // the whole chain.
    QString base = scratch.filePath(QStringLiteral("cache/vorvel/tmp"));
};

}  // namespace

TEST_F(PrivateFolderTest, ARunFolderIsPrivateBecomesTheTemporaryFolderAndGoesWithTheProgram)
{
    QString made;
    {
        const PrivateTemporaryFolder folder(base);
        ASSERT_TRUE(folder.isReady()) << folder.error().toStdString();
        made = folder.path();
        EXPECT_EQ(QFileInfo(made).absolutePath(), base);
        EXPECT_EQ(modeOf(made), 0700u);
        EXPECT_EQ(modeOf(base), 0700u) << "the base is made private too";
        EXPECT_EQ(modeOf(scratch.filePath(QStringLiteral("cache/vorvel"))), 0700u);
        // enter() changes what QDir::tempPath returns for the whole process. TMPDIR is put back so
        // that later tests see the usual temporary folder.
        const QByteArray before = qgetenv("TMPDIR");
        folder.enter();
        EXPECT_EQ(QDir::tempPath(), made);
        qputenv("TMPDIR", before);
    }
    // Leaving the scope destroys the folder object, which removes the folder from disk.
    EXPECT_FALSE(QFileInfo::exists(made));
}

TEST_F(PrivateFolderTest, LeftOversOfAKilledProgramGoAtTheNextStartThoseOfARunningOneStay)
{
    // A program killed before it could clean up: its folder stays behind.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // The child makes a folder, sends its path through the pipe, puts a file in it and exits with
    // _exit, so no destructor runs and the folder is left behind.
    const pid_t killed = ::fork();
    if (killed == 0) {
        const PrivateTemporaryFolder folder(base);
        const QByteArray path = QFile::encodeName(folder.path()) + '\n';
        (void)!::write(fds[1], path.constData(), size_t(path.size()));
        QFile::copy(QStringLiteral("/etc/hostname"), folder.path() + QStringLiteral("/vorvel-print-a.pdf"));
        ::_exit(0);  // no destructor runs, as after a kill
    }
    ::close(fds[1]);
    // One byte is kept free so the buffer stays null-terminated for QByteArray(buffer).
    char buffer[4096] = {};
    const ssize_t got = ::read(fds[0], buffer, sizeof buffer - 1);
    ::close(fds[0]);
    ::waitpid(killed, nullptr, 0);
    ASSERT_GT(got, 0);
    const QString leftOver = QFile::decodeName(QByteArray(buffer).trimmed());
    ASSERT_TRUE(QFileInfo(leftOver).isDir());

    // Constructing a new instance sweeps the base; exactly the one left-over folder is counted as
    // removed.
    const PrivateTemporaryFolder running(base);
    ASSERT_TRUE(running.isReady());
    EXPECT_FALSE(QFileInfo::exists(leftOver));
    EXPECT_EQ(running.removedLeftOvers(), 1);

    // A second instance while the first is still alive must remove nothing and must get a folder
    // of its own.
    const PrivateTemporaryFolder next(base);
    EXPECT_TRUE(QFileInfo(running.path()).isDir()) << "a running program keeps its folder";
    EXPECT_EQ(next.removedLeftOvers(), 0);
    EXPECT_NE(next.path(), running.path());
}

TEST_F(PrivateFolderTest, ABasePlantedByAnotherAccountOrAsALinkIsNeverUsed)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "giving a folder to another account needs root";
    QDir().mkpath(scratch.filePath(QStringLiteral("elsewhere")));
    QDir().mkpath(QFileInfo(base).path());
    // Each case plants a base. The folder must still be made, elsewhere, with mode 0700; its error
    // must contain the case's word; and nothing may be written into the link's target.
    const struct {
        const char* name;
        std::function<void()> plant;
        const char* told;
    } cases[] = {
        {"a folder of another account, open to all",
         [&] {
             QDir().mkpath(base);
             ::chown(QFile::encodeName(base).constData(), kOtherAccount, kOtherAccount);
             ::chmod(QFile::encodeName(base).constData(), 0777);
         },
         "另一个帐户"},
        {"a link to a folder elsewhere", [&] { QFile::link(scratch.filePath(QStringLiteral("elsewhere")), base); }, "链接"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the base both as a file or link and as an empty folder lets each case start
        // with no base at all.
        QFile::remove(base);
        ::rmdir(QFile::encodeName(base).constData());
        c.plant();
        const PrivateTemporaryFolder folder(base);
        ASSERT_TRUE(folder.isReady()) << "a private folder is made elsewhere";
        EXPECT_FALSE(folder.path().startsWith(base));
        EXPECT_FALSE(folder.path().startsWith(scratch.filePath(QStringLiteral("elsewhere"))));
        EXPECT_EQ(modeOf(folder.path()), 0700u);
        EXPECT_TRUE(folder.error().contains(QString::fromUtf8(c.told))) << folder.error().toStdString();
        EXPECT_TRUE(QDir(scratch.filePath(QStringLiteral("elsewhere"))).isEmpty());
    }
}

TEST_F(PrivateFolderTest, AnotherAccountCanNeitherReadNorWriteInThePrivateFolder)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "acting as another account needs root";
    const PrivateTemporaryFolder folder(base);
    ASSERT_TRUE(folder.isReady());
    // The scratch folder above is made passable so that only ours can stop it.
    for (QString above = QFileInfo(base).path(); above.startsWith(scratch.path()); above = QFileInfo(above).path())
        ::chmod(QFile::encodeName(above).constData(), 0755);
    ::chmod(QFile::encodeName(scratch.path()).constData(), 0755);
    QFile certificate(folder.path() + QStringLiteral("/vorvel-print-x.pdf"));
    ASSERT_TRUE(certificate.open(QIODevice::WriteOnly));
    certificate.close();
    ::chmod(QFile::encodeName(certificate.fileName()).constData(), 0666);
    const QByteArray inside = QFile::encodeName(certificate.fileName());
    const QByteArray planted = QFile::encodeName(folder.path() + QStringLiteral("/planted"));
    // Each probe returns 1 if the other account succeeds: searching the base, opening the file,
    // planting a link inside. All must return 0.
    EXPECT_EQ(asOtherAccount([&] { return ::access(QFile::encodeName(base).constData(), X_OK) == 0 ? 1 : 0; }), 0);
    EXPECT_EQ(asOtherAccount([&] { return ::open(inside.constData(), O_RDONLY) >= 0 ? 1 : 0; }), 0)
        << "even a file open to all is out of reach";
    EXPECT_EQ(asOtherAccount([&] { return ::symlink("/etc/passwd", planted.constData()) == 0 ? 1 : 0; }), 0);
}
