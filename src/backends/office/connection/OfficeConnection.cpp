#include "OfficeConnection.h"

#include "OfficeProcess.h"
#include "UnoBridge.h"
#include "backends/office/documents/CloseModel.h"
#include "core/platform/OfficeTimeLimits.h"

#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/ucb/SimpleFileAccess.hpp>
#include <com/sun/star/ucb/XSimpleFileAccess3.hpp>
#include <cppuhelper/bootstrap.hxx>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <csignal>
#include <mutex>
#include <utility>

using namespace css;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace vorvel::office {

namespace {

// The client side of UNO, bootstrapped once per program, by whichever of the
// offices' threads comes first.
Reference<uno::XComponentContext> localContext(const QString& programFolder, QString* error)
{
    static std::mutex bootstrapping;
    const std::lock_guard lock(bootstrapping);
    static Reference<uno::XComponentContext> context;
    if (context.is())
        return context;
    // A write to the pipe of an office that died must fail the call, not end
    // the program.
    std::signal(SIGPIPE, SIG_IGN);
    // Without it the bridge connects but the first call crashes the client.
    if (qEnvironmentVariableIsEmpty("URE_BOOTSTRAP"))
        qputenv("URE_BOOTSTRAP", "vnd.sun.star.pathname:" + programFolder.toUtf8() + "/fundamentalrc");
    try {
        context = cppu::defaultBootstrap_InitialComponentContext();
    } catch (const uno::Exception& e) {
        *error = QStringLiteral("无法初始化 UNO：%1").arg(message(e));
    }
    return context;
}

constexpr int kPollMs = 50;
constexpr int kQuitWaitMs = 10000;
constexpr int kKillWaitMs = 2000;

}  // namespace

OfficeConnection::OfficeConnection(OfficeSettings settings)
    : m_settings(std::move(settings))
    , m_clients(m_settings.profileFolder + QStringLiteral("/vorvel-clients"))
    , m_abortPipe(m_settings.pipeName)
{
}

OfficeConnection::~OfficeConnection()
{
    // The office keeps running; only our proxies go.
    drop();
}

void OfficeConnection::drop()
{
    m_desktop.clear();
    m_context.clear();
    m_clients.clear();
}

qint64 OfficeConnection::officeResidentBytes() const { return process::residentBytes(m_pid); }

OfficeDiagnostics OfficeConnection::diagnostics() const
{
    return {.pid = m_pid, .residentBytes = officeResidentBytes(), .starts = m_starts, .orphansClosed = m_orphansClosed};
}

bool OfficeConnection::confirmAlive()
{
    if (!m_desktop.is())
        return false;
    if (m_pid == 0 || process::isRunning(m_pid)) {
        try {
            m_context->getServiceManager();
            return true;
        } catch (const uno::Exception&) {
        }
    }
    m_lastError = QStringLiteral("LibreOffice 已经退出或崩溃");
    drop();
    return false;
}

bool OfficeConnection::connect()
{
    m_lastError.clear();
    m_aborted = false;
    if (m_desktop.is() && confirmAlive())
        return restartIfGrown();
    drop();
    return connectSafely() && restartIfGrown();
}

// A socket found not to be ours once connected is left at once, for an
// office of our own on a new name.
bool OfficeConnection::connectSafely()
{
    bool socketTaken = false;
    return connectOnce(&socketTaken) || (socketTaken && connectOnce(&socketTaken));
}

QString OfficeConnection::takeNotice() { return std::exchange(m_notice, QString()); }

bool OfficeConnection::connectOnce(bool* socketTaken)
{
    *socketTaken = false;
    choosePipe();
    bool started = false;
    bool noOffice = false;
    if (!resolve(&noOffice)) {
        if (!noOffice || !startAndResolve())
            return false;
        started = true;
    }
    if (!reachedOwnSocket(started)) {
        *socketTaken = true;
        return false;
    }
    if (!started && !opensChinesePaths()) {
        qWarning(
            "Vorvel: the office on pipe %s cannot open files whose path holds Chinese "
            "(started in a locale without UTF-8); replacing it",
            qPrintable(m_settings.pipeName));
        terminateOffice();
        if (!startAndResolve())
            return false;
        if (!reachedOwnSocket(true)) {
            *socketTaken = true;
            return false;
        }
    }
    closeOrphans();
    return true;
}

// Before the pipe is used: its socket must be absent (no office yet) or this
// user's alone. Otherwise the office moves to another name, the one another
// Vorvel of this user has moved to when there is such.
void OfficeConnection::choosePipe()
{
    const pipe::SocketCheck check = pipe::checkSocket(m_settings.pipeName);
    if (check.state == pipe::SocketState::Absent || check.state == pipe::SocketState::Safe)
        return;
    if (!m_settings.pipeNameFile.isEmpty()) {
        const QString kept = pipe::readPipeName(m_settings.pipeNameFile);
        const pipe::SocketState state = pipe::checkSocket(kept).state;
        if (!kept.isEmpty() && kept != m_settings.pipeName &&
            (state == pipe::SocketState::Absent || state == pipe::SocketState::Safe)) {
            usePipe(kept);
            return;
        }
    }
    moveAwayFrom(check);
}

// The name the office is found under from now on, by abort() too.
void OfficeConnection::usePipe(const QString& name)
{
    m_settings.pipeName = name;
    std::lock_guard lock(m_abortMutex);
    m_abortPipe = name;
}

void OfficeConnection::moveAwayFrom(const pipe::SocketCheck& check)
{
    qWarning("Vorvel: not using the office pipe %s: %s", qPrintable(check.path),
             check.state == pipe::SocketState::Foreign ? "another account owns it" : "others may write to it");
    usePipe(pipe::randomPipeName());
    if (!m_settings.pipeNameFile.isEmpty())
        pipe::keepPipeName(m_settings.pipeNameFile, m_settings.pipeName);
    m_notice = pipe::movedNotice(check);
}

// After connecting: the socket reached is still this user's alone. One of an
// office just started under a lax umask is closed to others first.
bool OfficeConnection::reachedOwnSocket(bool started)
{
    const pipe::SocketCheck check = pipe::checkSocket(m_settings.pipeName);
    switch (check.state) {
        case pipe::SocketState::Safe:
            return true;
        case pipe::SocketState::Absent:
            // Not where the office library puts it on this system: nothing to check.
            return true;
        case pipe::SocketState::Unsafe:
            if (started && pipe::tightenSocket(m_settings.pipeName))
                return true;
            break;
        case pipe::SocketState::Foreign:
            break;
    }
    drop();
    moveAwayFrom(check);
    m_lastError = pipe::movedNotice(check);
    return false;
}

// The office turns a file URL into a path in its locale's character set; in
// a locale without UTF-8 a path holding Chinese cannot be opened at all.
bool OfficeConnection::opensChinesePaths()
{
    const QString probe = m_settings.profileFolder + QStringLiteral("/vorvel-路径检查");
    if (!QFileInfo::exists(probe)) {
        QDir().mkpath(m_settings.profileFolder);
        QFile file(probe);
        if (!file.open(QIODevice::WriteOnly))
            return true;  // nothing to ask the office about
    }
    try {
        const Reference<ucb::XSimpleFileAccess3> files = ucb::SimpleFileAccess::create(m_context);
        return files->exists(fileUrl(probe));
    } catch (const uno::Exception&) {
        return true;  // a dead office shows at the next call
    }
}

bool OfficeConnection::resolve(bool* noOffice)
{
    *noOffice = false;
    const Reference<uno::XComponentContext> local = localContext(m_settings.programFolder, &m_lastError);
    if (!local.is())
        return false;
    try {
        const Reference<bridge::XUnoUrlResolver> resolver = bridge::UnoUrlResolver::create(local);
        const Reference<uno::XComponentContext> remote(resolver->resolve(toOUString(m_settings.connectUrl())), UNO_QUERY_THROW);
        m_desktop = frame::Desktop::create(remote);
        m_context = remote;
        ++m_generation;
        m_pid = process::findOffice(m_settings.pipeName);
        return true;
    } catch (const connection::NoConnectException& e) {
        *noOffice = true;
        m_lastError = QStringLiteral("没有找到正在运行的 LibreOffice：%1").arg(message(e));
    } catch (const lang::DisposedException& e) {
        // The pipe of an office that just died can still take the call and
        // then drop it.
        *noOffice = true;
        m_lastError = QStringLiteral("没有找到正在运行的 LibreOffice：%1").arg(message(e));
    } catch (const uno::Exception& e) {
        m_lastError = QStringLiteral("无法连接 LibreOffice：%1").arg(message(e));
    }
    drop();
    return false;
}

bool OfficeConnection::startAndResolve()
{
    if (m_aborted) {
        m_lastError = QStringLiteral("LibreOffice 没有响应，已被结束");
        return false;
    }
    // A start has a longer time limit than a call.
    platform::officeStartBegins();
    QString notice;
    const bool launched = process::startOffice(m_settings, &m_lastError, &notice);
    if (!notice.isEmpty())
        m_notice = m_notice.isEmpty() ? notice : m_notice + u'\n' + notice;
    if (!launched)
        return false;
    ++m_starts;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < m_settings.startTimeoutMs) {
        QThread::msleep(kPollMs);
        if (m_aborted) {
            m_lastError = QStringLiteral("LibreOffice 启动时没有响应，已被结束");
            return false;
        }
        bool noOffice = false;
        if (resolve(&noOffice))
            return true;
        if (!noOffice)
            return false;
    }
    m_lastError = QStringLiteral("LibreOffice 在 %1 秒内没有启动完成").arg(m_settings.startTimeoutMs / 1000);
    return false;
}

