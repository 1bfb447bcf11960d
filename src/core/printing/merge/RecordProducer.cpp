#include "RecordProducer.h"

#include "CopyIntoPlace.h"
#include "core/platform/FileStamp.h"
#include "core/platform/PdfSplitter.h"
#include "core/word/WordSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace vorvel {

namespace {

// The copy is either the whole template or not there at all.
Result<> copyTemplate(const QString& templatePath, const QString& copyPath)
{
    if (!QFileInfo(templatePath).isFile())
        return failed(QStringLiteral("模板文件不存在"), templatePath);
    // The office fills and saves over the copy at once, and its save does not
    // wait for the disk either: only the whole template may be found there.
    const std::expected<void, PlacementError> placed =
        copyIntoPlace(templatePath, copyPath, platform::ReplacementFile::Durability::Written);
    if (placed)
        return {};
    if (placed.error().step == PlacementError::Step::Copy)
        return failed(QStringLiteral("无法写入模板副本 %1：%2").arg(copyPath, placed.error().detail));
    return failed(QStringLiteral("无法写入模板副本（文件可能正被其他程序打开）"), copyPath);
}

QStringList findTexts(const platform::RecordJob& job)
{
    QStringList finds;
    for (const platform::Replacement& step : job.replacements)
        finds.append(step.find);
    return finds;
}

}  // namespace

RecordProducer::RecordProducer(WordSession& session, platform::PdfSplitter* splitter)
    : m_session(session)
    , m_splitter(splitter)
{
}

