/*
 * Builds an uncompressed zip archive in memory. Each file gets a local header followed by its name
 * and bytes, while a matching central directory entry pointing back at that header's offset is
 * gathered aside. The directory is appended after all files and closed by the end record. put16
 * and put32 write little-endian fields.
 */
#include "StoredZip.h"

#include "support/Crc32.h"

namespace vorvel::test {

namespace {

// Low byte first: 0x1234 becomes 0x34, 0x12.
void put16(QByteArray& out, quint32 value) { out.append(char(value & 0xFF)).append(char((value >> 8) & 0xFF)); }

void put32(QByteArray& out, quint32 value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

}  // namespace

QByteArray storedZip(const QList<std::pair<QByteArray, QByteArray>>& files)
{
    QByteArray archive;
    QByteArray directory;
    for (const auto& [name, data] : files) {
        // Taken before the header is appended: the local header's own position, which the
        // directory entry stores.
        const quint32 offset = quint32(archive.size());
        const quint32 crc = crc32Of(data);
        QByteArray header;
        put32(header, 0x04034b50);
        put16(header, 20);    // version needed
        put16(header, 0);     // flags
        put16(header, 0);     // stored
        put16(header, 0);     // time
        put16(header, 0x21);  // date: 1980-01-01
        put32(header, crc);
        // Stored entries have equal compressed and uncompressed sizes.
        put32(header, quint32(data.size()));
        put32(header, quint32(data.size()));
        // Name lengths, like the entry counts below, go into 16 bits, so they must stay under
        // 65536.
        put16(header, quint32(name.size()));
        put16(header, 0);
        archive += header + name + data;

        put32(directory, 0x02014b50);
        put16(directory, 20);
        put16(directory, 20);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0x21);
        put32(directory, crc);
        put32(directory, quint32(data.size()));
        put32(directory, quint32(data.size()));
        put16(directory, quint32(name.size()));
        put16(directory, 0);  // extra
        put16(directory, 0);  // comment
        put16(directory, 0);  // disk
        put16(directory, 0);  // internal attributes
        put32(directory, 0);  // external attributes
        put32(directory, offset);
        directory += name;
    }
    // The directory starts right after the last file's data.
    const quint32 directoryOffset = quint32(archive.size());
    archive += directory;
    put32(archive, 0x06054b50);
    put16(archive, 0);
    put16(archive, 0);
    put16(archive, quint32(files.size()));
    put16(archive, quint32(files.size()));
    put32(archive, quint32(directory.size()));
    put32(archive, directoryOffset);
    put16(archive, 0);
    return archive;
}

}  // namespace vorvel::test
