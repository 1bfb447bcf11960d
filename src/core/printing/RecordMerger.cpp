#include "RecordMerger.h"

#include "DocumentName.h"
#include "Placeholders.h"
#include "core/platform/PreviewPresenter.h"
#include "StoredPath.h"
#include "core/options/PhotoSettings.h"
#include "core/settings/ProgramFolder.h"
#include "core/settings/SettingsFile.h"
#include "core/word/WordSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace vorvel {

namespace {

// Copies the template next to its target and renames it into place, so the
// copy is either the whole template or not there at all.
QString copyTemplate(const QString& templatePath, const QString& copyPath)
{
    const QString part = copyPath + QStringLiteral(".part");
    QFile::remove(part);
    if (!QFile::copy(templatePath, part))
        return QStringLiteral("无法写入 %1").arg(copyPath);
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(copyPath).constData()) != 0) {
        QFile::remove(part);
        return QStringLiteral("无法写入 %1（文件可能正被其他程序打开）").arg(copyPath);
    }
    return {};
}

}  // namespace

RecordMerger::RecordMerger(SettingsFile& settings, WordSession& session, TemplatePath templatePath,
                           PreviewPresenter& preview)
    : m_settings(settings)
    , m_session(session)
    , m_templatePath(std::move(templatePath))
    , m_preview(preview)
{
}

QString RecordMerger::printRecordFolder() const
{
    QString folder = storedFolderPath(PhotoSettings(m_settings).recordFolder(), m_settings.programFolder());
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

MergeResult RecordMerger::fail(const QString& copyPath, const QString& why) const
{
    return {false, copyPath, why};
}

MergeResult RecordMerger::mergeRecord(bool print, const QString& documentName, const QStringList& values,
                                      bool addPhoto)
{
    const QString folder = printRecordFolder();
    // One level only, as the folder setting names it.
    if (!QFileInfo(folder).isDir())
        QDir().mkdir(folder);
    const QString copyPath = folder + safeFileName(documentName) + QStringLiteral(".doc");

    const QString templatePath = m_templatePath();
    if (!QFileInfo(templatePath).isFile())
        return fail(copyPath, QStringLiteral("模板文件不存在：%1").arg(templatePath));
    if (!QFileInfo(folder).isDir())
        return fail(copyPath, QStringLiteral("无法创建打印记录文件夹 %1").arg(folder));
    if (const QString error = copyTemplate(templatePath, copyPath); !error.isEmpty())
        return fail(copyPath, error);

    if (!m_session.connect()) {
        MergeResult down = fail(copyPath, m_session.lastError());
        down.officeDown = true;
        return down;
    }
    const platform::DocumentRef document = m_session.openDocument(copyPath);
    if (document.isEmpty())
        return fail(copyPath, m_session.lastError());
    // From here on a failure also closes the copy, so nothing piles up.
    auto abandon = [&](const QString& why) {
        m_session.closeDocument(1);
        return fail(copyPath, why);
    };
    if (!m_session.activateDocument(document))
        return abandon(m_session.lastError());

    for (const Replacement& step : mergePlan(values)) {
        m_session.replaceText(document, step.find, step.replacement);
        if (!m_session.lastError().isEmpty())
            return abandon(m_session.lastError());
    }
    if (addPhoto)
        this->addPhoto(values);
    if (!m_session.saveActiveDocument())
        return abandon(m_session.lastError());

    if (print) {
        const bool printed = m_session.printOut();
        const QString why = m_session.lastError();
        m_session.closeDocument(1);
        if (!printed)
            return fail(copyPath, why);
        return {true, copyPath, {}};
    }

    const QString pageImage = QDir::temp().filePath(QStringLiteral("vorvel-preview-%1.png").arg(QCoreApplication::applicationPid()));
    if (!m_session.renderFirstPage(pageImage, 1240))
        QFile::remove(pageImage);
    m_preview.showPreview(copyPath, QFileInfo::exists(pageImage) ? pageImage : QString());
    return {true, copyPath, {}};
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
    m_session.addPictureShape(shape);
}

}  // namespace vorvel
