#pragma once

#include <QByteArray>
#include <QString>

// Text as the Windows program stores it: GBK bytes, with the characters GBK
// lacks written in GB18030 (its superset) so that nothing is lost.
namespace vorvel::ansi {

QByteArray encode(const QString& text);
// Invalid bytes read as one U+FFFD each; the rest decodes normally.
QString decode(const QByteArray& bytes);
// Length of the text in stored bytes (a Chinese character counts 2).
qsizetype byteLength(const QString& text);

}  // namespace vorvel::ansi
