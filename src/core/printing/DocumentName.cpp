#include "DocumentName.h"

#include <QHash>

namespace vorvel {

namespace {

bool forbiddenInFileName(QChar c)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    return c.unicode() < 0x20 || forbidden.contains(c);
}

// Names that clash on a disk that ignores case (a USB stick, a Windows
// share) clash here too.
QString clashKey(const QString& name)
{
    return name.toCaseFolded();
}

}  // namespace

QString safeFileName(const QString& name)
{
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        return QStringLiteral("_");
    QString safe = name;
    for (QChar& c : safe)
        if (forbiddenInFileName(c))
            c = u'_';
    if (safe.startsWith(u'.'))
        safe[0] = u'_';
    return safe;
}

QStringList documentNames(const QStringList& nameCells)
{
    QStringList names;
    names.reserve(nameCells.size());
    for (qsizetype i = 0; i < nameCells.size(); ++i) {
        const QString& cell = nameCells.at(i);
        names.append(cell.isEmpty() ? QStringLiteral("临时%1").arg(i + 1) : safeFileName(cell));
    }
    // A name given to one record only stays as it is; the others take their
    // record number, until no two are alike (a cell may already read "张伟(12)").
    for (bool clashes = true; clashes;) {
        QHash<QString, int> uses;
        for (const QString& name : names)
            ++uses[clashKey(name)];
        clashes = false;
        for (qsizetype i = 0; i < names.size(); ++i) {
            if (uses.value(clashKey(names.at(i))) > 1) {
                names[i] += QStringLiteral("(%1)").arg(i + 1);
                clashes = true;
            }
        }
    }
    return names;
}

bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..")
        && !name.contains(u'/') && !name.contains(u'\\');
}

}  // namespace vorvel
