#include "DocumentName.h"

#include <QHash>

namespace vorvel {

namespace {

bool forbiddenInFileName(QChar c)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    return c.unicode() < 0x20 || forbidden.contains(c);
}

// A file name may hold 255 bytes on Linux file systems (in UTF-8) and 255
// UTF-16 units on Windows ones; a copy's name also gets ".doc" and, while it
// is written, ".part". This leaves room for those and a clash's "(12)".
constexpr qsizetype kMaxNameBytes = 200;

// A name too long for a file keeps its start and gets "…" and the record
// number, which tells it from any other record's.
QString shortened(const QString& name, qsizetype record)
{
    if (name.toUtf8().size() <= kMaxNameBytes)
        return name;
    const QString tail = QStringLiteral("…(%1)").arg(record);
    const qsizetype room = kMaxNameBytes - tail.toUtf8().size();
    qsizetype end = 0;
    qsizetype bytes = 0;
    while (end < name.size()) {
        // A character outside the BMP is two units: never cut between them.
        const qsizetype step = name.at(end).isHighSurrogate() && end + 1 < name.size() ? 2 : 1;
        const qsizetype size = name.mid(end, step).toUtf8().size();
        if (bytes + size > room)
            break;
        bytes += size;
        end += step;
    }
    return name.left(end) + tail;
}

// Names that clash on a disk that ignores case (a USB stick, a Windows
// share) clash here too.
QString clashKey(const QString& name) { return name.toCaseFolded(); }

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
        names.append(cell.isEmpty() ? QStringLiteral("临时%1").arg(i + 1) : shortened(safeFileName(cell), i + 1));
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
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") && !name.contains(u'/') &&
           !name.contains(u'\\');
}

}  // namespace vorvel
