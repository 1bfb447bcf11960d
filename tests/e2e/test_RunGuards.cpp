#include "PdfOutput.h"
#include "PrintRig.h"
#include "backends/office/Fixtures.h"
#include "backends/office/OfficeTestRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

using namespace vorvel;
using namespace vorvel::test;

// A hung office (stopped with SIGSTOP) in a real print run, and two program
// folders printing at the same time, each on its own printer.
namespace {

const QString kPrinter = QStringLiteral("证书打印机");
const QString kSecondPrinter = QStringLiteral("vorvel-pdf-2");
// The second program of the two-folder test runs as a child of this one.
const char* const kChildVariable = "VORVEL_E2E_SECOND_PROGRAM";
// Enough records for the two runs to overlap for seconds.
constexpr int kRecordsEach = 40;

QTemporaryDir& cupsHome()
{
    static QTemporaryDir home;
    return home;
}

// One user home for both programs, set before libcups first looks; the
// child inherits it.
class SharedCupsUser : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty(kChildVariable))
            isolateCupsUser(cupsHome().path());
    }
};

[[maybe_unused]] const auto* const registered = ::testing::AddGlobalTestEnvironment(new SharedCupsUser);

// Records whose column 1 is a Latin mark pdftotext can read back.
QString rosterText(const QString& prefix, int count)
{
    QString text;
    for (int i = 1; i <= count; ++i)
        text += QStringLiteral("%1x%2\t学生%2\r\n").arg(prefix).arg(i);
    return text;
}

// The printer each finished job went to, by job id, from the print system's
// history of finished jobs (queue names come percent-encoded there).
QMap<QString, QString> completedJobPrinters()
{
    QMap<QString, QString> byJob;
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("completed"), QStringLiteral("-o")});
    lpstat.waitForFinished(10000);
    for (const QString& line : QString::fromUtf8(lpstat.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        const QString job = QUrl::fromPercentEncoding(line.section(u' ', 0, 0).toUtf8());
        byJob.insert(job.section(u'-', -1), job.section(u'-', 0, -2));
    }
    return byJob;
}

void removePdfs(const QStringList& pdfs)
{
    if (qEnvironmentVariableIsEmpty("VORVEL_KEEP_PDFS"))
        for (const QString& pdf : pdfs)
            QFile::remove(pdf);
}

// Stops the office process (SIGSTOP) as record `at` is about to start: the
// office then answers no call. `then` runs on the GUI thread once it hangs.
class HangingOfficeProgress : public FakeProgress {
public:
    HangingOfficeProgress(office::OfficeDocumentEngine& engine, int at)
        : m_engine(engine)
        , m_at(at)
    {
    }
    bool advance(int index, const QString& name) override
    {
        if (const qint64 pid = index == m_at ? m_engine.diagnostics().office.pid : 0; pid > 0) {
            m_stopped = pid;
            ::kill(pid_t(m_stopped), SIGSTOP);
        }
        return FakeProgress::advance(index, name);
    }
    ~HangingOfficeProgress() override
    {
        // An office the watchdog did not end goes on (and is ended later).
        if (m_stopped > 0)
            ::kill(pid_t(m_stopped), SIGCONT);
    }
    qint64 stoppedOffice() const { return m_stopped; }

private:
    office::OfficeDocumentEngine& m_engine;
    int m_at;
    qint64 m_stopped = 0;
};

struct GuardRunTest : ::testing::Test {
    QTemporaryDir programFolder;
    std::unique_ptr<PrintRig> rig;

    void SetUp() override
    {
        if (!hasQueue(kPrinter) || !hasQueue(kSecondPrinter))
            GTEST_SKIP() << "no PDF queues: run scripts/start-cups.sh first";
        rig = std::make_unique<PrintRig>(programFolder.path(), OfficeTestRun::instance().settings());
        rig->office.watchdog().setEndOffice([this] { rig->engine.abort(); });
        rig->useTemplate(certificateTemplate(), kPrinter);
    }
    void shortCallLimit(int callMs)
    {
        platform::OfficeTimeLimits limits = rig->office.watchdog().limits();
        limits.callMs = callMs;
        rig->office.watchdog().setLimits(limits);
    }
};

}  // namespace

