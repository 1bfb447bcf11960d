/*
 * Tests the helpers around the office's listening socket. They cover the path derived from a pipe
 * name and how a socket there is judged by owner, kind and mode. They also cover loosening a
 * socket's mode only when it is the user's own, keeping a random pipe name in a private file, and
 * wording the notice shown when the socket belongs to another account. Tests that hand a socket to
 * another account skip unless run as root.
 */
#include "PipeSockets.h"
#include "backends/office/connection/OfficePipe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vorvel;
using namespace vorvel::office;
using test::TestSocket;

namespace {

// An account that does not exist on this computer owns the "foreign" files.
constexpr uid_t kOtherAccount = 54321;

QString testPipe(const char* what)
{
    // The process id keeps names apart between test processes running at the same time.
    return QStringLiteral("vorvel-pipe-test-%1-%2").arg(::getpid()).arg(QString::fromLatin1(what));
}

}  // namespace

TEST(OfficePipe, SocketIsWhereTheOfficeLibraryPutsIt)
{
    // The path is the name prefixed with /tmp/OSL_PIPE_ and the caller's uid.
    EXPECT_EQ(pipe::socketPath(QStringLiteral("vorvel-1000-ab")),
              QStringLiteral("/tmp/OSL_PIPE_%1_vorvel-1000-ab").arg(::getuid()));
}

TEST(OfficePipe, OnlyASocketOfThisUserThatOthersCannotWriteIsSafe)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "giving a file to another account needs root";
    struct Case {
        const char* what;
        TestSocket::Kind kind;
        uid_t owner;
        mode_t mode;
        pipe::SocketState state;
    };
    // Judged by owner and mode, not by whether anything listens. Our own socket with no group or
    // other write bit is Safe even when stale. Any foreign owner is Foreign whatever the mode. Our
    // own socket with a group or other write bit is Unsafe.
    const Case cases[] = {
        {"own", TestSocket::Listening, ::getuid(), 0755, pipe::SocketState::Safe},
        {"own-stale", TestSocket::Stale, ::getuid(), 0700, pipe::SocketState::Safe},
        {"foreign", TestSocket::Listening, kOtherAccount, 0777, pipe::SocketState::Foreign},
        {"foreign-closed", TestSocket::Listening, kOtherAccount, 0700, pipe::SocketState::Foreign},
        {"world-writable", TestSocket::Listening, ::getuid(), 0777, pipe::SocketState::Unsafe},
        {"group-writable", TestSocket::Listening, ::getuid(), 0775, pipe::SocketState::Unsafe},
    };
    for (const Case& c : cases) {
        const QString name = testPipe(c.what);
        TestSocket socket(pipe::socketPath(name), c.kind, c.owner, c.mode);
        ASSERT_TRUE(socket.isReady()) << c.what;
        const pipe::SocketCheck check = pipe::checkSocket(name);
        EXPECT_EQ(check.state, c.state) << c.what;
        // The owner is reported even for Safe and Unsafe states, for use in notices.
        EXPECT_EQ(check.owner, c.owner) << c.what;
        EXPECT_EQ(check.path, pipe::socketPath(name));
    }
    // Nothing at the path is Absent.
    EXPECT_EQ(pipe::checkSocket(testPipe("none")).state, pipe::SocketState::Absent);

    // A plain file of this user where the socket should be.
    const QString name = testPipe("file");
    QFile file(pipe::socketPath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A regular file of ours where the socket should be counts as Unsafe, not Safe.
    EXPECT_EQ(pipe::checkSocket(name).state, pipe::SocketState::Unsafe);
    EXPECT_FALSE(pipe::tightenSocket(name)) << "only a socket is made safe";
    file.remove();
}

TEST(OfficePipe, OwnSocketOpenToOthersIsClosedToThemAndForeignOneLeftAlone)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "giving a file to another account needs root";
    const QString own = testPipe("tighten");
    // 0777 has write bits for group and others.
    TestSocket loose(pipe::socketPath(own), TestSocket::Listening, ::getuid(), 0777);
    ASSERT_TRUE(loose.isReady());
    EXPECT_TRUE(pipe::tightenSocket(own));
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(pipe::socketPath(own)).constData(), &status), 0);
    // Tightening clears only the group and other write bits, so 0777 becomes 0755 and read and
    // search stay.
    EXPECT_EQ(status.st_mode & 0777, mode_t(0755));

    const QString foreign = testPipe("foreign-tighten");
    TestSocket theirs(pipe::socketPath(foreign), TestSocket::Listening, kOtherAccount, 0777);
    ASSERT_TRUE(theirs.isReady());
    // A foreign socket is refused, and the mode check below shows it was not changed either.
    EXPECT_FALSE(pipe::tightenSocket(foreign));
    ASSERT_EQ(::stat(QFile::encodeName(pipe::socketPath(foreign)).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, mode_t(0777));
}

TEST(OfficePipe, NameIsMadeOnceKeptPrivateAndNotGuessable)
{
    QTemporaryDir cache;
    const QString file = cache.filePath(QStringLiteral("vorvel/office-pipe"));
    const QString name = pipe::keptPipeName(file);
    EXPECT_TRUE(name.startsWith(QStringLiteral("vorvel-%1-").arg(::getuid()))) << name.toStdString();
    // Counts the characters after the last hyphen. vorvel-0-ab would give 2 and fail the check.
    EXPECT_GE(name.size() - name.lastIndexOf(u'-') - 1, 32) << "128 random bits";
    // The second call reads the kept file instead of making a new name.
    EXPECT_EQ(pipe::keptPipeName(file), name) << "the same name at the next start";
    EXPECT_NE(pipe::randomPipeName(), pipe::randomPipeName());
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(cache.filePath(QStringLiteral("vorvel"))).constData(), &status), 0);
    // The folder above the kept file is created with mode 0700.
    EXPECT_EQ(status.st_mode & 0777, mode_t(0700)) << "the folder is the owner's alone";
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &status), 0);
    // Neither group nor others may have any access to the file.
    EXPECT_EQ(status.st_mode & 0077, mode_t(0));

    // A damaged file, or one copied from another account, gets a new name.
    for (const QByteArray& kept :
         {QByteArray("../../etc\n"), QByteArray("vorvel-54321-0123456789abcdef0123456789abcdef\n"), QByteArray()}) {
        QFile damaged(file);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write(kept);
        damaged.close();
        // A path, a name kept under another account's uid, or an empty file each yields a fresh
        // name with our uid. That name is then kept, as the next call shows.
        const QString renewed = pipe::keptPipeName(file);
        EXPECT_TRUE(renewed.startsWith(QStringLiteral("vorvel-%1-").arg(::getuid()))) << kept.constData();
        EXPECT_EQ(pipe::keptPipeName(file), renewed);
    }
}

TEST(OfficePipe, NoticeSaysInPlainWordsThatTheFileBelongsToAnotherAccount)
{
    // Built by hand, so no socket or root is needed for this check.
    pipe::SocketCheck foreign;
    foreign.state = pipe::SocketState::Foreign;
    foreign.path = QStringLiteral("/tmp/OSL_PIPE_1000_vorvel-1000");
    foreign.owner = 0;
    const QString notice = pipe::movedNotice(foreign);
    EXPECT_TRUE(notice.contains(QStringLiteral("临时文件夹"))) << notice.toStdString();
    EXPECT_TRUE(notice.contains(QStringLiteral("属于另一个帐户（root）"))) << notice.toStdString();
    EXPECT_TRUE(notice.contains(foreign.path));
    // The notice must stay on a single line.
    EXPECT_FALSE(notice.contains(u'\n'));
}
