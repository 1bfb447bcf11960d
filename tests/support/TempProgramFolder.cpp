/*
 * Gives each test a throwaway folder in the system's temporary location, and reads and writes
 * files by paths relative to it. Failures to set up throw, so a test never goes on without its
 * folder; a file that cannot be opened reads back as empty bytes.
 */
#include "TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace vorvel::test {

TempProgramFolder::TempProgramFolder()
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
}

QString TempProgramFolder::file(const QString& relative) const { return m_dir.filePath(relative); }

void TempProgramFolder::writeBytes(const QString& relative, const QByteArray& bytes) const
{
    const QString target = file(relative);
    // Makes any missing parent folders first, so a relative name with subfolders is written in one
    // call.
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write test file");
}

QByteArray TempProgramFolder::readBytes(const QString& relative) const
{
    QFile in(file(relative));
    if (!in.open(QIODevice::ReadOnly))
        return {};
    return in.readAll();
}

}  // namespace vorvel::test
