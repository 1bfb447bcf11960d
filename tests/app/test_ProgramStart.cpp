// The program started as a person or a script starts it, before any window:
// its version, no display, the program folder it picks by itself, and a
// second window on one folder.

#include "app/Application.h"
#include "app/Version.h"
#include "fakes/FakeClipboard.h"
#include "fakes/FakeDialogs.h"
#include "fakes/FakeDocumentEngine.h"
#include "fakes/FakePrinters.h"
#include "fakes/FakeProgress.h"
#include "fakes/FakeShell.h"
#include "fakes/FakeWorkbookReader.h"
#include "core/settings/SettingsFile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace vorvel;
using namespace vorvel::test;

namespace {

// The program's exit, and everything it wrote to standard output and standard error.
struct Ran {
    int status = -1;  // -1: crashed or did not end
    QString out;
    QString err;
};

// The program with no display at all and a home of its own.
struct ProgramStartTest : ::testing::Test {
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();

    // The display variables and VORVEL_PROGRAM_FOLDER are removed, and HOME and XDG_DATA_HOME are
    // moved into the temporary home. The program then has no display, and the folder it picks by
    // itself is userData().
    ProgramStartTest()
    {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "VORVEL_PROGRAM_FOLDER"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
    }

    // VORVEL_PROGRAM is the path of the built program. The program gets up to 60 s; if it does not
    // finish, or ends by a crash, status stays -1, and after a timeout out and err stay empty as
    // well.
    Ran run(const QStringList& arguments) const
    {
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(VORVEL_PROGRAM), arguments);
        Ran ran;
        if (!program.waitForFinished(60000))
            return ran;
        ran.out = QString::fromUtf8(program.readAllStandardOutput());
        ran.err = QString::fromUtf8(program.readAllStandardError());
        if (program.exitStatus() == QProcess::NormalExit)
            ran.status = program.exitCode();
        return ran;
    }
    // The folder the program uses when none is given: vorvel under XDG_DATA_HOME.
    QString userData() const { return home.filePath(QStringLiteral(".local/share/vorvel")); }
};

// The window offscreen, with a runtime folder of its own (private, 0700, as
// a session's is) for the socket of the folder's window.
struct WindowStartTest : ProgramStartTest {
    QTemporaryDir runtime;
    // A folder under the temporary home, not yet created.
    QString folder = home.filePath(QStringLiteral("程序文件夹"));
    // The first window runs here until the destructor kills it.
    QProcess window;

    WindowStartTest()
    {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    }
    // Kills the window and waits for it, so no window outlives the test or keeps its lock on the
    // folder.
    ~WindowStartTest() override
    {
        window.kill();
        window.waitForFinished(60000);
    }
    // The first window, open once it holds the folder.
    bool openWindow()
    {
        // The window is taken to hold the folder once this file exists.
        const QString lock = folder + QStringLiteral("/vorvel-window.lock");
        window.setProcessEnvironment(environment);
        window.setStandardOutputFile(QProcess::nullDevice());
        window.setStandardErrorFile(QProcess::nullDevice());
        window.start(QStringLiteral(VORVEL_PROGRAM), {QStringLiteral("--program-folder"), folder});
        if (!window.waitForStarted(60000))
            return false;
        const QDeadlineTimer limit(60000);
        // Polls every 20 ms until the lock appears, the window ends, or 60 s pass.
        while (!QFileInfo::exists(lock) && !limit.hasExpired() && !window.waitForFinished(20))
            ;
        // False when the window ended or timed out without making the lock.
        return QFileInfo::exists(lock);
    }
};

// The window's objects over fakes, for what the program does at start.
Backends fakeBackends(const std::shared_ptr<FakeDialogs>& dialogs)
{
    // One FakePrinters object fills both printer slots.
    auto printers = std::make_shared<FakePrinters>();
    return Backends{dialogs,
                    std::make_shared<FakeClipboard>(),
                    std::make_shared<FakeShell>(),
                    printers,
                    printers,
                    std::make_shared<FakeProgress>(),
                    std::make_shared<FakeDocumentEngine>(),
                    std::make_shared<FakeWorkbookReader>()};
}

}  // namespace

// The exact standard output is "vorvel ", the version and a newline, printed with no display at
// all.
TEST_F(ProgramStartTest, VersionIsTheProjectsOneWithoutADisplay)
{
    const Ran ran = run({QStringLiteral("--version")});
    EXPECT_EQ(ran.status, 0) << ran.err.toStdString();
    EXPECT_EQ(ran.out, QStringLiteral("vorvel %1\n").arg(QString::fromLatin1(kVersion)));
    EXPECT_TRUE(QString::fromLatin1(kVersion).contains(u'.')) << "the version of project()";
}

