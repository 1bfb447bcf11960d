/*
 * Reads a template once on the office thread and caches its text and font names against the file's
 * path and stamp, so problems(), fontLine() and textOf() share one read until the file changes.
 * review() is the single way into the office: it returns the cache when known() matches, else
 * shows busy progress, reads, and stores the result. knownText() never reads; it only consults the
 * cache.
 */
#include "TemplateReview.h"

#include "PlaceholderCheck.h"
#include "core/platform/FontResolver.h"
#include "core/platform/Progress.h"
#include "core/word/TemplateFonts.h"
#include "core/word/WordSession.h"
#include "core/worker/OfficeThread.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vorvel {

TemplateReview::TemplateReview(OfficeThread& office, WordSession& session, platform::Progress& progress,
                               platform::FontResolver* fonts)
    : m_office(office)
    , m_session(session)
    , m_progress(progress)
    , m_fonts(fonts)
{
}

QString TemplateReview::problems(const QString& templatePath, int recordColumns)
{
    const Read* read = review(templatePath);
    return read ? placeholderProblems(read->text, recordColumns) : QString();
}

QString TemplateReview::fontLine(const QString& templatePath)
{
    if (!m_fonts)
        return {};
    const Read* read = review(templatePath);
    return read ? fontSubstitutionLine(read->fonts, *m_fonts) : QString();
}

std::optional<QString> TemplateReview::textOf(const QString& templatePath)
{
    const Read* read = review(templatePath);
    return read ? std::optional(read->text) : std::nullopt;
}

std::optional<QString> TemplateReview::knownText(const QString& templatePath) const
{
    const Read* read = known(templatePath);
    return read ? std::optional(read->text) : std::nullopt;
}

const TemplateReview::Read* TemplateReview::known(const QString& templatePath) const
{
    // The cache serves only the same path whose stamp still matches; any change to the file forces
    // a fresh read.
    if (m_read && m_read->path == templatePath && m_read->stamp == platform::FileStamp::of(templatePath))
        return &*m_read;
    return nullptr;
}

const TemplateReview::Read* TemplateReview::review(const QString& templatePath)
{
    const QFileInfo file(templatePath);
    if (templatePath.isEmpty() || !file.isFile())
        return nullptr;
    if (const Read* read = known(templatePath))
        return read;
    m_progress.startBusy(QStringLiteral("正在读取模板 %1").arg(templatePath));
    std::optional<Read> read = m_office.run([&] { return this->read(templatePath); });
    m_progress.finish();
    // A failed read leaves the previous cache in place and is tried again on the next call.
    if (!read)
        return nullptr;
    read->path = templatePath;
    read->stamp = platform::FileStamp::of(templatePath);
    m_read = std::move(read);
    return &*m_read;
}

std::optional<TemplateReview::Read> TemplateReview::read(const QString& templatePath)
{
    // The copy's name carries the process id, so two running instances do not share one temporary
    // file; the template's suffix is kept.
    const QString copy = QDir::temp().filePath(
        QStringLiteral("vorvel-template-%1.%2").arg(QCoreApplication::applicationPid()).arg(QFileInfo(templatePath).suffix()));
    // A leftover from an earlier read is removed first, since QFile::copy does not overwrite an
    // existing file.
    QFile::remove(copy);
    if (!QFile::copy(templatePath, copy))
        return std::nullopt;
    std::optional<Read> read;
    if (m_session.connect()) {
        if (const Result<platform::DocumentRef> document = m_session.openDocument(copy)) {
            if (Result<QString> text = m_session.readText(*document)) {
                read.emplace();
                read->text = *text;
                read->fonts = m_session.documentFontNames(*document);
            }
            (void)m_session.closeDocument(*document);
        }
    }
    QFile::remove(copy);
    return read;
}

}  // namespace vorvel
