/*
 * Turns a failed write, given as an errno or the file system's own words, into a message for the
 * operator, and recognises a full disk in the office's error text.
 */
#include "DiskErrors.h"

#include <cerrno>
#include <cstring>

namespace vorvel::platform {

QString diskErrorText(int error, const QString& where, const QString& fallback)
{
    // Qt and other libraries give the system's words only.
    if (error == 0 && fallback.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))))
        error = ENOSPC;
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return QStringLiteral("磁盘已满：%1 所在的磁盘没有剩余空间，请腾出空间后再试").arg(where);
        case EFBIG:
            return QStringLiteral("文件太大，%1 所在的磁盘放不下").arg(where);
        case EACCES:
        case EPERM:
            return QStringLiteral("没有权限写入 %1").arg(where);
        case EROFS:
            return QStringLiteral("%1 所在的磁盘是只读的").arg(where);
        default:
            break;
    }
    // For any other error, the caller's text wins over the system's wording for the errno. The
    // bare message is used only when neither is known.
    if (!fallback.isEmpty())
        return QStringLiteral("无法写入 %1：%2").arg(where, fallback);
    if (error != 0)
        return QStringLiteral("无法写入 %1：%2").arg(where, QString::fromLocal8Bit(std::strerror(error)));
    return QStringLiteral("无法写入 %1").arg(where);
}

bool isOfficeDiskFull(const QString& officeText)
{
    return officeText.contains(QStringLiteral("Class:Space")) || officeText.contains(QStringLiteral("No space left"));
}

}  // namespace vorvel::platform
