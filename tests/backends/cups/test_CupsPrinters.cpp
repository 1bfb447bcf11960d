/*
 * Tests CupsPrinters against a running cupsd with two PDF queues: listing the queues, reading and
 * switching the user default, refusing switches that cannot take effect, and JobPrinterScope
 * putting the default back on a normal end and after an exception. Before any libcups call, the
 * suite moves this process's client into a private HOME and server root. Each test skips when the
 * scheduler or a queue is missing, and each teardown checks that the machine's default and its
 * lpoptions files are byte for byte as they were. A last test runs in a thread of its own against
 * a socket no scheduler listens on.
 */
#include "CupsFixtures.h"
#include "fakes/FakeDialogs.h"
#include "fakes/FakeShell.h"
#include "backends/cups/CupsPrinters.h"
#include "core/settings/SettingsFile.h"
#include "support/TempProgramFolder.h"
#include "core/word/JobPrinterScope.h"
#include "core/word/TemplateBinding.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

using namespace vorvel;

// Runs against the cupsd that scripts/start-cups.sh brings up, with its two
// PDF queues. The user default is switched only inside a private HOME (and a
// private CUPS_SERVERROOT, where libcups puts root's choice in some
// versions), so the machine's own default never changes.
namespace {

// The two queues start-cups.sh adds; the tests switch between them so that every change is
// visible.
const QString kCert = QStringLiteral("证书打印机");
const QString kSecond = QStringLiteral("vorvel-pdf-2");

// An exit code of -1 and no output stand for a process that did not finish within 30 s or did not
// exit normally.
struct ProcessResult {
    int exitCode = -1;
    QString out;
};

ProcessResult run(const QString& program, const QStringList& arguments, const QProcessEnvironment& env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput())};
}

// The C locale keeps lpstat's messages in the English that lpstatDefault matches, and UTF-8 keeps
// the Chinese queue name whole. The environment is taken by value, so the caller's copy is
// untouched.
QProcessEnvironment englishUtf8(QProcessEnvironment env)
{
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    return env;
}

// The default a fresh CUPS client sees in the given environment.
QString lpstatDefault(const QProcessEnvironment& env)
{
    const ProcessResult result = run(QStringLiteral("lpstat"), {QStringLiteral("-d")}, englishUtf8(env));
    const QString prefix = QStringLiteral("system default destination: ");
    const QString line = result.out.trimmed();
    // For example, "system default destination: vorvel-pdf-2" gives "vorvel-pdf-2", and "no system
    // default destination" gives the empty name.
    if (line.startsWith(prefix))
        return line.mid(prefix.size());
    if (line == QStringLiteral("no system default destination"))
        return QString();
    // Any other output comes back in angle brackets, so a comparison fails and shows lpstat's
    // words instead of passing as an empty default.
    return QStringLiteral("<lpstat: %1>").arg(line);
}

