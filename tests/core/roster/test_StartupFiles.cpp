/*
 * Tests how startup handles stored paths that name something other than a readable regular file: a
 * FIFO, /dev/zero, a folder, or a sparse file one byte over the limit. The spoilers table gives
 * each case a builder, the FileReadError kind it should produce and a phrase the message must
 * contain. The same table drives three layers: readRegularFile directly, the roster's reloadLast
 * via RosterRig, and SettingsFile when set.ini itself is the spoiler. Any call that could block
 * runs through withinSeconds, so a hang fails the test instead of stalling it.
 */
#include "core/roster/RosterDataFile.h"
#include "core/settings/RegularFile.h"
#include "core/settings/SettingsFile.h"
#include "support/RosterRig.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <cstdlib>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace vorvel;
using namespace vorvel::test;

namespace {

// Runs a step that must not block; a step still running after a few
// seconds (blocked on a pipe) ends the test program, which cannot undo it.
void withinSeconds(const std::function<void()>& step)
{
    // std::async with launch::async runs the step on its own thread so this thread can time it;
    // the returned future's destructor waits for that thread, so a blocked step cannot simply be
    // abandoned.
    auto done = std::async(std::launch::async, step);
    if (done.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ADD_FAILURE() << "blocked";
        // _Exit ends the process without unwinding, because returning would run the future's
        // destructor and wait on the blocked thread forever.
        std::_Exit(1);
    }
    // get rethrows anything the step threw; an ASSERT failing inside the lambda only returns from
    // the lambda, with the failure already recorded.
    done.get();
}

// The kinds of thing a stored path may name instead of a file it can read.
struct Spoiler {
    const char* name;
    FileReadError::Kind kind;
    // The builder receives the size limit so a file can be made exactly one byte past it.
    std::function<QString(const TempProgramFolder&, qint64 limit)> make;  // the path
    QString told;                                                         // what the message says
};

QList<Spoiler> spoilers()
{
    return {
        {"a pipe", FileReadError::Kind::NotRegular,
         [](const TempProgramFolder& folder, qint64) {
             const QString path = folder.file(QStringLiteral("fifo"));
             ::mkfifo(QFile::encodeName(path).constData(), 0600);
             return path;
         },
         QStringLiteral("不是普通文件")},
        {"a device without end", FileReadError::Kind::NotRegular,
         [](const TempProgramFolder&, qint64) { return QStringLiteral("/dev/zero"); }, QStringLiteral("不是普通文件")},
        {"a folder", FileReadError::Kind::NotRegular,
         [](const TempProgramFolder& folder, qint64) {
             QDir().mkpath(folder.file(QStringLiteral("dir")));
             return folder.file(QStringLiteral("dir"));
         },
         QStringLiteral("不是普通文件")},
        {"a huge file", FileReadError::Kind::TooLarge,
         [](const TempProgramFolder& folder, qint64 limit) {
             QFile file(folder.file(QStringLiteral("huge")));
             file.open(QIODevice::WriteOnly);
             // With a limit of 1024 the file is 1025 bytes, the smallest size that must be
             // refused.
             file.resize(limit + 1);  // sparse: costs no disk
             return file.fileName();
         },
         QStringLiteral("上限")},
    };
}

}  // namespace

TEST(StartupFiles, OnlyARegularFileUnderTheLimitIsRead)
{
    TempProgramFolder folder;
    for (const Spoiler& spoiler : spoilers()) {
        SCOPED_TRACE(spoiler.name);
        // All spoilers are built in one folder, so the huge file is still there for the message
        // check after the loop.
        const QString path = spoiler.make(folder, 1024);
        withinSeconds([&] {
            const std::expected<QByteArray, FileReadError> read = readRegularFile(path, 1024);
            ASSERT_FALSE(read);
            EXPECT_EQ(read.error().kind, spoiler.kind);
            EXPECT_TRUE(read.error().message.contains(spoiler.told)) << read.error().message.toStdString();
        });
    }
    // A path with nothing behind it gives its own kind, Missing, rather than NotRegular.
    const std::expected<QByteArray, FileReadError> missing = readRegularFile(folder.file(QStringLiteral("none")), 1024);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, FileReadError::Kind::Missing);
    folder.writeBytes(QStringLiteral("ok"), QByteArray(1024, 'x'));
    // Exactly 1024 bytes against a limit of 1024 must come back whole, so the limit is inclusive;
    // value_or turns a failure into size 0.
    EXPECT_EQ(readRegularFile(folder.file(QStringLiteral("ok")), 1024).value_or(QByteArray()).size(), 1024)
        << "the limit itself is allowed";
    // The 1025-byte file left by the loop must report its 1024-byte limit written as 1 KB.
    EXPECT_TRUE(readRegularFile(folder.file(QStringLiteral("huge")), 1024).error().message.contains(QStringLiteral("1 KB")))
        << "the message names the limit";
}

