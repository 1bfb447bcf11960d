#include "PdfExport.h"

#include "core/platform/PdfJoiner.h"
#include "core/printing/merge/CopyIntoPlace.h"
#include "core/printing/merge/DocumentName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <sys/stat.h>

namespace vorvel {

namespace {

QString withPdf(const QString& baseName) { return baseName + QStringLiteral(".pdf"); }

// Exports go to USB sticks and shares as often as not, and those ignore
// case: names that differ only in case are one file there.
bool samePath(const QString& a, const QString& b)
{
    return QFileInfo(a).absoluteFilePath().compare(QFileInfo(b).absoluteFilePath(), Qt::CaseInsensitive) == 0;
}

// The file a name leads to, as one name: links followed, even to a file
// that is not there yet, and the folder in its canonical spelling.
QString resolvedName(QString path)
{
    for (int hops = 0; hops < 16 && QFileInfo(path).isSymLink(); ++hops)
        path = QFileInfo(path).symLinkTarget();
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? info.absolutePath() : folder) + u'/' + info.fileName();
}

// Whether two names are one file: by device and inode where both exist,
// else by the names they resolve to.
bool sameFile(const QString& a, const QString& b)
{
    struct stat first {};
    struct stat second {};
    if (::stat(QFile::encodeName(a).constData(), &first) == 0 && ::stat(QFile::encodeName(b).constData(), &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    return samePath(resolvedName(a), resolvedName(b));
}

// Puts the drawn PDF in its place: a rename within one file system, else a
// copy renamed into place.
Result<> fileAway(const QString& drawn, const QString& target)
{
    // A PDF the user made there keeps the mode the user gave it.
    struct stat old {};
    if (::lstat(QFile::encodeName(target).constData(), &old) == 0 && S_ISREG(old.st_mode))
        ::chmod(QFile::encodeName(drawn).constData(), old.st_mode & 07777);
    if (std::rename(QFile::encodeName(drawn).constData(), QFile::encodeName(target).constData()) == 0)
        return {};
    const std::expected<void, PlacementError> placed = copyIntoPlace(drawn, target);
    QFile::remove(drawn);
    if (placed)
        return {};
    const QString detail = placed.error().detail;
    return failed(QStringLiteral("无法写入PDF文件"), detail.isEmpty() ? target : QStringLiteral("%1：%2").arg(target, detail));
}

}  // namespace

QString exportedPdfName(const QString& documentName) { return withPdf(safeFileName(documentName)); }

QString mergedPdfPath(const QString& folder, const QString& templatePath, const QList<RunRecord>& records)
{
    QStringList taken;
    for (const RunRecord& record : records)
        taken.append(exportedPdfName(record.name));
    const QString base = safeFileName(QFileInfo(templatePath).completeBaseName()) + QStringLiteral("-合并");
    QString name = withPdf(base);
    for (int n = 2; taken.contains(name, Qt::CaseInsensitive); ++n)
        name = withPdf(QStringLiteral("%1%2").arg(base).arg(n));
    return QDir(folder).filePath(name);
}

PdfExport::PdfExport(PdfExportTarget target, platform::PdfJoiner* joiner)
    : m_target(std::move(target))
    , m_joiner(joiner)
{
}

Result<> PdfExport::prepare(const QList<RunRecord>& records)
{
    if (!QDir().mkpath(m_target.folder) || !QFileInfo(m_target.folder).isDir())
        return failed(QStringLiteral("无法创建PDF文件夹 %1").arg(m_target.folder));
    if (m_target.mergedPath.isEmpty())
        return {};
    if (!m_joiner)
        return failed(QStringLiteral("无法合并PDF：没有可用的PDF工具"));
    for (const QString& input : m_target.inputs) {
        if (sameFile(m_target.mergedPath, input))
            return failed(QStringLiteral("合并的PDF %1 就是本次要读取的文件 %2，请另选文件名").arg(m_target.mergedPath, input));
    }
    for (const RunRecord& record : records) {
        if (sameFile(m_target.mergedPath, QDir(m_target.folder).filePath(exportedPdfName(record.name))))
            return failed(
                QStringLiteral("合并的PDF %1 与第%2条记录的PDF同名，请另选文件名").arg(m_target.mergedPath).arg(record.row));
    }
    return {};
}

Result<> PdfExport::deliver(const RunRecord& record, const platform::Produced& copy)
{
    const QString target = QDir(m_target.folder).filePath(exportedPdfName(record.name));
    if (Result<> filed = fileAway(copy.drawingPath, target); !filed)
        return filed;
    m_files.append(target);
    return {};
}

Result<> PdfExport::finish()
{
    if (!joins())
        return {};
    if (const Result<> joined = m_joiner->join(m_files, m_target.mergedPath); !joined) {
        // A full disk is the operator's to mend, so the message says so.
        const QString why = joined.error().reason;
        const QString reason = QStringLiteral("无法生成合并的PDF %1").arg(m_target.mergedPath);
        return failed(why.startsWith(QStringLiteral("磁盘已满")) ? QStringLiteral("%1：%2").arg(reason, why) : reason, why);
    }
    m_merged = true;
    return {};
}

QString PdfExport::whereText() const
{
    QString text = QStringLiteral("保存在 %1").arg(QDir::toNativeSeparators(m_target.folder));
    if (m_merged)
        text += QStringLiteral("，合并为 %1").arg(QDir::toNativeSeparators(m_target.mergedPath));
    return text;
}

}  // namespace vorvel
