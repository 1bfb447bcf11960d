#include "ProgramFolder.h"

#include <QDir>

namespace vorvel {

namespace {

QString withoutTrailingSeparator(QString folder)
{
    while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\')))
        folder.chop(1);
    return folder;
}

}  // namespace

QString programFolder(const QStringList& arguments, const QString& executableFolder)
{
    QString chosen;
    const qsizetype option = arguments.indexOf(QStringLiteral("--program-folder"));
    if (option >= 0 && option + 1 < arguments.size())
        chosen = arguments.at(option + 1);
    if (chosen.isEmpty())
        chosen = qEnvironmentVariable("VORVEL_PROGRAM_FOLDER");
    if (chosen.isEmpty())
        chosen = executableFolder;
    return withoutTrailingSeparator(QDir(chosen).absolutePath());
}

QString inFolder(const QString& folder, const QString& name)
{
    return folder + u'/' + name;
}

}  // namespace vorvel
