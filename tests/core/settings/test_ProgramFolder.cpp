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

// XDG_DATA_HOME and VORVEL_PROGRAM_FOLDER for one test, put back after it.
struct ProgramFolderTest : ::testing::Test {
    QTemporaryDir home;
    QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");

    ProgramFolderTest()
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
        qunsetenv("VORVEL_PROGRAM_FOLDER");
    }
    ~ProgramFolderTest() override
    {
        if (savedDataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", savedDataHome);
        qunsetenv("VORVEL_PROGRAM_FOLDER");
    }
    QString userData() const { return home.filePath(QStringLiteral("data/vorvel")); }
};

}  // namespace

TEST_F(ProgramFolderTest, TheOptionInEitherSpellingThenTheVariableThenTheUsersDataFolder)
{
    const QString exe = QStringLiteral("/opt/vorvel");
    const struct {
        const char* name;
        QStringList arguments;
        QString folder;
    } cases[] = {
        {"no option", {QStringLiteral("vorvel")}, userData()},
        {"option and value", {QStringLiteral("vorvel"), QStringLiteral("--program-folder"), QStringLiteral("/srv/证书/")}, QStringLiteral("/srv/证书")},
        {"option=value", {QStringLiteral("vorvel"), QStringLiteral("export"), QStringLiteral("--program-folder=/srv/v")}, QStringLiteral("/srv/v")},
        {"option without a value", {QStringLiteral("vorvel"), QStringLiteral("--program-folder")}, userData()},
        {"a longer option is another option", {QStringLiteral("vorvel"), QStringLiteral("--program-folders=/x")}, userData()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(programFolder(c.arguments, exe), c.folder) << c.name;

    qputenv("VORVEL_PROGRAM_FOLDER", "/var/lib/vorvel");
    EXPECT_EQ(programFolder({QStringLiteral("vorvel")}, exe), QStringLiteral("/var/lib/vorvel"));
    EXPECT_EQ(programFolder({QStringLiteral("vorvel"), QStringLiteral("--program-folder=/srv/v")}, exe),
              QStringLiteral("/srv/v"))
        << "the option wins over the variable";
}

TEST_F(ProgramFolderTest, TheExecutablesFolderOnlyAsAPortableCopyWithItsSetIni)
{
    const QString exe = home.filePath(QStringLiteral("便携"));
    ASSERT_TRUE(QDir().mkpath(exe));
    EXPECT_EQ(programFolder({QStringLiteral("vorvel")}, exe), userData()) << "an installed program's folder holds no set.ini";

    QFile setIni(exe + QStringLiteral("/set.ini"));
    ASSERT_TRUE(setIni.open(QIODevice::WriteOnly));
    setIni.close();
    EXPECT_EQ(programFolder({QStringLiteral("vorvel")}, exe), exe);
    EXPECT_EQ(programFolder({QStringLiteral("vorvel"), QStringLiteral("--program-folder"), QStringLiteral("/srv/v")}, exe),
              QStringLiteral("/srv/v"))
        << "the option still wins";
    EXPECT_EQ(programFolder({QStringLiteral("vorvel")}, QStringLiteral("/proc/self")), userData())
        << "a folder that cannot be written is no portable copy";
}

TEST_F(ProgramFolderTest, AMissingFolderIsMadeForTheUserAlone)
{
    const QString folder = userData() + QStringLiteral("/二级");
    EXPECT_EQ(prepareProgramFolder(folder), std::nullopt);
    ASSERT_TRUE(QFileInfo(folder).isDir());
    struct stat made {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &made), 0);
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
    for (const auto& c : cases) {
        const std::optional<QString> problem = prepareProgramFolder(c.folder);
        ASSERT_TRUE(problem) << c.name;
        EXPECT_TRUE(problem->contains(QString::fromUtf16(c.says))) << c.name << ": " << problem->toStdString();
        EXPECT_TRUE(problem->contains(c.folder)) << c.name;
        EXPECT_TRUE(problem->contains(QStringLiteral("--program-folder"))) << c.name << ": says what to do";
    }
}
