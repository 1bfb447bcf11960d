#include "RecordProducer.h"

#include "CopyIntoPlace.h"
#include "core/word/WordSession.h"

#include <QFile>
#include <QFileInfo>

namespace vorvel {

namespace {

// The copy is either the whole template or not there at all.
Result<> copyTemplate(const QString& templatePath, const QString& copyPath)
{
    if (!QFileInfo(templatePath).isFile())
        return failed(QStringLiteral("模板文件不存在"), templatePath);
    const std::expected<void, PlacementError> placed = copyIntoPlace(templatePath, copyPath);
    if (placed)
        return {};
    if (placed.error().step == PlacementError::Step::Copy)
        return failed(QStringLiteral("无法写入模板副本 %1：%2").arg(copyPath, placed.error().detail));
    return failed(QStringLiteral("无法写入模板副本（文件可能正被其他程序打开）"), copyPath);
}

}  // namespace

RecordProducer::RecordProducer(WordSession& session)
    : m_session(session)
{
}

void RecordProducer::closeKept()
{
    if (m_kept.isEmpty())
        return;
    // A copy the office lost with a restart is closed all the same.
    (void)m_session.closeDocument(m_kept);
    m_kept = {};
}

Result<platform::Produced> RecordProducer::produce(const platform::RecordJob& job)
{
    // The copy kept open before may be the very file this job writes.
    closeKept();
    Result<platform::Produced> produced = job.templatePath.isEmpty() ? draw(job) : [&]() -> Result<platform::Produced> {
        if (Result<> copied = copyTemplate(job.templatePath, job.copyPath); !copied)
            return failed(copied.error());
        if (Result<> connected = m_session.connect(); !connected)
            return failed(connected.error());
        const Result<platform::DocumentRef> document = m_session.openDocument(job.copyPath);
        if (!document)
            return failed(document.error());
        Result<platform::Produced> filled = fill(job, *document);
        // A copy kept open for a preview stays; any other is closed, so
        // nothing piles up in the office.
        if (filled && job.keepOpen)
            m_kept = *document;
        else
            (void)m_session.closeDocument(*document);
        return filled;
    }();
    if (!produced && !job.drawingPath.isEmpty())
        QFile::remove(job.drawingPath);
    return produced;
}

Result<platform::Produced> RecordProducer::fill(const platform::RecordJob& job, platform::DocumentRef document)
{
    if (Result<> active = m_session.activateDocument(document); !active)
        return failed(active.error());
    for (const platform::Replacement& step : job.replacements) {
        if (Result<bool> replaced = m_session.replaceText(document, step.find, step.replacement); !replaced)
            return failed(replaced.error());
    }
    // A photo that cannot be loaded leaves the certificate without it.
    if (job.photo)
        (void)m_session.addPictureShape(*job.photo);
    if (Result<> saved = m_session.saveActiveDocument(); !saved)
        return failed(saved.error());

    platform::Produced produced{job.copyPath, job.drawingPath};
    if (job.drawing == platform::Drawing::Pdf) {
        if (Result<> drawn = m_session.exportPdf(job.drawingPath); !drawn)
            return failed(drawn.error());
        return produced;
    }
    // A preview without its picture still has the copy to open.
    if (job.drawingPath.isEmpty() || !m_session.renderFirstPage(job.drawingPath, job.pictureWidth)) {
        if (!job.drawingPath.isEmpty())
            QFile::remove(job.drawingPath);
        produced.drawingPath.clear();
    }
    return produced;
}

Result<platform::Produced> RecordProducer::draw(const platform::RecordJob& job)
{
    if (!QFileInfo(job.copyPath).isFile())
        return failed(QStringLiteral("证书文件不存在"), job.copyPath);
    if (Result<> connected = m_session.connect(); !connected)
        return failed(connected.error());
    const Result<platform::DocumentRef> document = m_session.openDocument(job.copyPath);
    if (!document)
        return failed(document.error());
    Result<> drawn = m_session.activateDocument(*document);
    if (drawn)
        drawn = job.drawing == platform::Drawing::Pdf ? m_session.exportPdf(job.drawingPath)
                                                      : m_session.renderFirstPage(job.drawingPath, job.pictureWidth);
    (void)m_session.closeDocument(*document);
    if (!drawn)
        return failed(drawn.error());
    return platform::Produced{job.copyPath, job.drawingPath};
}

}  // namespace vorvel
