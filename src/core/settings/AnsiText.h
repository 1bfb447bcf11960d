#pragma once

#include <QByteArray>
#include <QString>

// Text as the Windows program stores it: code page 936 (GBK) bytes, read
// exactly as Windows reads them. Characters GBK lacks are written as
// GB18030 four-byte codes, which no code page 936 writer ever produces, so
// reading them back cannot clash with a file Windows wrote:
// - most of them (U+20000, 😀) have such a code of their own;
// - about 80 (䶮 U+4DAE, ǹ, ḿ, some radicals) have a GB18030 two-byte code
//   that code page 936 reads as a private-use character (FE 9F is U+E863
//   there); they take the four-byte code GB18030 gives that private-use
//   character, and reading maps it back.
// Whatever text is written reads back unchanged.
namespace vorvel::ansi {

QByteArray encode(const QString& text);
// Invalid bytes read as one U+FFFD each; the rest decodes normally.
QString decode(const QByteArray& bytes);
// Length of the text in stored bytes (a Chinese character counts 2).
qsizetype byteLength(const QString& text);

}  // namespace vorvel::ansi
