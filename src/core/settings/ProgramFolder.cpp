#include "ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace vorvel {

namespace {

QString withoutTrailingSeparator(QString folder)
{
    while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\')))
        folder.chop(1);
    return folder;
}

bool writable(const QString& folder) { return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0; }

// A portable copy: set.ini beside the executable, in a folder the user may
// write. An installed program's folder (/usr/bin) has none, and root, who
// could write there, does not start keeping state in it.
bool isPortableCopy(const QString& executableFolder)
{
    return !executableFolder.isEmpty() && QFileInfo(inFolder(executableFolder, QStringLiteral("set.ini"))).isFile() &&
           writable(executableFolder);
}

QString userDataFolder()
{
    return inFolder(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), QStringLiteral("vorvel"));
}

const QString kWhatToDo = QStringLiteral(
    "请用 --program-folder 文件夹 或环境变量 VORVEL_PROGRAM_FOLDER 指定一个自己可以写入的文件夹，"
    "或者让当前用户可以写入这个文件夹，然后重新启动程序。");

}  // namespace

QString programFolder(const QString& chosen, const QString& executableFolder)
{
    QString folder = chosen;
    if (folder.isEmpty())
        folder = isPortableCopy(executableFolder) ? executableFolder : userDataFolder();
    return withoutTrailingSeparator(QDir(folder).absolutePath());
}

std::optional<QString> prepareProgramFolder(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    QFileInfo info(folder);
    if (!info.exists()) {
        const auto cannotMake = [&](const QString& why) {
            return QStringLiteral("程序文件夹 %1 无法建立（%2）：设置、名册和打印记录都无法保存。\n%3")
                .arg(folder, why, kWhatToDo);
        };
        // The parents as any folder is made; the program folder itself private.
        if (!QDir().mkpath(info.absolutePath()))
            return cannotMake(QStringLiteral("上级文件夹 %1 无法建立").arg(info.absolutePath()));
        if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
            return cannotMake(QString::fromLocal8Bit(std::strerror(errno)));
        info.refresh();
    }
    if (!info.isDir())
        return QStringLiteral("程序文件夹 %1 不是文件夹：设置、名册和打印记录都无法保存。\n%2").arg(folder, kWhatToDo);
    if (!writable(folder))
        return QStringLiteral("程序文件夹 %1 不能写入：设置、名册和打印记录都无法保存。\n%2").arg(folder, kWhatToDo);
    return std::nullopt;
}

QString inFolder(const QString& folder, const QString& name) { return folder + u'/' + name; }

}  // namespace vorvel
