/*
 * Turns a template path into its set.ini key: the MD5 of the path's encoded bytes, as upper-case
 * hex.
 */
#include "TemplateKey.h"

#include "core/settings/AnsiText.h"

#include <QCryptographicHash>

namespace vorvel {

QString templateKey(const QString& templatePath)
{
    const QByteArray digest = QCryptographicHash::hash(ansi::encode(templatePath), QCryptographicHash::Md5);
    return QString::fromLatin1(digest.toHex()).toUpper();
}

}  // namespace vorvel
