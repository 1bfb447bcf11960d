/*
 * Tells whether a template's placeholders fit the roster by reading the template's text through
 * the word session on the office thread and passing it to placeholderProblems(). The text is
 * cached along with the file's path, size and modification time, so a later call goes back to the
 * office only after the file has changed. Any failure along the way yields no text, which
 * problems() reports as no problems.
 */
#include "PlaceholderReview.h"

#include "PlaceholderCheck.h"
#include "core/platform/Progress.h"
#include "core/word/WordSession.h"
#include "core/worker/OfficeThread.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vorvel {

PlaceholderReview::PlaceholderReview(OfficeThread& office, WordSession& session, platform::Progress& progress)
    : m_office(office)
    , m_session(session)
    , m_progress(progress)
{
}

QString PlaceholderReview::problems(const QString& templatePath, int recordColumns)
{
    const std::optional<QString> text = templateText(templatePath);
    return text ? placeholderProblems(*text, recordColumns) : QString();
}

std::optional<QString> PlaceholderReview::knownText(const QString& templatePath) const
{
    const QFileInfo file(templatePath);
    if (m_read && m_read->path == templatePath && m_read->size == file.size() && m_read->modified == file.lastModified())
        return m_read->text;
    return std::nullopt;
}

std::optional<QString> PlaceholderReview::templateText(const QString& templatePath)
{
    const QFileInfo file(templatePath);
    // A missing path, or one that is not a file, is never sent to the office.
    if (templatePath.isEmpty() || !file.isFile())
        return std::nullopt;
    if (const std::optional<QString> known = knownText(templatePath))
        return known;
    m_progress.startBusy(QStringLiteral("正在读取模板 %1").arg(templatePath));
    const std::optional<QString> text = m_office.run([&] { return readText(templatePath); });
    m_progress.finish();
    if (!text)
        return std::nullopt;
    // Only a successful read is cached; a failed one is tried again on the next call.
    m_read = Read{templatePath, file.size(), file.lastModified(), *text};
    return text;
}

std::optional<QString> PlaceholderReview::readText(const QString& templatePath)
{
    // The process id keeps the copies of separate instances apart, and the template's own
    // extension is kept on the copy.
    const QString copy = QDir::temp().filePath(QStringLiteral("vorvel-template-%1.%2")
                                                   .arg(QCoreApplication::applicationPid())
                                                   .arg(QFileInfo(templatePath).suffix()));
    QFile::remove(copy);
    if (!QFile::copy(templatePath, copy))
        return std::nullopt;
    std::optional<QString> text;
    if (m_session.connect()) {
        if (const Result<platform::DocumentRef> document = m_session.openDocument(copy)) {
            if (Result<QString> read = m_session.readText(*document))
                text = *read;
            (void)m_session.closeDocument(*document);
        }
    }
    QFile::remove(copy);
    return text;
}

}  // namespace vorvel
