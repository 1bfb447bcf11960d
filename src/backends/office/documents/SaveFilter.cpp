/*
 * Picks the export filter by the path's extension, ignoring case; any other extension, or none,
 * gets "MS Word 97".
 */
#include "SaveFilter.h"

#include <QFileInfo>

namespace vorvel::office {

const char* saveFilterFor(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"docx")
        return "MS Word 2007 XML";
    if (suffix == u"odt")
        return "writer8";
    return "MS Word 97";
}

}  // namespace vorvel::office