// Asking for the version and refusing bad arguments both happen before the program looks for a
// display: standard error never says "No display". The bad arguments end with status 2 and a hint
// to vorvel --help.
TEST_F(ProgramStartTest, TheVersionAndWrongArgumentsAreAnsweredBeforeAnyWindow)
{
    const QString version = QStringLiteral("vorvel %1\n").arg(QString::fromLatin1(kVersion));
    const struct {
        QStringList arguments;
        int status;
        QString out;   // all of standard output
        QString said;  // part of standard error
    } cases[] = {
        {{QStringLiteral("-V")}, 0, version, {}},
        {{QStringLiteral("--program-folder"), home.filePath(QStringLiteral("v")), QStringLiteral("--version")}, 0, version, {}},
        {{QStringLiteral("--colour")}, 2, {}, QStringLiteral("未知的选项：colour\nUnknown option: colour\n\nvorvel --help\n")},
        {{QStringLiteral("print"), QStringLiteral("--roster"), QStringLiteral("a.csv"), QStringLiteral("--colour")},
         2,
         {},
         QStringLiteral("Unknown option: colour")},
        {{QStringLiteral("--program-folder")}, 2, {}, QStringLiteral("Bad command line")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const Ran ran = run(c.arguments);
        EXPECT_EQ(ran.status, c.status) << ran.err.toStdString();
        EXPECT_EQ(ran.out, c.out);
        EXPECT_TRUE(ran.err.contains(c.said)) << ran.err.toStdString();
        EXPECT_FALSE(ran.err.contains(QStringLiteral("No display"))) << "the arguments are looked at first";
    }
    // userData() not existing shows that no run started and no folder was made.
    EXPECT_FALSE(QFileInfo::exists(userData())) << "nothing was started";
}

// --help ends its output with "Program folder: " and the folder in use. The option beats the
// variable, and a trailing slash in "--program-folder=" is dropped from the folder shown.
TEST_F(ProgramStartTest, TheProgramFolderIsTheOptionsElseTheVariables)
{
    const QString option = home.filePath(QStringLiteral("选项"));
    const QString variable = home.filePath(QStringLiteral("变量"));
    const struct {
        QStringList arguments;
        QString variable;  // VORVEL_PROGRAM_FOLDER; empty: unset
        QString folder;
    } cases[] = {
        {{QStringLiteral("--help"), QStringLiteral("--program-folder"), option}, {}, option},
        {{QStringLiteral("--program-folder=") + option + u'/', QStringLiteral("help")}, {}, option},
        {{QStringLiteral("--help")}, variable, variable},
        {{QStringLiteral("--help"), QStringLiteral("--program-folder"), option}, variable, option},
        {{QStringLiteral("--help")}, {}, userData()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        // environment persists across cases, so the variable is set or removed anew each time.
        if (c.variable.isEmpty())
            environment.remove(QStringLiteral("VORVEL_PROGRAM_FOLDER"));
        else
            environment.insert(QStringLiteral("VORVEL_PROGRAM_FOLDER"), c.variable);
        const Ran help = run(c.arguments);
        EXPECT_EQ(help.status, 0) << help.err.toStdString();
        EXPECT_TRUE(help.out.endsWith(QStringLiteral("Program folder: %1\n").arg(c.folder))) << help.out.toStdString();
    }
}

// With no arguments the program wants a window. With no display it ends with 2 and says so on one
// line in both languages, naming the print and export commands as the way to run without one.
TEST_F(ProgramStartTest, TheWindowWithoutADisplaySaysSoInOneLineAndEndsWithTwo)
{
    const Ran ran = run({});
    EXPECT_EQ(ran.status, 2) << "Qt would abort";
    EXPECT_EQ(ran.err.count(u'\n'), 1) << ran.err.toStdString();
    for (const char16_t* word : {u"没有显示器", u"No display", u"vorvel print", u"export"})
        EXPECT_TRUE(ran.err.contains(QString::fromUtf16(word))) << ran.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(userData())) << "nothing is made for a window that did not open";
}

// With no folder given, the user's data folder is used, and even a run refused for its template
// creates it. A folder that works is not mentioned in the output.
TEST_F(ProgramStartTest, WithoutAFolderGivenTheStateGoesToTheUsersDataFolder)
{
    const Ran help = run({QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("Program folder: ") + userData())) << help.out.toStdString();

    // A run refused for its template still starts the program: the folder is made.
    QFile roster(home.filePath(QStringLiteral("名册.csv")));
    ASSERT_TRUE(roster.open(QIODevice::WriteOnly));
    roster.write("班级,姓名\n1,甲\n");
    roster.close();
    const Ran refused =
        run({QStringLiteral("export"), QStringLiteral("--roster"), roster.fileName(), QStringLiteral("--template"),
             home.filePath(QStringLiteral("无.doc")), QStringLiteral("--out"), home.filePath(QStringLiteral("pdf"))});
    EXPECT_EQ(refused.status, 2) << refused.err.toStdString();
    EXPECT_TRUE(QFileInfo(userData()).isDir()) << refused.err.toStdString();
    EXPECT_FALSE(refused.err.contains(QStringLiteral("程序文件夹"))) << "a folder that works is not mentioned";
}

// A path under a regular file can never be made a folder. startUp says so exactly once, with the
// path and the option to choose another.
TEST_F(ProgramStartTest, AProgramFolderThatCannotBeMadeIsSaidOnceAtTheStart)
{
    QFile file(home.filePath(QStringLiteral("文件")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString folder = file.fileName() + QStringLiteral("/vorvel");
    auto dialogs = std::make_shared<FakeDialogs>();
    Application app(folder, fakeBackends(dialogs));
    app.startUp();
    ASSERT_FALSE(dialogs->messages.isEmpty());
    EXPECT_TRUE(dialogs->messages.front().contains(folder)) << dialogs->messages.front().toStdString();
    EXPECT_TRUE(dialogs->messages.front().contains(QStringLiteral("--program-folder")));
    EXPECT_EQ(dialogs->messages.filter(folder).size(), 1) << "said once";
}

// A folder whose parents do not exist yet is made at startUp without any message. A settings write
// then reaches the disk, and a fresh SettingsFile on the same folder reads it back.
TEST_F(ProgramStartTest, AProgramFolderNotThereYetIsMadeSoTheFirstSaveKeeps)
{
    const QString folder = home.filePath(QStringLiteral("新的/程序文件夹"));
    auto dialogs = std::make_shared<FakeDialogs>();
    Application app(folder, fakeBackends(dialogs));
    app.startUp();
    EXPECT_TRUE(dialogs->messages.filter(folder).isEmpty()) << dialogs->messages.join(u'\n').toStdString();
    EXPECT_TRUE(app.settings().write(QStringLiteral("模板"), QStringLiteral("路径"), QStringLiteral("/srv/奖状.doc")));
    EXPECT_EQ(SettingsFile(folder).read(QStringLiteral("模板"), QStringLiteral("路径")), QStringLiteral("/srv/奖状.doc"));
}

// A second window on a held folder ends with 0 and prints nothing, and the first window keeps
// running. A batch run on the same folder is not stopped by the window's lock; it reaches its own
// refusal for the missing template.
TEST_F(WindowStartTest, ASecondWindowOnTheFolderEndsQuietlyAndACommandLineRunGoesOn)
{
    ASSERT_TRUE(openWindow());

    const Ran second = run({QStringLiteral("--program-folder"), folder});
    EXPECT_EQ(second.status, 0) << second.err.toStdString();
    EXPECT_TRUE(second.out.isEmpty() && second.err.isEmpty()) << second.out.toStdString() << second.err.toStdString();
    EXPECT_FALSE(window.waitForFinished(0)) << "the first window stays";

    // A run from the command line writes no state of the folder (neither
    // set.ini nor a roster snapshot): it is not held back by the window and
    // comes to its own refusal.
    QFile roster(home.filePath(QStringLiteral("名册.csv")));
    ASSERT_TRUE(roster.open(QIODevice::WriteOnly));
    roster.write("班级,姓名\n1,甲\n");
    roster.close();
    const Ran batch = run({QStringLiteral("export"), QStringLiteral("--program-folder"), folder, QStringLiteral("--roster"),
                           roster.fileName(), QStringLiteral("--template"), home.filePath(QStringLiteral("无.doc")),
                           QStringLiteral("--out"), home.filePath(QStringLiteral("pdf"))});
    EXPECT_EQ(batch.status, 2) << batch.err.toStdString();
    EXPECT_TRUE(batch.err.contains(QStringLiteral("模板文件不存在"))) << batch.err.toStdString();
    EXPECT_FALSE(batch.err.contains(QStringLiteral("已被另一个打开的窗口使用"))) << batch.err.toStdString();
}
