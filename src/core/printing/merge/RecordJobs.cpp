#include "RecordJobs.h"

#include "CopyFormat.h"
#include "DocumentName.h"
#include "StoredPath.h"
#include "core/options/PhotoSettings.h"
#include "core/settings/SettingsFile.h"
#include "core/word/Placeholders.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace vorvel {

namespace {

// Width of the preview picture in pixels.
constexpr int kPreviewWidth = 1240;

// Created here, exclusively and for this account only, under a name no one
// could guess: the office then writes into a file that is ours.
Result<QString> drawingFile(platform::Drawing drawing)
{
    const QString pattern = drawing == platform::Drawing::Pdf ? QStringLiteral("vorvel-print-XXXXXX.pdf")
                                                              : QStringLiteral("vorvel-preview-XXXXXX.png");
    QTemporaryFile file(QDir::temp().filePath(pattern));
    file.setAutoRemove(false);
    if (!file.open())
        return failed(QStringLiteral("无法在临时文件夹 %1 中创建文件").arg(QDir::tempPath()), file.errorString());
    return file.fileName();
}

}  // namespace

RecordJobs::RecordJobs(SettingsFile& settings)
    : m_settings(settings)
{
}

QString RecordJobs::printRecordFolder() const
{
    QString folder = storedFolderPath(PhotoSettings(m_settings).recordFolder(), m_settings.programFolder());
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

Result<platform::RecordJob> RecordJobs::forRecord(const OutputPolicy& output, const QString& templatePath,
                                                  const QString& documentName, const QStringList& values, bool addPhoto)
{
    const QString folder = printRecordFolder();
    // One level only, as the folder setting names it.
    if (!QFileInfo(folder).isDir())
        QDir().mkdir(folder);
    if (!QFileInfo(folder).isDir())
        return failed(QStringLiteral("无法创建打印记录文件夹"), folder);

    platform::RecordJob job;
    job.templatePath = templatePath;
    job.copyPath = folder + safeFileName(documentName) + copyExtension(templatePath);
    job.replacements = mergePlan(values);
    if (addPhoto)
        job.photo = photoFor(values);
    job.drawing = output.drawing;
    job.keepOpen = output.keepOpen;
    const bool picture = job.drawing == platform::Drawing::FirstPagePicture;
    job.pictureWidth = picture ? kPreviewWidth : 0;
    const Result<QString> drawing = drawingFile(job.drawing);
    // A preview without its picture still has the copy to open.
    if (!drawing && !picture)
        return failed(drawing.error());
    if (drawing)
        job.drawingPath = *drawing;
    return job;
}

Result<platform::RecordJob> RecordJobs::forSavedCopy(const QString& copyPath) const
{
    if (!QFileInfo(copyPath).isFile())
        return failed(QStringLiteral("证书文件不存在"), copyPath);
    const Result<QString> drawing = drawingFile(platform::Drawing::Pdf);
    if (!drawing)
        return failed(drawing.error());
    platform::RecordJob job;
    job.copyPath = copyPath;
    job.drawingPath = *drawing;
    return job;
}

std::optional<platform::PictureShape> RecordJobs::photoFor(const QStringList& values) const
{
    const PhotoSettings settings(m_settings);
    const int column = settings.namingColumn();
    // A naming column outside the record, or a name that is a path, has no photo.
    if (column < 1 || column > values.size())
        return std::nullopt;
    const QString name = values.at(column - 1);
    if (!isPlainFileName(name))
        return std::nullopt;
    const QString photoFolder = storedFolderPath(settings.photoFolder(), m_settings.programFolder());
    const QString photo = photoFolder + u'/' + name + QStringLiteral(".jpg");
    if (!QFileInfo(photo).isFile())
        return std::nullopt;
    const PhotoSettings::Frame frame = settings.frame();
    platform::PictureShape shape;
    shape.typeCode = frame.shapeCode;
    shape.left = frame.left;
    shape.top = frame.top;
    shape.width = frame.width;
    shape.height = frame.height;
    shape.picturePath = photo;
    return shape;
}

}  // namespace vorvel
