#include "DocumentName.h"

namespace vorvel {

namespace {

bool forbiddenInFileName(QChar c)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    return c.unicode() < 0x20 || forbidden.contains(c);
}

}  // namespace

QString documentName(const QString& nameCell, int positionInRun)
{
    if (nameCell.isEmpty())
        return QStringLiteral("临时") + QString::number(positionInRun);
    return safeFileName(nameCell);
}

QString safeFileName(const QString& name)
{
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        return QStringLiteral("_");
    QString safe = name;
    for (QChar& c : safe)
        if (forbiddenInFileName(c))
            c = u'_';
    return safe;
}

bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..")
        && !name.contains(u'/') && !name.contains(u'\\');
}

}  // namespace vorvel
