#include "PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace vorvel::platform {

namespace {

constexpr mode_t kOthersBits = S_IRWXG | S_IRWXO;
const QString kRunPrefix = QStringLiteral("run-");
const QString kLockName = QStringLiteral("lock");

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// A folder of this account that no other account may enter.
bool isOwnPrivateFolder(const QString& path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::getuid() &&
           (status.st_mode & kOthersBits) == 0;
}

QString cacheFolder()
{
    const QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    return !cache.isEmpty() && QDir::isAbsolutePath(cache) ? cache : QDir::homePath() + QStringLiteral("/.cache");
}

// Opens the lock file of a run folder without following a link; -1 when
// there is none.
int openLock(const QString& folder, int flags)
{
    return ::open(QFile::encodeName(folder + u'/' + kLockName).constData(), flags | O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                  0600);
}

}  // namespace

std::expected<void, QString> makePrivateFolder(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return std::unexpected(QStringLiteral("无法创建文件夹 %1：%2").arg(path, systemError(errno)));
    // Opened without following a link, then judged by what was opened.
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::unexpected(QStringLiteral("%1 不是本帐户可用的文件夹（可能是别人放的链接）").arg(path));
    struct stat status {};
    const bool own = ::fstat(fd, &status) == 0 && status.st_uid == ::getuid();
    const bool tight = own && ((status.st_mode & kOthersBits) == 0 || ::fchmod(fd, 0700) == 0);
    ::close(fd);
    if (!own)
        return std::unexpected(QStringLiteral("文件夹 %1 属于另一个帐户，不能存放本程序的文件").arg(path));
    if (!tight)
        return std::unexpected(QStringLiteral("无法把文件夹 %1 设为仅本帐户可用").arg(path));
    return {};
}

std::expected<void, QString> makePrivateFolders(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    if (QFileInfo(clean).isDir())
        return makePrivateFolder(clean);
    if (const QString parent = QFileInfo(clean).path(); parent != clean && !QFileInfo(parent).isDir()) {
        if (auto made = makePrivateFolders(parent); !made)
            return made;
    }
    return makePrivateFolder(clean);
}

mode_t usePrivateFileModes() { return ::umask(S_IRWXG | S_IRWXO); }

QString privateTemporaryBase()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && isOwnPrivateFolder(runtime))
        return runtime + QStringLiteral("/vorvel");
    return cacheFolder() + QStringLiteral("/vorvel/tmp");
}

PrivateTemporaryFolder::PrivateTemporaryFolder(const QString& base)
{
    if (auto made = makePrivateFolders(base); !made)
        m_error = made.error();
    else if (m_removed = removeLeftOvers(base); makeRunFolder(base))
        return;
    // A folder made by mkdtemp is private wherever it is, only not cleaned
    // up after a killed program.
    QByteArray pattern = QFile::encodeName(QDir::tempPath() + QStringLiteral("/vorvel-XXXXXX"));
    if (::mkdtemp(pattern.data()) != nullptr)
        m_path = QFile::decodeName(pattern);
}

bool PrivateTemporaryFolder::makeRunFolder(const QString& base)
{
    // Made under a name no one can take first, locked, and only then given
    // the name that marks it a run folder: a folder without its lock is
    // never looked at by a cleaning program.
    QByteArray pattern = QFile::encodeName(base + QStringLiteral("/new-XXXXXX"));
    if (::mkdtemp(pattern.data()) == nullptr) {
        m_error = QStringLiteral("无法在 %1 创建临时文件夹：%2").arg(base, systemError(errno));
        return false;
    }
    const QString made = QFile::decodeName(pattern);
    m_lock = openLock(made, O_CREAT | O_EXCL);
    const QString named = base + u'/' + kRunPrefix + QFileInfo(made).fileName().mid(4);
    if (m_lock < 0 || ::flock(m_lock, LOCK_EX | LOCK_NB) != 0 ||
        ::rename(pattern.constData(), QFile::encodeName(named).constData()) != 0) {
        m_error = QStringLiteral("无法在 %1 创建临时文件夹：%2").arg(base, systemError(errno));
        if (m_lock >= 0)
            ::close(std::exchange(m_lock, -1));
        QDir(made).removeRecursively();
        return false;
    }
    m_path = named;
    return true;
}

PrivateTemporaryFolder::~PrivateTemporaryFolder()
{
    if (!m_path.isEmpty())
        QDir(m_path).removeRecursively();
    if (m_lock >= 0)
        ::close(m_lock);
}

void PrivateTemporaryFolder::enter() const
{
    if (isReady())
        qputenv("TMPDIR", QFile::encodeName(m_path));
}

int PrivateTemporaryFolder::removeLeftOvers(const QString& base)
{
    int removed = 0;
    const QStringList folders =
        QDir(base).entryList({kRunPrefix + u'*'}, QDir::Dirs | QDir::NoSymLinks | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& name : folders) {
        const QString folder = base + u'/' + name;
        const int lock = openLock(folder, 0);
        // A lock no program holds: its program ended without cleaning up.
        const bool ended = lock >= 0 && ::flock(lock, LOCK_EX | LOCK_NB) == 0;
        if (lock >= 0)
            ::close(lock);
        if (ended && QDir(folder).removeRecursively())
            ++removed;
    }
    return removed;
}

}  // namespace vorvel::platform
