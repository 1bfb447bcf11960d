/*
 * Reads a template's text through the office and reports its placeholder problems for a given
 * number of roster columns. problems() asks templateText() for the text, and templateText()
 * returns the cached read while the file's path, size and modification time are unchanged.
 * Otherwise it shows a busy progress and runs readText() on the office thread. readText() has the
 * office open a temporary copy of the template, read its text and close it, then deletes the copy.
 */
#include "TemplateCheck.h"

#include "PlaceholderCheck.h"
#include "core/platform/Progress.h"
#include "core/word/WordSession.h"
#include "core/worker/OfficeThread.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vorvel {

TemplateCheck::TemplateCheck(OfficeThread& office, WordSession& session, platform::Progress& progress)
    : m_office(office)
    , m_session(session)
    , m_progress(progress)
{
}

QString TemplateCheck::problems(const QString& templatePath, int recordColumns)
{
    const std::optional<QString> text = templateText(templatePath);
    // A template that is missing or cannot be read gives the empty text, the same answer as a
    // template without problems.
    return text ? placeholderProblems(*text, recordColumns) : QString();
}

std::optional<QString> TemplateCheck::templateText(const QString& templatePath)
{
    const QFileInfo file(templatePath);
    if (templatePath.isEmpty() || !file.isFile())
        return std::nullopt;
    if (m_read && m_read->path == templatePath && m_read->size == file.size() && m_read->modified == file.lastModified())
        return m_read->text;
    m_progress.startBusy(QStringLiteral("正在读取模板 %1").arg(templatePath));
    const std::optional<QString> text = m_office.run([&] { return readText(templatePath); });
    m_progress.finish();
    // A failed read is not cached, so the next call tries the office again.
    if (!text)
        return std::nullopt;
    m_read = Read{templatePath, file.size(), file.lastModified(), *text};
    return text;
}

std::optional<QString> TemplateCheck::readText(const QString& templatePath)
{
    const QString copy = QDir::temp().filePath(QStringLiteral("vorvel-template-%1.%2")
                                                   .arg(QCoreApplication::applicationPid())
                                                   .arg(QFileInfo(templatePath).suffix()));
    // The copy's name depends only on the process id and the suffix, so a file left by an earlier
    // read is removed first; QFile::copy does not overwrite an existing file.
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
    // Removed whether or not the office could read it.
    QFile::remove(copy);
    return text;
}

}  // namespace vorvel
