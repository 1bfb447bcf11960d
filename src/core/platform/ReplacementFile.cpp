/*
 * Writes a file under a hidden fresh name in target's folder, then on commit sets its mode,
 * flushes it and renames it over target, so readers see either the old file or the whole new one.
 * open() comes first, writing goes through file() after it, and commit() comes last; errorString()
 * holds the operator's text for whichever step failed.
 */
#include "ReplacementFile.h"

#include "DiskErrors.h"

#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace vorvel::platform {

ReplacementFile::ReplacementFile(QString target)
    : m_target(std::move(target))
    , m_part(QFileInfo(m_target).absolutePath() + u'/' + u'.' + QFileInfo(m_target).fileName() + QStringLiteral(".XXXXXX.part"))
{
}

bool ReplacementFile::open()
{
    if (m_part.open())
        return true;
    m_error = diskErrorText(m_part.error() == QFileDevice::OpenError ? errno : 0, QFileInfo(m_target).absolutePath(),
                            m_part.errorString());
    return false;
}

bool ReplacementFile::commit(Durability durability)
{
    const QByteArray part = QFile::encodeName(m_part.fileName());
    // A file the user made keeps the mode the user gave it.
    struct stat old {};
    // lstat rather than stat, so a link at target lends no mode.
    if (::lstat(QFile::encodeName(m_target).constData(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(m_part.handle(), old.st_mode & 07777);
    errno = 0;
    if (!m_part.flush() || (durability == Durability::OnDisk && ::fsync(m_part.handle()) != 0)) {
        m_error = diskErrorText(errno, m_target, m_part.errorString());
        return false;
    }
    if (std::rename(part.constData(), QFile::encodeName(m_target).constData()) != 0) {
        m_error = diskErrorText(errno, m_target, m_part.errorString());
        return false;
    }
    m_part.setAutoRemove(false);
    m_part.close();
    return true;
}

}  // namespace vorvel::platform
