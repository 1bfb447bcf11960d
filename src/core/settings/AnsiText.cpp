#include "AnsiText.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <optional>

namespace vorvel::ansi {

namespace {

bool isAscii(QByteArrayView bytes)
{
    for (char b : bytes)
        if (static_cast<unsigned char>(b) >= 0x80)
            return false;
    return true;
}

bool isAscii(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

bool isLeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }

bool isTrailByte(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFE); }

bool isDigitByte(unsigned char b) { return b >= 0x30 && b <= 0x39; }

// The converters one encode or decode call needs, made once per call.
struct Codecs {
    QStringEncoder gbkEncoder{"GBK"};
    QStringEncoder gb18030Encoder{"GB18030"};
    QStringDecoder gbkDecoder{"GBK", QStringConverter::Flag::Stateless};
    QStringDecoder gb18030Decoder{"GB18030", QStringConverter::Flag::Stateless};

    static QByteArray run(QStringEncoder& encoder, QStringView text)
    {
        QByteArray out = encoder.encode(text);
        const bool failed = encoder.hasError();
        encoder.resetState();
        return failed ? QByteArray() : out;
    }

    static std::optional<QString> run(QStringDecoder& decoder, QByteArrayView bytes)
    {
        QString out = decoder.decode(bytes);
        const bool failed = decoder.hasError();
        decoder.resetState();
        if (failed)
            return std::nullopt;
        return out;
    }

    QByteArray gbk(QStringView text) { return run(gbkEncoder, text); }
    QByteArray gb18030(QStringView text) { return run(gb18030Encoder, text); }
    std::optional<QString> gbk(QByteArrayView bytes) { return run(gbkDecoder, bytes); }
    std::optional<QString> gb18030(QByteArrayView bytes) { return run(gb18030Decoder, bytes); }
};

// One character (one or two UTF-16 units) that GBK has no code for.
QByteArray encodeOutsideGbk(Codecs& codecs, QStringView character)
{
    const QByteArray code = codecs.gb18030(character);
    if (code.size() != 2)
        return code.isEmpty() ? QByteArray("?") : code;  // empty: a lone surrogate, no character at all
    // Code page 936 reads this two-byte code as another character, a
    // private-use one; its GB18030 four-byte code stands for ours.
    const std::optional<QString> windowsReading = codecs.gbk(code);
    if (!windowsReading || *windowsReading == character)
        return code;
    return codecs.gb18030(*windowsReading);
}

// A GB18030 four-byte code: what GB18030 reads, except for the codes that
// encodeOutsideGbk writes in place of a two-byte code.
std::optional<QString> decodeFourBytes(Codecs& codecs, QByteArrayView code)
{
    const std::optional<QString> text = codecs.gb18030(code);
    if (!text || text->size() != 1)
        return text;
    const QByteArray windowsCode = codecs.gbk(*text);
    if (windowsCode.size() != 2)
        return text;
    const std::optional<QString> meant = codecs.gb18030(QByteArrayView(windowsCode));
    return meant && meant->size() >= 1 && *meant != *text ? meant : text;
}

// How many bytes at i form one code page 936 character: 1 (ASCII and the
// single bytes 0x80 and 0xFF), 2 (lead and trail byte), or 0 when they form
// none. Every such sequence decodes to a character.
qsizetype windowsSequenceLength(QByteArrayView bytes, qsizetype i)
{
    const auto b = static_cast<unsigned char>(bytes.at(i));
    if (b < 0x80 || b == 0x80 || b == 0xFF)
        return 1;
    if (i + 1 < bytes.size() && isTrailByte(static_cast<unsigned char>(bytes.at(i + 1))))
        return 2;
    return 0;
}

bool isFourByteCode(QByteArrayView bytes, qsizetype i)
{
    if (i + 3 >= bytes.size())
        return false;
    auto at = [&](qsizetype k) { return static_cast<unsigned char>(bytes.at(i + k)); };
    return isLeadByte(at(0)) && isDigitByte(at(1)) && isLeadByte(at(2)) && isDigitByte(at(3));
}

// Bytes code page 936 reads one by one: each sequence that fails (none does
// with the converters here) gives U+FFFD for its first byte.
QString decodeWindowsBytes(Codecs& codecs, QByteArrayView bytes)
{
    if (const std::optional<QString> whole = codecs.gbk(bytes); whole && !whole->contains(QChar::ReplacementCharacter))
        return *whole;
    QString out;
    for (qsizetype i = 0; i < bytes.size();) {
        const qsizetype length = windowsSequenceLength(bytes, i);
        const std::optional<QString> text =
            length > 0 && i + length <= bytes.size() ? codecs.gbk(bytes.sliced(i, length)) : std::nullopt;
        if (text && !text->contains(QChar::ReplacementCharacter)) {
            out += *text;
            i += length;
        } else {
            out += QChar::ReplacementCharacter;
            ++i;
        }
    }
    return out;
}

}  // namespace

QByteArray encode(const QString& text)
{
    if (isAscii(QStringView(text)))
        return text.toLatin1();
    Codecs codecs;
    const QByteArray whole = codecs.gbk(text);
    if (!whole.isEmpty())
        return whole;
    // Some character has no GBK code: encode character by character.
    QByteArray out;
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
        const QStringView character = QStringView(text).mid(i, length);
        QByteArray bytes = codecs.gbk(character);
        if (bytes.isEmpty())
            bytes = encodeOutsideGbk(codecs, character);
        out += bytes;
        i += length;
    }
    return out;
}

QString decode(const QByteArray& bytes)
{
    if (isAscii(QByteArrayView(bytes)))
        return QString::fromLatin1(bytes);
    Codecs codecs;
    // Runs of what code page 936 reads go through it in one piece; between
    // them stand the four-byte codes and the bytes that start no character.
    QString out;
    out.reserve(bytes.size());
    const QByteArrayView view(bytes);
    qsizetype runStart = 0;
    const auto endRun = [&](qsizetype end) {
        if (end > runStart)
            out += decodeWindowsBytes(codecs, view.sliced(runStart, end - runStart));
    };
    for (qsizetype i = 0; i < view.size();) {
        if (const qsizetype length = windowsSequenceLength(view, i)) {
            i += length;
            continue;
        }
        endRun(i);
        const std::optional<QString> text = isFourByteCode(view, i) ? decodeFourBytes(codecs, view.sliced(i, 4)) : std::nullopt;
        if (text) {
            out += *text;
            i += 4;
        } else {
            out += QChar::ReplacementCharacter;
            ++i;
        }
        runStart = i;
    }
    endRun(view.size());
    return out;
}

qsizetype byteLength(const QString& text)
{
    qsizetype length = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            length += 1;
        else if (u >= 0x4E00 && u <= 0x9FA5)
            length += 2;  // the CJK block GBK covers whole
        else
            return encode(text).size();
    }
    return length;
}

}  // namespace vorvel::ansi
