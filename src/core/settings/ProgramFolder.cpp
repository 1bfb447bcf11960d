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
    // "--program-folder DIR" or "--program-folder=DIR", as the command-line
    // parser accepts both.
    const QString option = QStringLiteral("--program-folder");
    QString chosen;
    for (qsizetype i = 0; i < arguments.size() && chosen.isEmpty(); ++i) {
        if (arguments.at(i) == option && i + 1 < arguments.size())
            chosen = arguments.at(i + 1);
        else if (arguments.at(i).startsWith(option + u'='))
            chosen = arguments.at(i).mid(option.size() + 1);
    }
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
