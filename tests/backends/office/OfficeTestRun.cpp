/*
 * Gives each test program an office profile and pipe of its own under the system temporary folder,
 * while the test programs started by one parent process share a folder named by that parent's pid
 * and start time. The constructor, reached through instance(), clears stale shared folders, builds
 * a seed profile once under a file lock and copies it into this program's run folder. settings(),
 * separateOffice() and laneSettings() hand out pipes and profile copies, and the last two record
 * their pipes. A global gtest environment calls finish() after all tests; it kills the offices
 * found on those pipes and deletes the run folder. fixture() and the static convert helpers run
 * soffice through run(), which throws on any failure.
 */
#include "OfficeTestRun.h"

#include "backends/office/connection/LaneOffice.h"
#include "backends/office/connection/OfficeProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/file.h>
#include <unistd.h>

namespace vorvel::test {

namespace {

// Holds an flock on a file for the lifetime of the object.
class FileLock {
public:
    explicit FileLock(const QString& path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_CREAT | O_RDWR, 0600))
    {
        // A failed open leaves m_fd negative and takes no lock; the lock lasts until the
        // descriptor is closed in the destructor.
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_EX);
    }
    ~FileLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

private:
    int m_fd;
};

void run(const QString& program, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // A program that fails to start, runs past timeoutMs or exits nonzero throws with its merged
    // output; on a timeout the QProcess destructor then kills the process.
    if (!process.waitForFinished(timeoutMs) || process.exitCode() != 0)
        throw std::runtime_error(("failed: " + program + ' ' + arguments.join(' ') + '\n' + process.readAll()).toStdString());
}

void copyFolder(const QString& from, const QString& to)
{
    // With cp -a, a target that does not exist yet becomes a copy of from; an existing target
    // would get from copied inside it.
    run(QStringLiteral("/bin/cp"), {QStringLiteral("-a"), from, to}, 60000);
}

// Removes the shared folders of ctest runs that have ended.
void removeStaleRuns(const QString& base)
{
    const QDir dir(base);
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Folder names are "<pid>-<start time>" as the constructor builds them; the pid is the
        // part before the first dash, and a name that does not start with a positive number is
        // kept.
        const qint64 owner = name.section(QLatin1Char('-'), 0, 0).toLongLong();
        if (owner > 0 && !office::process::isRunning(owner))
            QDir(dir.filePath(name)).removeRecursively();
    }
}

class FinishOffice : public ::testing::Environment {
public:
    // Runs once after every test of the program has finished, so offices started by any test are
    // ended together.
    void TearDown() override { OfficeTestRun::instance().finish(); }
};

// gtest takes ownership of the environment; registering during static initialisation makes it
// active before the tests run.
[[maybe_unused]] const auto* const registered = ::testing::AddGlobalTestEnvironment(new FinishOffice);

}  // namespace

OfficeTestRun& OfficeTestRun::instance()
{
    // Built on the first call, at the latest by the environment's TearDown.
    static OfficeTestRun run;
    return run;
}

OfficeTestRun::OfficeTestRun()
{
    const QString base = QDir::tempPath() + QStringLiteral("/vorvel-office-tests");
    QDir().mkpath(base);
    // The parent pid, together with its start time, names the folder shared by all test programs
    // that parent starts.
    const qint64 parent = ::getppid();
    {
        // This base lock makes cleanup and the creation of shared folders one at a time among
        // sibling programs, so none deletes a folder another is just making.
        FileLock lock(base + QStringLiteral("/.lock"));
        removeStaleRuns(base);
        // The parent's start time keeps a later parent that reuses the same pid from sharing an
        // old folder.
        m_shared = QStringLiteral("%1/%2-%3").arg(base).arg(parent).arg(office::process::startTime(parent));
        QDir().mkpath(m_shared);
    }
    m_folder = QStringLiteral("%1/run-%2").arg(m_shared).arg(::getpid());
    // A folder left by an earlier process with the same pid is emptied first.
    QDir(m_folder).removeRecursively();
    QDir().mkpath(m_folder);

    // A fresh profile takes the office seconds to build; copy a prepared one.
    FileLock lock(m_shared + QStringLiteral("/.lock"));
    const QString seed = m_shared + QStringLiteral("/seed-profile");
    // The seed counts as built only once its user subfolder exists; anything else, such as a
    // half-built seed from a program that died, is wiped and rebuilt.
    if (!QFileInfo::exists(seed + QStringLiteral("/user"))) {
        QDir(seed).removeRecursively();
        const office::OfficeSettings defaults = office::OfficeSettings::forCurrentUser();
        // --terminate_after_init makes soffice exit once it has set up the profile at the given
        // UserInstallation URL; 180 s covers a slow first start.
        run(defaults.sofficePath(),
            {QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--terminate_after_init"),
             QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(seed).toString(QUrl::FullyEncoded)},
            180000);
    }
    // The shared folder's lock taken above is held until the constructor returns, so siblings
    // neither build a second seed nor copy one still being built.
    copyFolder(seed, m_folder + QStringLiteral("/profile"));
}

office::OfficeSettings OfficeTestRun::settings() const
{
    office::OfficeSettings settings = office::OfficeSettings::forCurrentUser();
    // Named by this program's pid, so test programs running at the same time never share a pipe.
    settings.pipeName = QStringLiteral("vorvel-test-%1").arg(::getpid());
    settings.pipeNameFile.clear();
    settings.profileFolder = m_folder + QStringLiteral("/profile");
    // 120000 ms, two minutes, for the office to come up.
    settings.startTimeoutMs = 120000;
    return settings;
}