QByteArray fileOrMissing(const QString& path)
{
    QFile file(path);
    // The marker makes a file that appears or vanishes compare unequal to the bytes recorded for
    // it.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class CupsPrintersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Taken before isolation changes HOME, these hold the machine's environment, its user and
        // system lpoptions, and the default it reports. TearDown compares against them after every
        // test.
        machineEnv = new QProcessEnvironment(QProcessEnvironment::systemEnvironment());
        const QString realHome = machineEnv->value(QStringLiteral("HOME"), QDir::homePath());
        machineFiles = new QStringList{realHome + QStringLiteral("/.cups/lpoptions"), QStringLiteral("/etc/cups/lpoptions")};
        machineDefault = new QString(lpstatDefault(*machineEnv));
        machineBytes = new QList<QByteArray>;
        for (const QString& file : *machineFiles)
            machineBytes->append(fileOrMissing(file));

        // libcups reads its environment once per thread, at its first call:
        // everything below must be in place before any call.
        home = new QTemporaryDir;
        serverRoot = new QTemporaryDir;
        test::isolateCupsClient(home->path(), serverRoot->path());
    }

    // Deleting the temporary folders removes them and everything the tests wrote there.
    static void TearDownTestSuite()
    {
        delete home;
        delete serverRoot;
        delete machineEnv;
        delete machineFiles;
        delete machineBytes;
        delete machineDefault;
    }

    void SetUp() override
    {
        // env() is read after isolation, so lpstat runs as the same private client as the printers
        // under test.
        const ProcessResult scheduler = run(QStringLiteral("lpstat"), {QStringLiteral("-r")}, englishUtf8(env()));
        if (!scheduler.out.startsWith(QStringLiteral("scheduler is running")))
            GTEST_SKIP() << "no cupsd answers; start one with scripts/start-cups.sh";
        const QStringList installed = printers.installedPrinters();
        if (!installed.contains(kCert) || !installed.contains(kSecond))
            GTEST_SKIP() << "the PDF queues are missing; add them with scripts/start-cups.sh";
        // Emptying the private HOME and removing lpoptions from the private server root leaves no
        // user choice. startDefault is then the server's own default.
        QDir(home->path()).removeRecursively();
        QDir().mkpath(home->path());
        QFile::remove(serverRoot->filePath(QStringLiteral("lpoptions")));
        startDefault = lpstatDefault(env());
    }

    void TearDown() override
    {
        EXPECT_EQ(lpstatDefault(*machineEnv), *machineDefault) << "the machine's default must not change";
        for (qsizetype i = 0; i < machineFiles->size(); ++i)
            EXPECT_EQ(fileOrMissing(machineFiles->at(i)), machineBytes->at(i)) << machineFiles->at(i).toStdString();
    }

    // systemEnvironment reads this process's current variables, so the isolated HOME and
    // CUPS_SERVERROOT are included.
    static QProcessEnvironment env() { return QProcessEnvironment::systemEnvironment(); }
    static QString userOptionsFile() { return home->filePath(QStringLiteral(".cups/lpoptions")); }

    static inline QTemporaryDir* home = nullptr;
    static inline QTemporaryDir* serverRoot = nullptr;
    static inline QProcessEnvironment* machineEnv = nullptr;
    static inline QStringList* machineFiles = nullptr;
    static inline QList<QByteArray>* machineBytes = nullptr;
    static inline QString* machineDefault = nullptr;

    platform::CupsPrinters printers;
    QString startDefault;
};

// lpstat -e, run as the same client, is the reference. Lines holding a slash are dropped from it,
// as installedPrinters is not expected to list them.
TEST_F(CupsPrintersTest, ListsTheQueuesInTheOrderCupsGives)
{
    const ProcessResult lpstat = run(QStringLiteral("lpstat"), {QStringLiteral("-e")}, englishUtf8(env()));
    ASSERT_EQ(lpstat.exitCode, 0);
    QStringList expected;
    for (const QString& name : lpstat.out.split(u'\n', Qt::SkipEmptyParts))
        if (!name.contains(u'/'))
            expected.append(name);
    EXPECT_EQ(printers.installedPrinters(), expected);
    EXPECT_EQ(printers.defaultPrinter(), startDefault);
}

TEST_F(CupsPrintersTest, SwitchesTheUserDefaultAndRestoresIt)
{
    const Result<> toCert = printers.setDefaultPrinter(kCert);
    ASSERT_TRUE(toCert) << toCert.error().reason.toStdString();
    EXPECT_EQ(lpstatDefault(env()), kCert);
    EXPECT_EQ(printers.defaultPrinter(), kCert);
    // Also as root, this libcups keeps the choice under HOME.
    EXPECT_TRUE(fileOrMissing(userOptionsFile()).contains(("Default " + kCert).toUtf8()));

    // The switch also works from one user choice to another, not only from none.
    const Result<> toSecond = printers.setDefaultPrinter(kSecond);
    ASSERT_TRUE(toSecond) << toSecond.error().reason.toStdString();
    EXPECT_EQ(lpstatDefault(env()), kSecond);

    // Back to what it was; the empty name gives the choice back to the server.
    const Result<> back = printers.setDefaultPrinter(startDefault);
    ASSERT_TRUE(back) << back.error().reason.toStdString();
    EXPECT_EQ(lpstatDefault(env()), startDefault);
}

