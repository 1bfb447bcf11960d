/*
 * Creates a unix socket file at a path for tests, either listening or bound and closed so only the
 * file is left, and gives it to an owner and mode; the destructor closes it and removes the file.
 */
#include "PipeSockets.h"

#include <QFile>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace vorvel::test {

TestSocket::TestSocket(const QString& path, Kind kind, uid_t owner, mode_t mode)
    : m_path(path)
{
    // An old file at the path would make bind fail, so it is removed first.
    const QByteArray name = QFile::encodeName(path);
    ::unlink(name.constData());
    // Close-on-exec: an office the test starts would otherwise hold this
    // socket too, and be taken for listening at its name.
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The zeroed address keeps a terminating zero only if the name is shorter than sun_path;
    // otherwise, or if socket failed, m_ready stays false.
    if (m_fd < 0 || size_t(name.size()) >= sizeof(address.sun_path))
        return;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    if (::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
        return;
    if (kind == Listening) {
        ::fcntl(m_fd, F_SETFL, O_NONBLOCK);
        if (::listen(m_fd, 8) != 0)
            return;
    } else {
        ::close(m_fd);
        // Closing a bound socket leaves its file behind with nothing listening.
        m_fd = -1;
    }
    m_ready = ::chown(name.constData(), owner, owner) == 0 && ::chmod(name.constData(), mode) == 0;
}

TestSocket::~TestSocket()
{
    if (m_fd >= 0)
        ::close(m_fd);
    ::unlink(QFile::encodeName(m_path).constData());
}

bool TestSocket::wasConnected()
{
    if (m_fd < 0)
        return false;
    // Each call takes at most one pending connection.
    const int client = ::accept(m_fd, nullptr, nullptr);
    if (client < 0)
        return false;
    ::close(client);
    return true;
}

}  // namespace vorvel::test