Failure RecordProducer::notFinished()
{
    return {QStringLiteral("已按要求停止"), QStringLiteral("这条记录还没有完成"), Failure::Kind::Stopped};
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
        const Result<platform::DocumentRef> document = openFreshCopy(job);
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

Result<> RecordProducer::fillAndSave(const platform::RecordJob& job, platform::DocumentRef document)
{
    if (Result<> active = m_session.activateDocument(document); !active)
        return active;
    for (const platform::Replacement& step : job.replacements) {
        if (Result<bool> replaced = m_session.replaceText(document, step.find, step.replacement); !replaced)
            return failed(replaced.error());
    }
    // A photo that cannot be loaded leaves the certificate without it.
    if (job.photo)
        (void)m_session.addPictureShape(*job.photo);
    return m_session.saveActiveDocument();
}

Result<platform::Produced> RecordProducer::fill(const platform::RecordJob& job, platform::DocumentRef document)
{
    if (Result<> filled = fillAndSave(job, document); !filled)
        return failed(filled.error());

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

QList<Result<platform::Produced>> RecordProducer::produceAll(const QList<platform::RecordJob>& jobs, const CarryOn& carryOn,
                                                             qsizetype drawnAs)
{
    QList<Result<platform::Produced>> results(jobs.size(), failed(notFinished()));
    // Fresh copies of one template, drawn together when there are several
    // and the template allows it; any other job as ever, alone.
    QList<qsizetype> batch;
    for (qsizetype i = 0; i < jobs.size(); ++i) {
        if (drawnTogether(jobs.at(i)) && (batch.isEmpty() || (jobs.at(i).templatePath == jobs.at(batch.front()).templatePath &&
                                                              findTexts(jobs.at(i)) == findTexts(jobs.at(batch.front())))))
            batch.append(i);
    }
    if (batch.size() < 2 || !carryOn() || !templateAllowsBatch(jobs.at(batch.front())))
        batch.clear();
    QList<qsizetype> members;
    QList<int> pages;
    for (qsizetype i = 0; i < jobs.size() && carryOn(); ++i) {
        const platform::RecordJob& job = jobs.at(i);
        if (!batch.contains(i)) {
            results[i] = produce(job);
            continue;
        }
        closeKept();
        const Result<int> filled = fillForBatch(job);
        if (!filled) {
            results[i] = failed(filled.error());
            continue;
        }
        members.append(i);
        pages.append(*filled);
    }
    if (!members.isEmpty())
        drawBatch(jobs, members, pages, results, carryOn, drawnAs);
    // A job that did not go through leaves no drawing behind.
    for (qsizetype i = 0; i < jobs.size(); ++i) {
        if (!results.at(i) && !jobs.at(i).drawingPath.isEmpty())
            QFile::remove(jobs.at(i).drawingPath);
    }
    return results;
}

bool RecordProducer::drawnTogether(const platform::RecordJob& job) const
{
    // A photo is anchored to the page, which a shared document cannot keep
    // apart from the next copy's.
    if (!m_splitter || job.templatePath.isEmpty() || job.drawing != platform::Drawing::Pdf || job.keepOpen || job.photo)
        return false;
    // The shared document fills each copy's own places only: a value that
    // holds a find text, which a later step would replace again in a copy
    // alone, or find texts within each other, are for the copy alone.
    for (const platform::Replacement& step : job.replacements) {
        if (step.find.isEmpty())
            return false;
        for (const platform::Replacement& other : job.replacements) {
            if (step.replacement.contains(other.find) || (&step != &other && step.find.contains(other.find)))
                return false;
        }
    }
    return true;
}

Result<platform::DocumentRef> RecordProducer::openFreshCopy(const platform::RecordJob& job)
{
    if (Result<> copied = copyTemplate(job.templatePath, job.copyPath); !copied)
        return failed(copied.error());
    if (Result<> connected = m_session.connect(); !connected)
        return failed(connected.error());
    return m_session.openDocument(job.copyPath);
}

Result<int> RecordProducer::fillForBatch(const platform::RecordJob& job)
{
    const Result<platform::DocumentRef> document = openFreshCopy(job);
    if (!document)
        return failed(document.error());
    Result<int> pages = [&]() -> Result<int> {
        if (Result<> filled = fillAndSave(job, *document); !filled)
            return failed(filled.error());
        return m_session.pageCount();
    }();
    (void)m_session.closeDocument(*document);
    return pages;
}

bool RecordProducer::templateAllowsBatch(const platform::RecordJob& job)
{
    const QStringList finds = findTexts(job);
    // Asked once per template as it is now, not once per batch.
    const QString asking =
        QStringList{job.templatePath, QString::number(platform::FileStamp::of(job.templatePath).modifiedNs), finds.join(u'\n')}
            .join(u'\n');
    if (asking != m_askedAbout) {
        if (!m_session.connect())
            return false;
        const Result<QString> obstacle = m_session.batchObstacle(job.templatePath, finds);
        // A template that cannot be looked at is drawn copy by copy.
        m_batchAllowed = obstacle && obstacle->isEmpty();
        m_askedAbout = obstacle ? asking : QString();
    }
    return m_batchAllowed;
}

void RecordProducer::drawBatch(const QList<platform::RecordJob>& jobs, const QList<qsizetype>& members, QList<int> pages,
                               QList<Result<platform::Produced>>& results, const CarryOn& carryOn, qsizetype drawnAs)
{
    const platform::RecordJob& first = jobs.at(members.front());
    if (members.size() > 1 && carryOn()) {
        QList<QList<platform::Replacement>> copies;
        QStringList drawings;
        for (const qsizetype i : members) {
            copies.append(jobs.at(i).replacements);
            drawings.append(jobs.at(i).drawingPath);
        }
        // The same values lay out as the same pages, which go nowhere.
        while (copies.size() < drawnAs) {
            copies.append(copies.back());
            pages.append(pages.back());
            drawings.append(QString());
        }
        // Beside the jobs' own drawings, in their private folder.
        QTemporaryFile batch(QFileInfo(first.drawingPath).dir().filePath(QStringLiteral("batch-XXXXXX.pdf")));
        bool together = batch.open();
        batch.close();
        together = together && m_session.drawTogether(first.templatePath, copies, batch.fileName()) &&
                   m_splitter->split(batch.fileName(), pages, drawings);
        if (together) {
            for (const qsizetype i : members)
                results[i] = platform::Produced{jobs.at(i).copyPath, jobs.at(i).drawingPath};
            return;
        }
    }
    // Each saved copy drawn alone, as it is.
    for (const qsizetype i : members) {
        if (!carryOn())
            break;
        results[i] = draw(jobs.at(i));
    }
}

}  // namespace vorvel
