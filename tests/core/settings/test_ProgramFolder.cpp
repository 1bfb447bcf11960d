/*
 * Tests how the program folder is chosen and prepared. A fixture points XDG_DATA_HOME at a
 * temporary folder, so the fallback user data folder is data/vorvel inside it. programFolder
 * prefers a chosen folder, made absolute, then the executable's folder only when it holds a
 * set.ini and can be written, then the user data folder. prepareProgramFolder makes a missing
 * folder with owner-only rights and returns nullopt, or a message naming the folder and the
 * --program-folder option.
 */
#include "core/settings/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using vorvel::prepareProgramFolder;
using vorvel::programFolder;

namespace {

// XDG_DATA_HOME for one test, put back after it.
struct ProgramFolderTest : ::testing::Test {
    QTemporaryDir home;
    // Saved at construction, before the constructor body replaces the variable, so the destructor
    // can put back what the caller had.
    QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");

    // Every programFolder call in these tests that falls back reads this variable, so userData()
    // matches it.
    ProgramFolderTest() { qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data")))); }
    ~ProgramFolderTest() override
    {
        // isNull tells an unset variable from one set to an empty value, and only the unset case
        // is unset again.
        if (savedDataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", savedDataHome);
    }
    QString userData() const { return home.filePath(QStringLiteral("data/vorvel")); }
};

}  // namespace

TEST_F(ProgramFolderTest, TheChosenFolderAbsoluteElseTheUsersDataFolder)
{
    // The executable's folder here holds no set.ini, so it never wins in these cases.
    const QString exe = QStringLiteral("/opt/vorvel");
    const struct {
        const char* name;
        QString chosen;
        QString folder;
    } cases[] = {
        {"none chosen", {}, userData()},
        {"chosen", QStringLiteral("/srv/v"), QStringLiteral("/srv/v")},
        {"with a trailing separator", QStringLiteral("/srv/证书/"), QStringLiteral("/srv/证书")},
        {"relative: from the current folder", QStringLiteral("证书/"), QDir::current().absoluteFilePath(QStringLiteral("证书"))},
    };
    // A trailing separator is dropped and a relative choice is resolved against the current
    // folder, so 证书/ becomes the current folder's 证书.
    for (const auto& c : cases)
        EXPECT_EQ(programFolder(c.chosen, exe), c.folder) << c.name;
}

TEST_F(ProgramFolderTest, TheExecutablesFolderOnlyAsAPortableCopyWithItsSetIni)
{
    const QString exe = home.filePath(QStringLiteral("便携"));
    ASSERT_TRUE(QDir().mkpath(exe));
    // The folder exists but has no set.ini, so the user data folder is used.
    EXPECT_EQ(programFolder({}, exe), userData()) << "an installed program's folder holds no set.ini";

    QFile setIni(exe + QStringLiteral("/set.ini"));
    ASSERT_TRUE(setIni.open(QIODevice::WriteOnly));
    setIni.close();
    // An empty set.ini is enough to mark a portable copy.
    EXPECT_EQ(programFolder({}, exe), exe);
    EXPECT_EQ(programFolder(QStringLiteral("/srv/v"), exe), QStringLiteral("/srv/v")) << "the chosen one still wins";
    // /proc/self is not writable, so it falls back to the user data folder even when nothing else
    // is chosen.
    EXPECT_EQ(programFolder({}, QStringLiteral("/proc/self")), userData())
        << "a folder that cannot be written is no portable copy";
}

TEST_F(ProgramFolderTest, AMissingFolderIsMadeForTheUserAlone)
{
    const QString folder = userData() + QStringLiteral("/二级");
    // nullopt means the folder is ready; both levels of the path are made.
    EXPECT_EQ(prepareProgramFolder(folder), std::nullopt);
    ASSERT_TRUE(QFileInfo(folder).isDir());
    struct stat made {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &made), 0);
    // Only the permission bits are compared, and they must be 0700, owner read, write and search
    // only.
    EXPECT_EQ(made.st_mode & 0777, 0700u);
    EXPECT_EQ(prepareProgramFolder(folder), std::nullopt) << "a folder that is there is fine";
}

TEST_F(ProgramFolderTest, AFolderNothingCanBeSavedInIsSaidWithWhatToDo)
{
    QFile file(home.filePath(QStringLiteral("一个文件")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const struct {
        const char* name;
        QString folder;
        const char16_t* says;
    } cases[] = {
        {"a file stands there", file.fileName(), u"不是文件夹"},
        {"cannot be made below a file", file.fileName() + QStringLiteral("/vorvel"), u"无法建立"},
        {"read-only", QStringLiteral("/proc/self"), u"不能写入"},
    };
    // Each message must hold its own phrase, the folder as given and the --program-folder option.
    for (const auto& c : cases) {
        const std::optional<QString> problem = prepareProgramFolder(c.folder);
        ASSERT_TRUE(problem) << c.name;
        EXPECT_TRUE(problem->contains(QString::fromUtf16(c.says))) << c.name << ": " << problem->toStdString();
        EXPECT_TRUE(problem->contains(c.folder)) << c.name;
        EXPECT_TRUE(problem->contains(QStringLiteral("--program-folder"))) << c.name << ": says what to do";
    }
}
