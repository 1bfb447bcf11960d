/*
 * Builds a blank page as PNG bytes, chunk by chunk, and reads the width back from PNG bytes. Each
 * chunk is its data length, its type, the data and a CRC-32 taken over the type and data.
 */
#include "PagePng.h"

#include "Crc32.h"

#include <QtEndian>
#include <cmath>

namespace vorvel::test {

namespace {

const QByteArray kSignature("\x89PNG\r\n\x1A\n", 8);

QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray chunk(const char* type, const QByteArray& data)
{
    const QByteArray typed = QByteArray(type) + data;
    return bigEndian(quint32(data.size())) + typed + bigEndian(crc32Of(typed));
}

}  // namespace

QByteArray whitePagePng(int widthPixels)
{
    // A4's side ratio gives the height. Width 210 gives height 297, and width 100 gives 141.43,
    // which rounds to 141.
    const int height = int(std::lround(widthPixels * 297.0 / 210.0));
    const QByteArray header =
        bigEndian(quint32(widthPixels)) + bigEndian(quint32(height)) + QByteArray("\x08\x00\x00\x00\x00", 5);
    // Each row: filter type 0, then the white pixels.
    const QByteArray row = QByteArray(1, '\0') + QByteArray(widthPixels, '\xFF');
    // qCompress puts the length in front of the zlib stream.
    const QByteArray pixels = qCompress(row.repeated(height)).mid(4);
    // IDAT takes the bare zlib stream.
    return kSignature + chunk("IHDR", header) + chunk("IDAT", pixels) + chunk("IEND", {});
}

int pngWidth(const QByteArray& png)
{
    // The width sits at byte 16: 8 signature bytes, a 4-byte length and the 4-byte "IHDR" type
    // come before it.
    if (!png.startsWith(kSignature) || png.size() < 24 || png.mid(12, 4) != "IHDR")
        return 0;
    return int(qFromBigEndian<quint32>(png.constData() + 16));
}

}  // namespace vorvel::test