TEST_F(CupsPrintersTest, RefusesWhatItCannotMakeTheDefault)
{
    // An unknown name is refused, its reason names the printer, and the default stays where it
    // was.
    const Result<> unknown = printers.setDefaultPrinter(QStringLiteral("没有这台打印机"));
    ASSERT_FALSE(unknown);
    EXPECT_TRUE(unknown.error().reason.contains(QStringLiteral("没有这台打印机"))) << unknown.error().reason.toStdString();
    EXPECT_EQ(lpstatDefault(env()), startDefault);

    // A PRINTER variable wins over the user's choice: the switch would not
    // take effect, so it must not count as done.
    qputenv("PRINTER", kSecond.toUtf8());
    const Result<> switched = printers.setDefaultPrinter(kCert);
    // PRINTER is unset right after the call and before any assertion, so a failed check cannot
    // leave it set for the tests that follow.
    qunsetenv("PRINTER");
    ASSERT_FALSE(switched);
    EXPECT_TRUE(switched.error().reason.contains(kSecond)) << switched.error().reason.toStdString();
    // Puts back the default this test started from.
    ASSERT_TRUE(printers.setDefaultPrinter(startDefault));
}

TEST_F(CupsPrintersTest, RunOnTheTemplatesPrinterRestoresTheDefaultEvenAfterAnException)
{
    // Once with no default at all, once with one the user chose before.
    for (const QString& before : {QString(), kSecond}) {
        SCOPED_TRACE(before.toStdString());
        if (!before.isEmpty()) {
            ASSERT_TRUE(printers.setDefaultPrinter(before));
        }
        // With no earlier choice, the default is the server's own, which is startDefault.
        ASSERT_EQ(lpstatDefault(env()), before.isEmpty() ? startDefault : before);
        const QString start = lpstatDefault(env());

        test::TempProgramFolder folder;
        SettingsFile settings(folder.path());
        test::FakeDialogs dialogs;
        test::FakeShell shell;
        TemplateBinding binding(settings, printers, dialogs, shell);
        binding.readStartupDefaultPrinter();
        binding.loadTemplateBinding();
        // The queue that is not the current default, so that the scope's switch shows in lpstat.
        const QString other = start == kCert ? kSecond : kCert;
        binding.rememberPrinter(int(binding.printerList().indexOf(other)));
        ASSERT_EQ(binding.jobPrinter(), other);

        {
            // First the explicit restore, then the scope's destructor; the default must be the
            // starting one afterwards.
            JobPrinterScope scope(binding, dialogs);
            ASSERT_TRUE(scope.activation().ok) << scope.activation().message.toStdString();
            EXPECT_EQ(lpstatDefault(env()), other);
            EXPECT_TRUE(scope.restore().ok);
        }
        EXPECT_EQ(lpstatDefault(env()), start);

        try {
            // This time the scope is left by an exception, and its destructor must restore the
            // default during unwinding.
            JobPrinterScope scope(binding, dialogs);
            EXPECT_EQ(lpstatDefault(env()), other);
            throw std::runtime_error("run ended early");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(lpstatDefault(env()), start);
        // Neither run may have shown the user a message.
        EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(u'\n').toStdString();
    }
}

// libcups settles its server per thread, so a thread of its own can talk to
// a scheduler that is not there, whatever the rest of the process does.
TEST(CupsPrintersWithoutScheduler, GivesNothingAndRefusesToSwitch)
{
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    // A null value tells an unset CUPS_SERVER from an empty one, so that it can be unset again
    // afterwards rather than set to empty.
    const QByteArray oldServer = qgetenv("CUPS_SERVER");
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("CUPS_SERVER", QFile::encodeName(home.filePath(QStringLiteral("no-cupsd.sock"))));
    // These start with values the thread must overwrite, so a call that silently did nothing shows
    // up.
    QStringList installed{QStringLiteral("x")};
    QString defaultName = QStringLiteral("x");
    bool switched = true;
    QString error;
    std::thread([&] {
        platform::CupsPrinters printers;
        installed = printers.installedPrinters();
        defaultName = printers.defaultPrinter();
        const Result<> set = printers.setDefaultPrinter(kCert);
        switched = set.has_value();
        error = set ? QString() : set.error().reason;
    }).join();
    qputenv("HOME", oldHome);
    if (oldServer.isNull())
        qunsetenv("CUPS_SERVER");
    else
        qputenv("CUPS_SERVER", oldServer);

    EXPECT_TRUE(installed.isEmpty());
    EXPECT_EQ(defaultName, QString());
    EXPECT_FALSE(switched);
    EXPECT_TRUE(error.startsWith(QStringLiteral("打印服务没有应答"))) << error.toStdString();
    // A refused switch must not write a user lpoptions file into the HOME.
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral(".cups/lpoptions"))));
}

}  // namespace
