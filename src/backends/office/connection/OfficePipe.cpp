/*
 * Finds the socket the office library makes for a pipe name, judges whether that socket is this
 * user's alone, and keeps a random pipe name in a private file for later starts. checkSocket sorts
 * the file into Absent, Safe, Foreign or Unsafe; tightenSocket can turn an Unsafe socket of this
 * user into a Safe one and checks again. keptPipeName reads the kept name first and writes a fresh
 * random one only when none valid is there. The two notice builders quote the socket path, and for
 * another account's file also that account.
 */
#include "OfficePipe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorvel::office::pipe {

namespace {

// Write bits for group and others: a socket with either bit is Unsafe, and tightenSocket clears
// exactly these.
constexpr mode_t kWritableByOthers = S_IWGRP | S_IWOTH;

QString nameOfAccount(uid_t uid)
{
    const passwd* account = ::getpwuid(uid);
    // An id with no passwd entry is shown as its number.
    return account ? QString::fromLocal8Bit(account->pw_name) : QString::number(uid);
}

}  // namespace

QString socketPath(const QString& pipeName)
{
    // Where the office library puts it: /tmp, or /var/tmp when /tmp cannot be written.
    const char* folder = ::access("/tmp", W_OK) == 0 || ::access("/var/tmp", W_OK) != 0 ? "/tmp" : "/var/tmp";
    // For example uid 1000 and pipe "vorvel-1000-ab" give "/tmp/OSL_PIPE_1000_vorvel-1000-ab".
    return QStringLiteral("%1/OSL_PIPE_%2_%3").arg(QString::fromLatin1(folder)).arg(::getuid()).arg(pipeName);
}

SocketCheck checkSocket(const QString& pipeName)
{
    SocketCheck check;
    check.path = socketPath(pipeName);
    struct stat status {};
    // lstat judges a symbolic link by its own owner and type, not its target's; when lstat fails
    // the result is Absent with owner 0.
    if (::lstat(QFile::encodeName(check.path).constData(), &status) != 0)
        return check;
    check.owner = status.st_uid;
    // Ownership is tested before type, so another account's file is Foreign even when it is no
    // socket.
    if (status.st_uid != ::getuid())
        check.state = SocketState::Foreign;
    else if (!S_ISSOCK(status.st_mode) || (status.st_mode & kWritableByOthers) != 0)
        check.state = SocketState::Unsafe;
    else
        check.state = SocketState::Safe;
    return check;
}

bool tightenSocket(const QString& pipeName)
{
    const SocketCheck check = checkSocket(pipeName);
    // Safe gives true, Absent and Foreign give false, and none of them is touched.
    if (check.state != SocketState::Unsafe)
        return check.state == SocketState::Safe;
    struct stat status {};
    const QByteArray path = QFile::encodeName(check.path);
    // The file is looked at again right before chmod, since it may have changed after checkSocket.
    if (::lstat(path.constData(), &status) != 0 || !S_ISSOCK(status.st_mode))
        return false;
    ::chmod(path.constData(), status.st_mode & 07777 & ~kWritableByOthers);
    return checkSocket(pipeName).state == SocketState::Safe;
}

QString randomPipeName()
{
    QRandomGenerator* random = QRandomGenerator::system();
    // Two 64-bit values as 16 zero-padded hex digits each make a 32-digit random part, inside the
    // 16 to 64 digits readPipeName accepts.
    return QStringLiteral("vorvel-%1-%2%3")
        .arg(::getuid())
        .arg(random->generate64(), 16, 16, QLatin1Char('0'))
        .arg(random->generate64(), 16, 16, QLatin1Char('0'));
}

QString readPipeName(const QString& file)
{
    QFile kept(file);
    if (!kept.open(QIODevice::ReadOnly))
        return {};
    // The first 200 bytes are more than the longest valid name; trimming drops the newline
    // keepPipeName writes.
    const QString name = QString::fromLatin1(kept.read(200)).trimmed();
    static const QRegularExpression valid(QStringLiteral("^vorvel-(\\d+)-[0-9a-f]{16,64}$"));
    const QRegularExpressionMatch match = valid.match(name);
    // A folder copied from another account keeps that account's name.
    return match.hasMatch() && match.captured(1) == QString::number(::getuid()) ? name : QString();
}

QString keptPipeName(const QString& file)
{
    const QString kept = readPipeName(file);
    if (!kept.isEmpty())
        return kept;
    const QString name = randomPipeName();
    // When the new name cannot be stored the result is empty, so the caller never gets a name the
    // file does not hold.
    return keepPipeName(file, name) ? name : QString();
}

bool keepPipeName(const QString& file, const QString& name)
{
    const QString folder = QFileInfo(file).absolutePath();
    if (!QDir().mkpath(folder))
        return false;
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    // QSaveFile writes to a temporary file and replaces the target on commit, so a reader finds
    // the old name or the new one, not part of either.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(name.toLatin1() + '\n');
    return out.commit() && QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
}

QString movedNotice(const SocketCheck& check)
{
    // Only the Foreign notice names the owning account; any other state gets the notice for a file
    // open to others.
    if (check.state == SocketState::Foreign) {
        return QStringLiteral(
                   "临时文件夹中的文件 %1 属于另一个帐户（%2），不是本程序的。为保护您的名单和证书，"
                   "Vorvel 没有使用它，已换用自己的 LibreOffice。请把这件事告诉管理这台电脑的人。")
            .arg(check.path, nameOfAccount(check.owner));
    }
    return QStringLiteral(
               "临时文件夹中的文件 %1 其他帐户也能写入，不安全。为保护您的名单和证书，"
               "Vorvel 没有使用它，已换用自己的 LibreOffice。")
        .arg(check.path);
}

QString takenStartNotice(const SocketCheck& check)
{
    return QStringLiteral(
               "LibreOffice 启动时要用的文件 %1 已被另一个帐户（%2）占用，LibreOffice 在那里无法启动。"
               "为保护您的名单和证书，Vorvel 没有使用它，已让 LibreOffice 换一个名称启动。"
               "请把这件事告诉管理这台电脑的人。")
        .arg(check.path, nameOfAccount(check.owner));
}

}  // namespace vorvel::office::pipe