office::OfficeSettings OfficeTestRun::separateOffice(const QString& tag)
{
    office::OfficeSettings separate = settings();
    // E.g. pid 4242 and tag "b" give pipe "vorvel-test-4242-b" and profile "<folder>/profile-b";
    // asking for the same tag again reuses the existing profile copy.
    separate.pipeName += QLatin1Char('-') + tag;
    separate.profileFolder = m_folder + QStringLiteral("/profile-") + tag;
    if (!QFileInfo::exists(separate.profileFolder))
        copyFolder(m_shared + QStringLiteral("/seed-profile"), separate.profileFolder);
    // Recorded so finish() kills this office too.
    m_separatePipes.append(separate.pipeName);
    return separate;
}

office::OfficeSettings OfficeTestRun::laneSettings(int lane)
{
    const office::OfficeSettings settings = office::laneOfficeSettings(this->settings(), lane);
    // Only the first request for a lane pipe in this program copies the seed; later calls return
    // the same settings.
    if (!m_lanePipes.contains(settings.pipeName)) {
        m_lanePipes.append(settings.pipeName);
        // Copied under the shared lock, the one the seed is built under.
        FileLock lock(m_shared + QStringLiteral("/.lock"));
        copyFolder(m_shared + QStringLiteral("/seed-profile"), settings.profileFolder);
    }
    return settings;
}

QString OfficeTestRun::fixture(const QString& name, const std::function<void(const QString&)>& make)
{
    const QString shared = m_shared + QStringLiteral("/fixtures/") + name;
    {
        FileLock lock(m_shared + QStringLiteral("/.fixtures-lock"));
        // The check and make() run under one lock, so among sibling programs only the first to ask
        // calls make(); the others wait and then find the file. If make() throws, the lock is
        // freed and no file exists unless make() left one.
        if (!QFileInfo::exists(shared)) {
            QDir().mkpath(QFileInfo(shared).absolutePath());
            make(shared);
        }
    }
    const QString copy = m_folder + QStringLiteral("/") + name;
    // QFile::copy does not overwrite, so an earlier copy of this name is removed first.
    QFile::remove(copy);
    if (!QFile::copy(shared, copy))
        throw std::runtime_error("cannot copy fixture");
    // Owner read and write, so a test can change its copy whatever permissions the shared file
    // has.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    return copy;
}

QString OfficeTestRun::convert(const QString& source, const QString& format, const QString& outFolder)
{
    // The one-element list gives back a single path.
    return convert(QStringList{source}, format, outFolder).front();
}

QStringList OfficeTestRun::convert(const QStringList& sources, const QString& format, const QString& outFolder)
{
    QDir().mkpath(outFolder);
    const office::OfficeSettings defaults = office::OfficeSettings::forCurrentUser();
    // A cold office with a profile of its own under outFolder/profile, created there on first use,
    // and a 180 s limit for all sources together.
    run(defaults.sofficePath(),
        QStringList{QStringLiteral("--headless"), QStringLiteral("--norestore"),
                    QStringLiteral("-env:UserInstallation=") +
                        QUrl::fromLocalFile(outFolder + QStringLiteral("/profile")).toString(QUrl::FullyEncoded),
                    QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"), outFolder} +
            sources,
        180000);
    QStringList converted;
    // Paths are computed from the names only: "/a/report.fodt" with "doc" gives
    // "<outFolder>/report.doc", and "a.b.fodt" keeps "a.b".
    for (const QString& source : sources)
        converted.append(outFolder + QLatin1Char('/') + QFileInfo(source).completeBaseName() + QLatin1Char('.') + format);
    return converted;
}

void OfficeTestRun::convertToDoc(const QString& fodtPath, const QString& docPath)
{
    const QString work = QFileInfo(docPath).absolutePath() + QStringLiteral("/convert");
    // Cleared before, so no output of an earlier conversion is taken for this one, and after, so
    // only docPath remains.
    QDir(work).removeRecursively();
    const QString converted = convert(fodtPath, QStringLiteral("doc"), work);
    // QFile::rename does not replace an existing file; a converted file that is not there makes
    // the rename fail and throws.
    QFile::remove(docPath);
    if (!QFile::rename(converted, docPath))
        throw std::runtime_error("conversion left no .doc");
    QDir(work).removeRecursively();
}

void OfficeTestRun::finish()
{
    // The main pipe comes first, then every pipe handed out by separateOffice() and
    // laneSettings().
    for (const QString& pipe : QStringList{settings().pipeName} + m_separatePipes + m_lanePipes) {
        // A zero pid means no office was found on that pipe.
        if (const qint64 pid = office::process::findOffice(pipe))
            office::process::kill(pid, 10000);
    }
    QDir(m_folder).removeRecursively();
}

QString systemDefaultPrinter()
{
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-d")});
    if (!lpstat.waitForFinished(10000))
        return {};
    const QString out = QString::fromLocal8Bit(lpstat.readAllStandardOutput()).trimmed();
    const qsizetype colon = out.indexOf(QLatin1Char(':'));
    // Only output like "system default destination: lp0" yields a name, here "lp0"; "no system
    // default destination" or a timeout gives an empty string.
    return out.startsWith(QStringLiteral("system default destination")) && colon > 0 ? out.mid(colon + 1).trimmed() : QString();
}

}  // namespace vorvel::test