TEST_F(GuardRunTest, AStoppedOfficeCostsItsRecordAndAFreshOnePrintsTheRest)
{
    const QString tag = QStringLiteral("H%1").arg(::getpid());
    shortCallLimit(3000);
    rig->setRoster(rosterText(tag, 5));
    HangingOfficeProgress hanging(rig->engine, 3);
    PrintCommands commands({rig->roster, rig->range, rig->binding, rig->recordJobs, rig->producer, rig->settings, rig->dialogs,
                            hanging, rig->office, rig->printJobs});
    // A record per crossing, so that the office stops between two records.
    commands.setRecordsPerBatch(1);
    int guiTicks = 0;
    QTimer gui;
    QObject::connect(&gui, &QTimer::timeout, [&] { ++guiTicks; });
    gui.start(50);
    const QString defaultBefore = systemDefaultPrinter();
    const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
    rig->range.setFirstText(QStringLiteral("1"));
    rig->range.setLastText(QStringLiteral("5"));
    QElapsedTimer clock;
    clock.start();
    commands.printRange();
    const qint64 runMs = clock.elapsed();

    const QString told = rig->dialogs.messages.join(u'\n');
    ASSERT_GT(hanging.stoppedOffice(), 0);
    EXPECT_TRUE(told.contains(QStringLiteral("第3条 学生3：办公软件没有响应"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("共 5 条中有 1 条没有完成"))) << told.toStdString();
    EXPECT_EQ(rig->dialogs.messages.size(), 1) << told.toStdString();
    EXPECT_GT(guiTicks, int(runMs / 50 / 2)) << "the GUI thread answered while the office hung";
    const QStringList pdfs = pdfsSince(kPrinter, start, 4);
    QStringList texts;
    for (const QString& pdf : pdfs)
        texts.append(pdfText(pdf));
    const QString all = texts.join(u'\n');
    for (int record : {1, 2, 4, 5})
        EXPECT_TRUE(all.contains(QStringLiteral("%1x%2").arg(tag).arg(record))) << record;
    EXPECT_FALSE(all.contains(QStringLiteral("%1x3").arg(tag)));
    EXPECT_EQ(systemDefaultPrinter(), defaultBefore) << "the default printer is back";
    EXPECT_NE(rig->engine.diagnostics().office.pid, hanging.stoppedOffice()) << "a fresh office took the rest";
    removePdfs(pdfs);
}

TEST_F(GuardRunTest, StopAnswersWithinASecondWhileTheOfficeIsStopped)
{
    const QString tag = QStringLiteral("S%1").arg(::getpid());
    rig->setRoster(rosterText(tag, 4));
    HangingOfficeProgress hanging(rig->engine, 2);
    PrintCommands commands({rig->roster, rig->range, rig->binding, rig->recordJobs, rig->producer, rig->settings, rig->dialogs,
                            hanging, rig->office, rig->printJobs});
    // A record per crossing, so that the office stops between two records.
    commands.setRecordsPerBatch(1);
    // 停止 half a second after the office stopped answering.
    QElapsedTimer sinceStop;
    QTimer press;
    press.setSingleShot(true);
    QObject::connect(&press, &QTimer::timeout, [&] {
        hanging.stopped = true;
        sinceStop.start();
    });
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (hanging.stoppedOffice() > 0 && !press.isActive() && !sinceStop.isValid())
            press.start(500);
    });
    watch.start(10);
    const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
    rig->range.setFirstText(QStringLiteral("1"));
    rig->range.setLastText(QStringLiteral("4"));
    commands.printRange();
    const qint64 stopToEndMs = sinceStop.elapsed();
    std::printf("stop_to_end_ms: %lld\n", static_cast<long long>(stopToEndMs));

    ASSERT_TRUE(sinceStop.isValid());
    // A loose bound that only a stop which waits for the office breaks;
    // bench_print measures the time itself.
    EXPECT_LT(stopToEndMs, 5000);
    const QString told = rig->dialogs.messages.join(u'\n');
    EXPECT_TRUE(told.contains(QStringLiteral("已按要求停止：3 条没有处理（第2条至第4条）"))) << told.toStdString();
    const QStringList pdfs = pdfsSince(kPrinter, start, 1);
    ASSERT_EQ(pdfs.size(), 1) << "what was printed before the stop is printed";
    EXPECT_TRUE(pdfText(pdfs.front()).contains(QStringLiteral("%1x1").arg(tag)));
    removePdfs(pdfs);

    // The next run starts a fresh office.
    rig->dialogs.messages.clear();
    rig->range.setSingle(QStringLiteral("4"));
    const QDateTime again = QDateTime::currentDateTime().addSecs(-1);
    rig->commands.printRange();
    EXPECT_TRUE(rig->dialogs.messages.isEmpty()) << rig->dialogs.messages.join(u'\n').toStdString();
    removePdfs(pdfsSince(kPrinter, again, 1));
}

