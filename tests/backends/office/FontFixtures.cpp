/*
 * Builds font test material: a flat ODF document with one styled page per entry, a copy of a
 * TrueType font with its naming replaced, and readers of a PDF's fonts and page pixels through the
 * pdffonts and pdftoppm tools. writeRenamedFont builds a new 'name' table with nameTable, appends
 * it to the font data and points the directory's 'name' record at it. The PDF helpers run their
 * tool synchronously and throw when it fails or takes more than a minute.
 */
#include "FontFixtures.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QtEndian>
#include <algorithm>
#include <stdexcept>

namespace vorvel::test {

namespace {

// Runs the program and returns its standard output as UTF-8. A failure to start, a 60 s timeout or
// a nonzero exit throws, with the tool's standard error in the message.
QString output(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        throw std::runtime_error((program + QStringLiteral(" failed: ") + process.readAllStandardError()).toStdString());
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Appends the value as two big-endian bytes, so 0x0102 becomes 01 02.
void put16(QByteArray& bytes, quint16 value)
{
    const quint16 big = qToBigEndian(value);
    bytes.append(reinterpret_cast<const char*>(&big), 2);
}

// Reads four big-endian bytes at offset at; the caller must keep at + 4 within bytes.
quint32 get32(const QByteArray& bytes, qsizetype at) { return qFromBigEndian<quint32>(bytes.constData() + at); }

void set32(QByteArray& bytes, qsizetype at, quint32 value) { qToBigEndian(value, bytes.data() + at); }

// Sums the table as big-endian 32-bit words after zero-padding it to a multiple of 4, wrapping
// modulo 2^32. A 10-byte table gets 2 zero bytes and gives three words; an 8-byte table gets (4 -
// 0) % 4 = 0 bytes of padding.
quint32 checksum(const QByteArray& table)
{
    QByteArray padded = table;
    padded.append(QByteArray((4 - padded.size() % 4) % 4, '\0'));
    quint32 sum = 0;
    for (qsizetype i = 0; i < padded.size(); i += 4)
        sum += get32(padded, i);
    return sum;
}

// A 'name' table of Windows Unicode records.
QByteArray nameTable(const QList<std::tuple<quint16, quint16, QString>>& records)
{
    QByteArray strings;
    QByteArray table;
    put16(table, 0);
    put16(table, quint16(records.size()));
    // String storage starts after the 6-byte header and 12 bytes per record, one for each of six
    // 16-bit fields, so two records put it at offset 30.
    put16(table, quint16(6 + 12 * records.size()));
    for (const auto& [language, nameId, text] : records) {
        QByteArray utf16;
        // Strings are stored as big-endian UTF-16, two bytes per QChar, so each length in bytes is
        // twice the character count.
        for (const QChar c : text)
            put16(utf16, c.unicode());
        put16(table, 3);  // Windows
        put16(table, 1);  // Unicode BMP
        put16(table, language);
        put16(table, nameId);
        put16(table, quint16(utf16.size()));
        // Each string's offset is counted from the start of the storage, which grows in record
        // order.
        put16(table, quint16(strings.size()));
        strings += utf16;
    }
    return table + strings;
}

}  // namespace

QString fontPagesFodt(const QList<FontPage>& pages)
{
    QStringList fonts;
    for (const FontPage& page : pages) {
        // Each font is collected once, Asian before Western, in first-seen order, and empty names
        // are left out.
        for (const QString& font : {page.asianFont, page.westernFont})
            if (!font.isEmpty() && !fonts.contains(font))
                fonts.append(font);
    }
    QString faces;
    for (const QString& font : fonts)
        faces +=
            QStringLiteral("<style:font-face style:name=\"%1\" svg:font-family=\"&apos;%1&apos;\"/>").arg(font.toHtmlEscaped());
    QString styles;
    QString body;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const FontPage& page = pages[i];
        // Each page gets its own paragraph style P<i>, with 28 pt text in both the Western and the
        // Asian size.
        QString properties = QStringLiteral("fo:font-size=\"28pt\" style:font-size-asian=\"28pt\" style:font-name-asian=\"%1\"")
                                 .arg(page.asianFont.toHtmlEscaped());
        if (!page.westernFont.isEmpty())
            properties += QStringLiteral(" style:font-name=\"%1\"").arg(page.westernFont.toHtmlEscaped());
        // The language is split at the hyphen: "zh-CN" yields language-asian zh and country-asian
        // CN, while "zxx" yields only language-asian zxx.
        if (!page.language.isEmpty())
            properties += QStringLiteral(" style:language-asian=\"%1\"").arg(page.language.section(u'-', 0, 0));
        if (page.language.contains(u'-'))
            properties += QStringLiteral(" style:country-asian=\"%1\"").arg(page.language.section(u'-', 1, 1));
        styles += QStringLiteral(
                      "<style:style style:name=\"P%1\" style:family=\"paragraph\">"
                      "<style:paragraph-properties%2/><style:text-properties %3/></style:style>")
                      .arg(i)
                      .arg(i > 0 ? QStringLiteral(" fo:break-before=\"page\"") : QString(), properties);
        body += QStringLiteral("<text:p text:style-name=\"P%1\">%2</text:p>").arg(i).arg(page.text.toHtmlEscaped());
    }
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:font-face-decls>%1</office:font-face-decls>
 <office:automatic-styles>%2</office:automatic-styles>
 <office:body><office:text>%3</office:text></office:body>
</office:document>
)")
        .arg(faces, styles, body);
}