// A client that died leaves its hidden documents open in the office, where
// they hold memory and lock their files. Documents that another running
// Vorvel claims stay open.
void OfficeConnection::closeOrphans()
{
    m_orphansClosed = 0;
    const QSet<QString> held = m_clients.heldByOthers();
    try {
        const Reference<container::XEnumeration> components = m_desktop->getComponents()->createEnumeration();
        while (components->hasMoreElements()) {
            const Reference<frame::XModel> model(components->nextElement(), UNO_QUERY);
            if (!model.is() || held.contains(localPath(model->getURL())))
                continue;
            try {
                closeModel(model);
                ++m_orphansClosed;
            } catch (const uno::Exception&) {
                // One that will not close must not stop the others.
            }
        }
    } catch (const uno::Exception&) {
    }
}

// The office grows with every document it loads; one that has grown past the
// limit is replaced by a fresh one while no document is open in it.
bool OfficeConnection::restartIfGrown()
{
    if (m_settings.restartAboveBytes <= 0 || officeResidentBytes() <= m_settings.restartAboveBytes)
        return true;
    try {
        if (m_desktop->getComponents()->createEnumeration()->hasMoreElements())
            return true;
    } catch (const uno::Exception&) {
        return confirmAlive();
    }
    terminateOffice();
    return connectSafely();
}

void OfficeConnection::abort()
{
    m_aborted = true;
    QString pipe;
    {
        std::lock_guard lock(m_abortMutex);
        pipe = m_abortPipe;
    }
    // Found afresh: the process on our pipe is the one that hangs, whatever
    // the connection last knew.
    if (const qint64 pid = process::findOffice(pipe))
        process::kill(pid, kKillWaitMs);
}

void OfficeConnection::terminateOffice()
{
    qint64 pid = m_pid ? m_pid : process::findOffice(m_settings.pipeName);
    if (m_desktop.is()) {
        try {
            m_desktop->terminate();
        } catch (const uno::Exception&) {
            // The bridge goes down with the office.
        }
    }
    drop();
    if (pid && !process::waitGone(pid, kQuitWaitMs))
        process::kill(pid, kQuitWaitMs);
    m_pid = 0;
}

}  // namespace vorvel::office
