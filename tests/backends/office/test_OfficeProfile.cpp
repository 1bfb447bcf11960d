// The office's profile folder chosen for a start, without an office: its
// fresh name, passed over when the office's own socket for it is taken.

#include "PipeSockets.h"
#include "backends/office/connection/OfficePipe.h"
#include "backends/office/connection/OfficeProfile.h"
#include "backends/office/connection/OfficeSingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace vorvel;
using namespace vorvel::office;
using test::TestSocket;

namespace {

// An account that does not exist on this computer owns the "foreign" socket.
constexpr uid_t kOtherAccount = 54321;

// The names a start is offered, one after another.
std::function<QString()> names(QStringList offered)
{
    return [offered]() mutable { return offered.isEmpty() ? QStringLiteral("installation-none") : offered.takeFirst(); };
}

QString socketOf(const QString& installation) { return pipe::socketPath(singleInstancePipeName(installation)); }

}  // namespace

TEST(OfficeProfile, TheProfileMovesToTheFreshNameWithWhatItHolds)
{
    QTemporaryDir home;
    const QString profile = home.filePath(QStringLiteral("office-profile"));
    // An older program kept the profile directly in the folder.
    ASSERT_TRUE(QDir().mkpath(profile + QStringLiteral("/user")));
    QFile kept(profile + QStringLiteral("/user/registrymodifications.xcu"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();

    const QString pid = QString::number(::getpid());
    const Installation first = installationForStart(profile, names({QStringLiteral("installation-a") + pid}));
    EXPECT_EQ(first.folder, QFileInfo(profile).canonicalFilePath() + QStringLiteral("/installation-a") + pid);
    EXPECT_TRUE(QFileInfo::exists(first.folder + QStringLiteral("/user/registrymodifications.xcu")));
    EXPECT_TRUE(first.notice.isEmpty());

    const Installation second = installationForStart(profile, names({QStringLiteral("installation-b") + pid}));
    EXPECT_TRUE(QFileInfo::exists(second.folder + QStringLiteral("/user/registrymodifications.xcu")));
    EXPECT_FALSE(QFileInfo::exists(first.folder)) << "one profile, renamed";
    EXPECT_EQ(QDir(profile).entryList({QStringLiteral("installation-*")}, QDir::Dirs).size(), 1);
}

TEST(OfficeProfile, ANameWhoseOfficeSocketIsThereAlreadyIsPassedOver)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "giving a socket to another account needs root";
    struct Case {
        const char* what;
        TestSocket::Kind kind;
        uid_t owner;
        bool told;
    };
    const Case cases[] = {
        // Another account listens where the office would start: it would be
        // handed the office's start, pipe name and all.
        {"foreign", TestSocket::Listening, kOtherAccount, true},
        {"foreign-stale", TestSocket::Stale, kOtherAccount, true},
        // One of our own is no one else's business, but not ours to clear.
        {"own", TestSocket::Stale, ::getuid(), false},
    };
    for (const Case& c : cases) {
        QTemporaryDir home;
        const QString profile = QFileInfo(home.path()).canonicalFilePath() + QStringLiteral("/office-profile");
        const QString tag = QStringLiteral("%1-%2").arg(QString::fromLatin1(c.what)).arg(::getpid());
        const QString taken = QStringLiteral("installation-taken-") + tag;
        const QString free = QStringLiteral("installation-free-") + tag;
        TestSocket socket(socketOf(profile + u'/' + taken), c.kind, c.owner, 0777);
        ASSERT_TRUE(socket.isReady()) << c.what;

        const Installation chosen = installationForStart(profile, names({taken, free}));
        EXPECT_EQ(chosen.folder, profile + u'/' + free) << c.what;
        EXPECT_TRUE(QFileInfo(chosen.folder).isDir()) << c.what;
        EXPECT_FALSE(QFileInfo::exists(profile + u'/' + taken)) << c.what;
        if (c.told) {
            EXPECT_TRUE(chosen.notice.contains(socketOf(profile + u'/' + taken))) << chosen.notice.toStdString();
            EXPECT_TRUE(chosen.notice.contains(QStringLiteral("另一个帐户"))) << chosen.notice.toStdString();
        } else {
            EXPECT_TRUE(chosen.notice.isEmpty()) << c.what << chosen.notice.toStdString();
        }
    }
}

TEST(OfficeProfile, NoFreeNameAtAllStartsNoOffice)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "giving a socket to another account needs root";
    QTemporaryDir home;
    const QString profile = QFileInfo(home.path()).canonicalFilePath() + QStringLiteral("/office-profile");
    const QString taken = QStringLiteral("installation-always-%1").arg(::getpid());
    TestSocket socket(socketOf(profile + u'/' + taken), TestSocket::Listening, kOtherAccount, 0777);
    ASSERT_TRUE(socket.isReady());
    const Installation chosen = installationForStart(profile, [&] { return taken; });
    EXPECT_TRUE(chosen.folder.isEmpty());
    EXPECT_TRUE(chosen.notice.contains(QStringLiteral("另一个帐户")));
}
