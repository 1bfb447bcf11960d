/*
 * Derives the name of the office's single-instance pipe from the URL of the user installation it
 * is started on.
 */
#include "OfficeSingleInstance.h"

#include <QCryptographicHash>
#include <QUrl>

namespace vorvel::office {

QString installationUrl(const QString& installation) { return QUrl::fromLocalFile(installation).toString(QUrl::FullyEncoded); }

QString singleInstancePipeName(const QString& installation)
{
    const QString url = installationUrl(installation);
    QByteArray units;
    // Each UTF-16 unit goes in low byte first, so 'f' (0x0066) adds bytes 66 then 00 to the hashed
    // input.
    for (const QChar unit : url) {
        units.append(char(unit.unicode() & 0xff));
        units.append(char(unit.unicode() >> 8));
    }
    QString hash;
    for (const char byte : QCryptographicHash::hash(units, QCryptographicHash::Md5))
        hash += QString::number(quint8(byte), 16);
    return QStringLiteral("SingleOfficeIPC_") + hash;
}

}  // namespace vorvel::office
