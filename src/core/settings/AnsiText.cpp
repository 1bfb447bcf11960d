#include "AnsiText.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace vorvel::ansi {

namespace {

bool isAscii(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

QByteArray encodeOne(QStringEncoder& encoder, QStringView piece)
{
    QByteArray out = encoder.encode(piece);
    const bool failed = encoder.hasError();
    encoder.resetState();
    return failed ? QByteArray() : out;
}

}  // namespace

QByteArray encode(const QString& text)
{
    if (isAscii(text))
        return text.toLatin1();
    QStringEncoder gbk("GBK");
    QByteArray whole = encodeOne(gbk, text);
    if (!whole.isEmpty())
        return whole;
    // Some character has no GBK code: encode code point by code point and
    // let GB18030 take the ones GBK refuses.
    QStringEncoder gb18030("GB18030");
    QByteArray out;
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QStringView piece = QStringView(text).mid(i, len);
        QByteArray bytes = encodeOne(gbk, piece);
        if (bytes.isEmpty())
            bytes = encodeOne(gb18030, piece);
        if (bytes.isEmpty())
            bytes = "?";  // a lone surrogate: not a character at all
        out += bytes;
        i += len;
    }
    return out;
}

QString decode(const QByteArray& bytes)
{
    bool ascii = true;
    for (char b : bytes) {
        if (static_cast<unsigned char>(b) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return QString::fromLatin1(bytes);

    // Stateless: a sequence cut off at the end counts as an error too.
    QStringDecoder gbk("GBK", QStringConverter::Flag::Stateless);
    QString whole = gbk.decode(bytes);
    if (!gbk.hasError())
        return whole;

    // Mixed or damaged bytes: walk character by character. Two-byte codes go
    // through GBK, four-byte ones (written for characters GBK lacks) through
    // GB18030, and every byte that starts no valid character reads as U+FFFD.
    auto byteAt = [&](qsizetype i) { return static_cast<unsigned char>(bytes.at(i)); };
    auto tryDecode = [](const char* codec, QByteArrayView piece, QString& out) {
        QStringDecoder decoder(codec, QStringConverter::Flag::Stateless);
        QString text = decoder.decode(piece);
        const bool ok = !decoder.hasError() && text.size() >= 1 && text.size() <= 2
            && !text.contains(QChar::ReplacementCharacter);
        if (ok)
            out += text;
        return ok;
    };
    QString out;
    out.reserve(bytes.size());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = byteAt(i);
        if (b < 0x80) {
            out += QChar(b);
            ++i;
            continue;
        }
        if (i + 3 < n && b >= 0x81 && b <= 0xFE && byteAt(i + 1) >= 0x30 && byteAt(i + 1) <= 0x39
            && tryDecode("GB18030", QByteArrayView(bytes).sliced(i, 4), out)) {
            i += 4;
            continue;
        }
        if (i + 1 < n && tryDecode("GBK", QByteArrayView(bytes).sliced(i, 2), out)) {
            i += 2;
            continue;
        }
        if (tryDecode("GBK", QByteArrayView(bytes).sliced(i, 1), out)) {
            ++i;  // a single-byte code such as 0x80
            continue;
        }
        out += QChar::ReplacementCharacter;
        ++i;
    }
    return out;
}

qsizetype byteLength(const QString& text)
{
    qsizetype length = 0;
    bool plain = true;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            length += 1;
        } else if (u >= 0x4E00 && u <= 0x9FA5) {
            length += 2;  // the CJK block GBK covers whole
        } else {
            plain = false;
            break;
        }
    }
    return plain ? length : encode(text).size();
}

}  // namespace vorvel::ansi