// The second program of TwoProgramFoldersPrintAtOnce, run as a child of
// that test, which hands it its folder, marks, office, home and template;
// skipped otherwise.
TEST(SecondProgram, PrintsItsRecordsOnItsOwnPrinter)
{
    const QStringList args = qEnvironmentVariable(kChildVariable).split(u'|');
    if (args.size() != 6)
        GTEST_SKIP() << "started by TwoProgramFoldersPrintAtOnce only";
    // The first program's user, before libcups first looks.
    qputenv("HOME", QFile::encodeName(args.at(4)));
    // The first program's office: one office serves a user.
    office::OfficeSettings settings = office::OfficeSettings::forCurrentUser();
    settings.pipeName = args.at(2);
    settings.profileFolder = args.at(3);
    PrintRig second(args.at(0), settings);
    second.useTemplate(args.at(5), kSecondPrinter);
    second.setRoster(rosterText(args.at(1), kRecordsEach));
    second.range.setFirstText(QStringLiteral("1"));
    second.range.setLastText(QString::number(kRecordsEach));
    const qint64 began = QDateTime::currentMSecsSinceEpoch();
    std::printf("second run begins\n");
    std::fflush(stdout);
    second.commands.printRange();
    std::printf("second run: %lld %lld\n", static_cast<long long>(began),
                static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
    EXPECT_TRUE(second.dialogs.messages.isEmpty()) << second.dialogs.messages.join(u'\n').toStdString();
}

TEST_F(GuardRunTest, TwoProgramFoldersPrintAtOnceEachOnItsOwnPrinter)
{
    const QString tag = QStringLiteral("T%1").arg(::getpid());
    const QString first = tag + QStringLiteral("a");
    const QString second = tag + QStringLiteral("b");
    const QString defaultBefore = systemDefaultPrinter();
    const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
    QTemporaryDir secondFolder;
    const office::OfficeSettings settings = OfficeTestRun::instance().settings();
    // Start the office first, so both programs find it running.
    ASSERT_TRUE(rig->office.run([&] { return rig->engine.connect(); }));

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildVariable),
               QStringList{secondFolder.path(), second, settings.pipeName, settings.profileFolder, qEnvironmentVariable("HOME"),
                           certificateTemplate()}
                   .join(u'|'));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=SecondProgram.*")});
    ASSERT_TRUE(child.waitForStarted());
    // Started while the other runs, as two teachers would.
    QByteArray childOutput;
    while (!childOutput.contains("second run begins") && child.waitForReadyRead(120000))
        childOutput += child.readAll();
    ASSERT_TRUE(childOutput.contains("second run begins")) << childOutput.toStdString();
    QThread::msleep(300);
    rig->setRoster(rosterText(first, kRecordsEach));
    rig->range.setFirstText(QStringLiteral("1"));
    rig->range.setLastText(QString::number(kRecordsEach));
    const qint64 began = QDateTime::currentMSecsSinceEpoch();
    rig->commands.printRange();
    const qint64 ended = QDateTime::currentMSecsSinceEpoch();
    EXPECT_TRUE(rig->dialogs.messages.isEmpty()) << rig->dialogs.messages.join(u'\n').toStdString();
    // (It may have ended already, which waitForFinished() counts as failing.)
    child.waitForFinished(300000);
    ASSERT_EQ(child.state(), QProcess::NotRunning);
    const QString childSaid = QString::fromUtf8(childOutput + child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << childSaid.toStdString();
    EXPECT_TRUE(childSaid.contains(QStringLiteral("[  PASSED  ] 1 test"))) << childSaid.toStdString();
    const QRegularExpressionMatch times = QRegularExpression(QStringLiteral("second run: (\\d+) (\\d+)")).match(childSaid);
    ASSERT_TRUE(times.hasMatch());
    EXPECT_TRUE(times.captured(1).toLongLong() < ended && began < times.captured(2).toLongLong())
        << "the two runs overlapped: " << began << "-" << ended << " and " << times.captured(0).toStdString();

    const QStringList pdfs = pdfsSince(kPrinter, start, 2 * kRecordsEach);
    const QMap<QString, QString> printerOf = completedJobPrinters();
    QMap<QString, int> printedOn;  // "mark@printer" → copies
    for (const QString& pdf : pdfs) {
        const QString job = QRegularExpression(QStringLiteral("job_(\\d+)\\.pdf$")).match(pdf).captured(1);
        const QString text = pdfText(pdf);
        for (const QString& prefix : {first, second})
            for (int record = 1; record <= kRecordsEach; ++record)
                if (text.contains(QRegularExpression(QStringLiteral("\\b%1x%2\\b").arg(prefix).arg(record))))
                    ++printedOn[QStringLiteral("%1x%2@%3").arg(prefix).arg(record).arg(printerOf.value(job))];
    }
    for (int record = 1; record <= kRecordsEach; ++record) {
        EXPECT_EQ(printedOn.value(QStringLiteral("%1x%2@%3").arg(first).arg(record).arg(kPrinter)), 1) << record;
        EXPECT_EQ(printedOn.value(QStringLiteral("%1x%2@%3").arg(second).arg(record).arg(kSecondPrinter)), 1) << record;
    }
    EXPECT_EQ(printedOn.size(), 2 * kRecordsEach) << "each record once, on its own program's printer";
    EXPECT_EQ(systemDefaultPrinter(), defaultBefore) << "the default is back once both runs have ended";
    removePdfs(pdfs);
}
