#include "WindowInstance.h"

#include "core/platform/PrivateFolder.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QMessageBox>
#include <QThread>
#include <cstdio>

namespace vorvel::platform {

namespace {

const QString kLockName = QStringLiteral("vorvel-window.lock");
const QByteArray kAsk = "show\n";
const QByteArray kShown = "shown\n";
constexpr int kRetryMs = 50;

// The socket of the folder's window: named after the folder's canonical
// path, so every spelling of one folder (a link, "..") finds the same window.
QString serverNameFor(const QString& programFolder, const QString& runtimeFolder)
{
    const QFileInfo folder(programFolder);
    const QString canonical = folder.canonicalFilePath();
    const QString key = canonical.isEmpty() ? QDir::cleanPath(folder.absoluteFilePath()) : canonical;
    const QByteArray hash = QCryptographicHash::hash(QFile::encodeName(key), QCryptographicHash::Sha256).toHex().left(32);
    return runtimeFolder + QStringLiteral("/window-") + QString::fromLatin1(hash);
}

}  // namespace

WindowInstance::WindowInstance(const QString& programFolder, const QString& runtimeFolder, int answerMs)
    : m_programFolder(programFolder)
    , m_runtimeFolder(runtimeFolder)
    , m_answerMs(answerMs)
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &WindowInstance::answer);
}

WindowInstance::~WindowInstance() = default;

WindowInstance::Start WindowInstance::start()
{
    // The first window makes the folder (as the program would): its
    // canonical path names the socket.
    QDir().mkpath(m_programFolder);
    (void)makePrivateFolders(m_runtimeFolder);
    m_serverName = serverNameFor(m_programFolder, m_runtimeFolder);

    m_lock = std::make_unique<QLockFile>(m_programFolder + u'/' + kLockName);
    // A window stays open for days: only a holder that is gone makes the
    // lock stale, never its age.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        // Whatever socket is there was left by a window of this folder that
        // was killed.
        QLocalServer::removeServer(m_serverName);
        listen();
        return Start::First;
    }
    if (m_lock->error() == QLockFile::LockFailedError)
        return askFirstWindow(true) ? Start::Forwarded : Start::InUse;
    // A folder where no lock can be made (it cannot be written; the window
    // says so): the socket alone keeps this account to one window on it.
    m_lock.reset();
    if (askFirstWindow(false))
        return Start::Forwarded;
    QLocalServer::removeServer(m_serverName);
    listen();
    return Start::First;
}

int WindowInstance::endSecondStart(Start start) const
{
    if (start != Start::InUse)
        return 0;
    const QString message = inUseMessage();
    std::fputs((message + u'\n').toLocal8Bit().constData(), stderr);
    QMessageBox::warning(nullptr, QStringLiteral("Vorvel"), message);
    return kFolderInUseExit;
}

QString WindowInstance::inUseMessage() const
{
    return QStringLiteral(
               "程序文件夹 %1 已被另一个打开的窗口使用。\n"
               "请回到那个窗口继续工作。看不到它时，它可能已经没有响应：请结束它的程序（或注销后重新登录），再打开程序。"
               "要同时打开两个窗口，请用 --program-folder 文件夹 给这一个指定另一个程序文件夹。")
        .arg(QDir::toNativeSeparators(m_programFolder));
}

void WindowInstance::bringForwardOnRequest(QWidget* window) { m_window = window; }

// Once connected, the first window has answerMs to answer. It may hold the
// lock and not listen yet: while it holds the lock, it is asked again until
// answerMs have passed.
bool WindowInstance::askFirstWindow(bool lockHeld)
{
    const QDeadlineTimer deadline(m_answerMs);
    for (;;) {
        QLocalSocket socket;
        socket.connectToServer(m_serverName);
        if (socket.waitForConnected(int(std::max<qint64>(deadline.remainingTime(), 0)))) {
            socket.write(kAsk);
            while (!socket.canReadLine() && !deadline.hasExpired() && socket.waitForReadyRead(int(deadline.remainingTime())))
                ;
            return socket.canReadLine() && socket.readLine() == kShown;
        }
        if (!lockHeld || deadline.hasExpired())
            return false;
        QThread::msleep(kRetryMs);
    }
}

bool WindowInstance::listen()
{
    if (m_server.listen(m_serverName))
        return true;
    qWarning("Vorvel: a second window on this program folder cannot find this one: %s", qPrintable(m_server.errorString()));
    return false;
}

void WindowInstance::answer()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        const auto reply = [this, socket] {
            if (!socket->canReadLine())
                return;
            if (socket->readLine() != kAsk) {
                socket->disconnectFromServer();
                return;
            }
            if (m_window) {
                m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
                m_window->show();
                m_window->raise();
                m_window->activateWindow();
            }
            socket->write(kShown);
            socket->flush();
            emit asked();
        };
        connect(socket, &QLocalSocket::readyRead, socket, reply);
        reply();
    }
}

}  // namespace vorvel::platform