void writeRenamedFont(const QString& sourceTtf, const QString& targetTtf, const QString& family, const QString& chineseFamily,
                      const QString& postscriptName)
{
    QFile source(sourceTtf);
    if (!source.open(QIODevice::ReadOnly))
        throw std::runtime_error("no font to rename");
    QByteArray font = source.readAll();
    // The table count sits at byte 4. The directory follows the 12-byte header as 16-byte records
    // of tag, checksum, offset and length, which is why the record's fields are written at +4, +8
    // and +12 below.
    const quint16 tables = qFromBigEndian<quint16>(font.constData() + 4);
    qsizetype record = -1;
    // When several records carry the tag, the last one is used.
    for (quint16 i = 0; i < tables; ++i) {
        if (font.mid(12 + 16 * i, 4) == "name")
            record = 12 + 16 * i;
    }
    if (record < 0)
        throw std::runtime_error("font without a name table");
    // Name ids 1, 2, 4 and 6 receive the family, "Regular", the family again and the PostScript
    // name.
    QList<std::tuple<quint16, quint16, QString>> records = {
        {0x0409, 1, family}, {0x0409, 2, QStringLiteral("Regular")}, {0x0409, 4, family}, {0x0409, 6, postscriptName}};
    if (!chineseFamily.isEmpty())
        records.append({0x0804, 1, chineseFamily});
    // Tuples sort by language and then by name id, so all 0x0409 records come before the 0x0804
    // one, each group in id order.
    std::sort(records.begin(), records.end());
    const QByteArray table = nameTable(records);
    // The new table goes at the end; the old one stays unreferenced.
    font.append(QByteArray((4 - font.size() % 4) % 4, '\0'));
    // Because of the padding, the new table's offset, which is the current size, is a multiple of
    // 4. The record then gets the table's checksum, that offset and the table's unpadded length.
    set32(font, record + 4, checksum(table));
    set32(font, record + 8, quint32(font.size()));
    set32(font, record + 12, quint32(table.size()));
    font += table;
    QFile target(targetTtf);
    if (!target.open(QIODevice::WriteOnly) || target.write(font) != font.size())
        throw std::runtime_error("cannot write the renamed font");
}

QStringList pdfFontsOfPage(const QString& pdf, int page)
{
    // Setting both -f and -l to page limits the listing to that one page.
    const QStringList lines = output(QStringLiteral("pdffonts"), {QStringLiteral("-f"), QString::number(page),
                                                                  QStringLiteral("-l"), QString::number(page), pdf})
                                  .split(u'\n', Qt::SkipEmptyParts);
    QStringList fonts;
    // Strips a leading run of six capitals and a plus sign, so "ABCDEF+Name" becomes "Name".
    static const QRegularExpression subset(QStringLiteral("^[A-Z]{6}\\+"));
    // Two heading lines, then one line per font, its name first.
    for (const QString& line : lines.mid(2))
        fonts.append(line.section(u' ', 0, 0).remove(subset));
    return fonts;
}

QByteArray pdfPageRaster(const QString& pdf, int page)
{
    QProcess process;
    // The page is drawn at 60 dpi in greyscale. No output name is given, so the image is read from
    // the tool's standard output.
    process.start(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-r"),
                   QStringLiteral("60"), QStringLiteral("-gray"), pdf});
    // As with output(), a failure to start, a 60 s timeout or a nonzero exit throws, but here
    // without the error text.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        throw std::runtime_error("pdftoppm failed");
    return process.readAllStandardOutput();
}

}  // namespace vorvel::test
