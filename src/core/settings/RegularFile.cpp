/*
 * Reads files by path only when they are regular files, and replaces files whole. openRegular
 * stats the name, opens it without blocking into a Descriptor the caller owns, then checks the
 * opened descriptor again. readRegularFile and checkRegularFile both go through it, so both refuse
 * the same files with the same messages. writeWholeFile writes through a save file that is
 * committed only after every byte was written.
 */
#include "RegularFile.h"

#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorvel {

namespace {

// Closes the descriptor when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    // Closes any descriptor held before taking the new one, so one Descriptor holds at most one
    // open descriptor.
    void reset(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

std::unexpected<FileReadError> problem(FileReadError::Kind kind, QString message)
{
    return std::unexpected(FileReadError{kind, std::move(message)});
}

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Opens without blocking (a pipe with no writer would wait forever) and
// looks at what was opened, not at the name, which may change meanwhile.
std::expected<qint64, FileReadError> openRegular(const QString& path, Descriptor* out)
{
    if (path.isEmpty())
        return problem(FileReadError::Kind::Missing, QStringLiteral("没有给出文件名"));
    const QByteArray name = QFile::encodeName(path);
    struct stat named {};
    if (::stat(name.constData(), &named) != 0) {
        // errno is kept at once, because building the message below could change it.
        const int error = errno;
        // ENOTDIR means some part of the path is not a folder, which counts as missing as well.
        if (error == ENOENT || error == ENOTDIR)
            return problem(FileReadError::Kind::Missing, QStringLiteral("文件不存在"));
        return problem(FileReadError::Kind::Unreadable, QStringLiteral("文件无法读取：%1").arg(systemError(error)));
    }
    // Even a non-blocking open of some devices has effects; name them first.
    if (!S_ISREG(named.st_mode))
        return problem(FileReadError::Kind::NotRegular, QStringLiteral("不是普通文件（可能是文件夹、管道或设备）"));
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return problem(FileReadError::Kind::Unreadable, QStringLiteral("文件无法读取：%1").arg(systemError(errno)));
    // Handed to the caller's Descriptor before the checks below, so a descriptor that fails fstat
    // or is not regular is still closed when the caller's Descriptor goes.
    out->reset(fd);
    struct stat opened {};
    if (::fstat(fd, &opened) != 0)
        return problem(FileReadError::Kind::Unreadable, QStringLiteral("文件无法读取：%1").arg(systemError(errno)));
    if (!S_ISREG(opened.st_mode))
        return problem(FileReadError::Kind::NotRegular, QStringLiteral("不是普通文件（可能是文件夹、管道或设备）"));
    // The size at the moment of opening, which readers use only as a first limit check and as a
    // reservation.
    return qint64(opened.st_size);
}

}  // namespace

std::expected<QByteArray, FileReadError> readRegularFile(const QString& path, qint64 maxBytes)
{
    Descriptor fd(-1);
    const std::expected<qint64, FileReadError> size = openRegular(path, &fd);
    if (!size)
        return std::unexpected(size.error());
    const auto tooLarge = [&] {
        return problem(FileReadError::Kind::TooLarge, QStringLiteral("文件超过 %1 的上限").arg(byteSizeText(maxBytes)));
    };
    // Refused before a byte is read: a 5 MB file against a 4 MB limit gives TooLarge at once.
    if (*size > maxBytes)
        return tooLarge();
    // Read to the end, not to the size: the file may grow meanwhile.
    QByteArray bytes;
    bytes.reserve(qsizetype(*size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        // A read interrupted by a signal is tried again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return problem(FileReadError::Kind::Unreadable, QStringLiteral("文件无法读取：%1").arg(systemError(errno)));
        if (got == 0)
            return bytes;
        // The limit holds for the bytes actually read. A file that grows from 10 bytes under the
        // limit to past it while being read fails at the chunk that crosses the limit.
        if (bytes.size() + got > maxBytes)
            return tooLarge();
        bytes.append(buffer, got);
    }
}

std::expected<qint64, FileReadError> checkRegularFile(const QString& path)
{
    Descriptor fd(-1);
    // Only the size or the error leaves; the descriptor is closed when fd goes out of scope.
    return openRegular(path, &fd);
}

std::expected<void, QString> writeWholeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return std::unexpected(file.errorString());
    // Unbuffered, so a short write (full disk) shows in the count here;
    // QSaveFile would otherwise commit what fitted.
    if (file.write(bytes) != bytes.size()) {
        // A short write with no device error is taken to be a full disk.
        const QString error = file.error() != QFileDevice::NoError ? file.errorString() : QStringLiteral("磁盘已满");
        // Drops the temporary file, so commit never runs and the old file stays.
        file.cancelWriting();
        return std::unexpected(error);
    }
    if (!file.commit())
        return std::unexpected(file.errorString());
    return {};
}

QString byteSizeText(qint64 bytes)
{
    constexpr qint64 kKilo = 1024;
    constexpr qint64 kMega = 1024 * 1024;
    // Only exact multiples get a unit: 4194304 gives "4 MB" and 524288 gives "512 KB", while 1536
    // is not a whole KB and stays in bytes.
    if (bytes >= kMega && bytes % kMega == 0)
        return QStringLiteral("%1 MB").arg(bytes / kMega);
    if (bytes >= kKilo && bytes % kKilo == 0)
        return QStringLiteral("%1 KB").arg(bytes / kKilo);
    return QStringLiteral("%1 字节").arg(bytes);
}

}  // namespace vorvel