TEST(StartupFiles, ASnapshotThatIsNoFileIsNamedOnceAndTheRosterStartsEmpty)
{
    for (const Spoiler& spoiler : spoilers()) {
        SCOPED_TRACE(spoiler.name);
        RosterRig rig;
        // Built against RosterDataFile::kMaxBytes, so the huge case is one byte past the data
        // file's own limit.
        const QString path = spoiler.make(rig.folder, RosterDataFile::kMaxBytes);
        rig.settings.write(QStringLiteral("记录"), QStringLiteral("最后数据文件"), path);
        rig.settings.write(QStringLiteral("记录"), QStringLiteral("最后打铃条目"), QStringLiteral("3"));
        // Snapshot taken after both writes, so the last check sees only what reloadLast itself
        // does to set.ini.
        const QByteArray ini = rig.folder.readBytes(QStringLiteral("set.ini"));

        rig.grid.writeDefaultHeader();
        withinSeconds([&] { rig.grid.reloadLast(); });
        // One row is what the test counts as an empty roster once writeDefaultHeader has run.
        EXPECT_EQ(rig.model.rowCount(), 1) << "an empty roster";
        const QStringList& messages = rig.dialogs.messages;
        // Exactly one message: the bad path is reported once, not again by each later step of the
        // start.
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages.front().contains(path));
        EXPECT_TRUE(messages.front().contains(spoiler.told)) << messages.front().toStdString();
        // The stored bell entry still reaches the range, so a bad data file does not stop the rest
        // of the start.
        EXPECT_EQ(rig.range.firstText(), QStringLiteral("3")) << "the rest of the start goes on";
        EXPECT_EQ(rig.folder.readBytes(QStringLiteral("set.ini")), ini) << "set.ini unchanged";
    }
}

TEST(StartupFiles, ASetIniThatIsNoFileIsNamedAndNeverWrittenOver)
{
    for (const Spoiler& spoiler : spoilers()) {
        SCOPED_TRACE(spoiler.name);
        TempProgramFolder folder;
        // The huge case is 4 * 1024 * 1024 + 1 = 4194305 bytes, which the test treats as over the
        // settings file's limit.
        const QString made = spoiler.make(folder, 4 * 1024 * 1024);
        const QString ini = folder.file(QStringLiteral("set.ini"));
        // A device node under /dev cannot be moved into the temporary folder, so set.ini becomes a
        // symlink to it; other spoilers are renamed into place.
        if (made.startsWith(QStringLiteral("/dev/")))
            QFile::link(made, ini);
        else
            QFile::rename(made, ini);
        SettingsFile settings(folder.path());
        withinSeconds([&] {
            EXPECT_EQ(settings.read(QStringLiteral("模板"), QStringLiteral("路径"), QStringLiteral("默认")),
                      QStringLiteral("默认"));
            const std::optional<QString> problem = settings.startupProblem();
            ASSERT_TRUE(problem);
            EXPECT_TRUE(problem->contains(spoiler.told)) << problem->toStdString();
            EXPECT_FALSE(settings.write(QStringLiteral("模板"), QStringLiteral("路径"), QStringLiteral("x")));
            EXPECT_TRUE(settings.writeFailedMessage().contains(spoiler.told));
        });
        struct stat after {};
        // lstat, not stat, so a symlink is examined itself rather than the device it points at.
        ASSERT_EQ(::lstat(QFile::encodeName(ini).constData(), &after), 0);
        // A refused write of 模板/路径=x would leave a small regular file; anything else standing
        // there means the spoiler was kept.
        EXPECT_FALSE(S_ISREG(after.st_mode) && after.st_size < 1024) << "what stood there was not replaced";
    }
    TempProgramFolder folder;
    // With no set.ini at all, startupProblem stays empty.
    EXPECT_FALSE(SettingsFile(folder.path()).startupProblem()) << "no set.ini is a fresh start, nothing to tell";
}
