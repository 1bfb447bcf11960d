#include "RecordMerger.h"

#include "CopyFormat.h"
#include "CopyIntoPlace.h"
#include "DocumentName.h"
#include "Placeholders.h"
#include "StoredPath.h"
#include "core/options/PhotoSettings.h"
#include "core/settings/SettingsFile.h"
#include "core/word/WordSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace vorvel {

namespace {

// Width of the preview picture in pixels.
constexpr int kPreviewWidth = 1240;
const QString kPdfPattern = QStringLiteral("vorvel-print-XXXXXX.pdf");

// The copy is either the whole template or not there at all.
Result<> copyTemplate(const QString& templatePath, const QString& copyPath)
{
    const std::expected<void, PlacementError> placed = copyIntoPlace(templatePath, copyPath);
    if (placed)
        return {};
    if (placed.error().step == PlacementError::Step::Copy)
        return failed(QStringLiteral("无法写入模板副本 %1：%2").arg(copyPath, placed.error().detail));
    return failed(QStringLiteral("无法写入模板副本（文件可能正被其他程序打开）"), copyPath);
}

}  // namespace

RecordMerger::RecordMerger(SettingsFile& settings, WordSession& session, TemplatePath templatePath)
    : m_settings(settings)
    , m_session(session)
    , m_templatePath(std::move(templatePath))
{
}

QString RecordMerger::printRecordFolder() const
{
    QString folder = storedFolderPath(PhotoSettings(m_settings).recordFolder(), m_settings.programFolder());
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

Result<QString> RecordMerger::temporaryFile(const QString& pattern)
{
    // Created here, exclusively and for this account only, under a name no
    // one could guess: the office then writes into a file that is ours.
    QTemporaryFile file(QDir::temp().filePath(pattern));
    file.setAutoRemove(false);
    if (!file.open())
        return failed(QStringLiteral("无法在临时文件夹 %1 中创建文件").arg(QDir::tempPath()), file.errorString());
    return file.fileName();
}

void RecordMerger::closePreview()
{
    if (m_preview.isEmpty())
        return;
    // A copy the office lost with a restart is closed all the same.
    (void)m_session.closeDocument(m_preview);
    m_preview = {};
}

TemplateCheck RecordMerger::checkTemplate(int valueColumns)
{
    return vorvel::checkTemplate(m_session, m_templatePath(), valueColumns);
}

QString RecordMerger::takeNotice()
{
    return m_session.takeNotice();
}

Result<MergedCopy> RecordMerger::mergeRecord(MergeMode mode, const QString& documentName,
                                             const QStringList& values, bool addPhoto)
{
    const QString folder = printRecordFolder();
    // One level only, as the folder setting names it.
    if (!QFileInfo(folder).isDir())
        QDir().mkdir(folder);
    const QString templatePath = m_templatePath();
    const QString copyPath = folder + safeFileName(documentName) + copyExtension(templatePath);

    if (!QFileInfo(templatePath).isFile())
        return failed(QStringLiteral("模板文件不存在"), templatePath);
    if (!QFileInfo(folder).isDir())
        return failed(QStringLiteral("无法创建打印记录文件夹"), folder);
    if (Result<> copied = copyTemplate(templatePath, copyPath); !copied)
        return failed(copied.error());

    if (Result<> connected = m_session.connect(); !connected)
        return failed(connected.error());
    const Result<platform::DocumentRef> document = m_session.openDocument(copyPath);
    if (!document)
        return failed(document.error());
    Result<MergedCopy> merged = fill(mode, copyPath, *document, values, addPhoto);
    // A copy kept open for the preview stays; any other is closed, so
    // nothing piles up in the office.
    if (merged && mode == MergeMode::Preview)
        m_preview = *document;
    else
        (void)m_session.closeDocument(*document);
    return merged;
}

Result<MergedCopy> RecordMerger::fill(MergeMode mode, const QString& copyPath, platform::DocumentRef document,
                                      const QStringList& values, bool addPhoto)
{
    if (Result<> active = m_session.activateDocument(document); !active)
        return failed(active.error());
    for (const Replacement& step : mergePlan(values)) {
        if (Result<bool> replaced = m_session.replaceText(document, step.find, step.replacement); !replaced)
            return failed(replaced.error());
    }
    if (addPhoto)
        this->addPhoto(values);
    if (Result<> saved = m_session.saveActiveDocument(); !saved)
        return failed(saved.error());

    MergedCopy copy{copyPath, {}, {}};
    if (mode != MergeMode::Preview) {
        const Result<QString> pdf = temporaryFile(kPdfPattern);
        if (!pdf)
            return failed(pdf.error());
        copy.pdfPath = *pdf;
        if (Result<> drawn = m_session.exportPdf(copy.pdfPath); !drawn) {
            QFile::remove(copy.pdfPath);
            return failed(drawn.error());
        }
        return copy;
    }
    // The window has read the last preview's picture by now.
    if (!m_pageImage.isEmpty())
        QFile::remove(std::exchange(m_pageImage, {}));
    // A preview without its picture still has the copy to open.
    const Result<QString> pageImage = temporaryFile(QStringLiteral("vorvel-preview-XXXXXX.png"));
    if (pageImage && m_session.renderFirstPage(*pageImage, kPreviewWidth))
        copy.pageImage = m_pageImage = *pageImage;
    else if (pageImage)
        QFile::remove(*pageImage);
    return copy;
}

Result<MergedCopy> RecordMerger::drawSavedCopy(const QString& copyPath)
{
    // The preview may hold this very file open.
    closePreview();
    if (!QFileInfo(copyPath).isFile())
        return failed(QStringLiteral("证书文件不存在"), copyPath);
    if (Result<> connected = m_session.connect(); !connected)
        return failed(connected.error());
    const Result<platform::DocumentRef> document = m_session.openDocument(copyPath);
    if (!document)
        return failed(document.error());
    const Result<QString> pdf = temporaryFile(kPdfPattern);
    if (!pdf) {
        (void)m_session.closeDocument(*document);
        return failed(pdf.error());
    }
    MergedCopy copy{copyPath, *pdf, {}};
    Result<> drawn = m_session.activateDocument(*document);
    if (drawn)
        drawn = m_session.exportPdf(copy.pdfPath);
    (void)m_session.closeDocument(*document);
    if (!drawn) {
        QFile::remove(copy.pdfPath);
        return failed(drawn.error());
    }
    return copy;
}

void RecordMerger::addPhoto(const QStringList& values)
{
    const PhotoSettings settings(m_settings);
    const QString photoFolder = storedFolderPath(settings.photoFolder(), m_settings.programFolder());
    const int column = settings.namingColumn();
    // A naming column outside the record, or a name that is a path, has no photo.
    if (column < 1 || column > values.size())
        return;
    const QString name = values.at(column - 1);
    if (!isPlainFileName(name))
        return;
    const QString photo = photoFolder + u'/' + name + QStringLiteral(".jpg");
    if (!QFileInfo(photo).isFile())
        return;
    const PhotoSettings::Frame frame = settings.frame();
    platform::PictureShape shape;
    shape.typeCode = frame.shapeCode;
    shape.left = frame.left;
    shape.top = frame.top;
    shape.width = frame.width;
    shape.height = frame.height;
    shape.picturePath = photo;
    // A photo that cannot be loaded leaves the certificate without it.
    (void)m_session.addPictureShape(shape);
}

}  // namespace vorvel
