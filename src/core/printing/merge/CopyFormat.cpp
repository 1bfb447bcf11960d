/*
 * Picks a copy's extension from the template's suffix compared in lower case; an empty or unknown
 * suffix gives ".doc".
 */
#include "CopyFormat.h"

#include <QFileInfo>

namespace vorvel {

QString copyExtension(const QString& templatePath)
{
    const QString suffix = QFileInfo(templatePath).suffix().toLower();
    if (suffix == u"docx" || suffix == u"docm" || suffix == u"dotx")
        return QStringLiteral(".docx");
    if (suffix == u"odt" || suffix == u"ott")
        return QStringLiteral(".odt");
    return QStringLiteral(".doc");
}

}  // namespace vorvel
