/*
 * Reads and edits a Windows profile (INI) file while keeping its bytes. parse strips any BOM, then
 * splits the raw bytes into lines, each holding its undecoded text and its own terminator. Lookups
 * decode each line in the file's encoding (UTF-8, UTF-16 LE or BE, or code page 936 through ansi)
 * and search only the first section of the given name. setValue rewrites or inserts single encoded
 * lines, and bytes() rejoins the BOM, lines and terminators, so untouched lines come back byte for
 * byte.
 */
#include "ProfileText.h"

#include "AnsiText.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace vorvel {

namespace {

// Windows profile names match case-insensitively for ASCII letters only.
bool sameName(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a.at(i).unicode();
        char16_t y = b.at(i).unicode();
        // Only A to Z are folded, so "Key" matches "kEY" while non-ASCII letters compare exactly.
        if (x >= u'A' && x <= u'Z')
            x += 32;
        if (y >= u'A' && y <= u'Z')
            y += 32;
        if (x != y)
            return false;
    }
    return true;
}

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

QStringView trimBlanks(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text.at(start)))
        ++start;
    while (end > start && isBlank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

// "[name]..." gives name; anything else nothing.
std::optional<QStringView> sectionName(QStringView line)
{
    const QStringView text = trimBlanks(line);
    if (!text.startsWith(u'['))
        return std::nullopt;
    // The first ']' closes the name and text after it is ignored, so " [ 记录 ] x" gives "记录".
    const qsizetype close = text.indexOf(u']');
    if (close < 0)
        return std::nullopt;
    return trimBlanks(text.mid(1, close - 1));
}

struct Entry {
    QStringView key;
    QStringView value;
};

std::optional<Entry> entryOf(QStringView line)
{
    // The first '=' splits the line, so "a=b=c" has key "a" and value "b=c"; a line with nothing
    // before '=' is no entry.
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return std::nullopt;
    const QStringView key = trimBlanks(line.left(eq));
    if (key.isEmpty())
        return std::nullopt;
    return Entry{key, trimBlanks(line.mid(eq + 1))};
}

QString unquoted(QStringView value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        // Only a matching pair of quotes is stripped; a lone quote or mixed quotes stay in the
        // value.
        if ((first == u'"' || first == u'\'') && value.back() == first)
            return value.mid(1, value.size() - 2).toString();
    }
    return value.toString();
}

}  // namespace

ProfileText ProfileText::parse(const QByteArray& bytes)
{
    ProfileText profile;
    QByteArrayView rest(bytes);
    const struct {
        QByteArrayView bom;
        Encoding encoding;
    } marks[] = {
        {"\xEF\xBB\xBF", Encoding::Utf8},
        {"\xFF\xFE", Encoding::Utf16LE},
        {"\xFE\xFF", Encoding::Utf16BE},
    };
    for (const auto& mark : marks) {
        if (rest.startsWith(mark.bom)) {
            profile.m_encoding = mark.encoding;
            // The BOM is kept aside so bytes() can write it back in front.
            profile.m_bom = mark.bom.toByteArray();
            rest = rest.sliced(mark.bom.size());
            break;
        }
    }
    // Lines end at CR LF, LF or CR, counted in whole code units; an odd last
    // byte of a UTF-16 file stays with the last line.
    const qsizetype unit = profile.unitSize();
    while (!rest.isEmpty()) {
        qsizetype end = 0;
        // The scan steps one whole code unit at a time, so in UTF-16 LE a CR is only the pair 0D
        // 00 at an even offset.
        while (end + unit <= rest.size() && !profile.isUnit(rest, end, u'\r') && !profile.isUnit(rest, end, u'\n'))
            end += unit;
        // When no break was found, the line runs to the end of the bytes and gets no terminator.
        if (end + unit > rest.size())
            end = rest.size();
        Line line{rest.first(end).toByteArray(), {}};
        if (end < rest.size()) {
            // isUnit is false past the end, so a CR as the very last unit becomes a one-unit
            // terminator.
            const bool crLf = profile.isUnit(rest, end, u'\r') && profile.isUnit(rest, end + unit, u'\n');
            const qsizetype termLength = crLf ? 2 * unit : unit;
            line.terminator = rest.sliced(end, termLength).toByteArray();
            end += termLength;
        }
        profile.m_lines.append(line);
        rest = rest.sliced(end);
    }
    return profile;
}

qsizetype ProfileText::unitSize() const { return m_encoding == Encoding::Utf16LE || m_encoding == Encoding::Utf16BE ? 2 : 1; }

bool ProfileText::isUnit(QByteArrayView bytes, qsizetype at, char16_t unit) const
{
    if (at + unitSize() > bytes.size())
        return false;
    switch (m_encoding) {
        case Encoding::Utf16LE:
            return bytes.at(at) == char(unit) && bytes.at(at + 1) == 0;
        case Encoding::Utf16BE:
            return bytes.at(at) == 0 && bytes.at(at + 1) == char(unit);
        case Encoding::Ansi:
        case Encoding::Utf8:
            break;
    }
    return bytes.at(at) == char(unit);
}

QString ProfileText::decodeLine(const QByteArray& text) const
{
    switch (m_encoding) {
        case Encoding::Utf8:
            return QString::fromUtf8(text);
        case Encoding::Utf16LE:
            return QStringDecoder(QStringDecoder::Utf16LE, QStringConverter::Flag::Stateless).decode(text);
        case Encoding::Utf16BE:
            return QStringDecoder(QStringDecoder::Utf16BE, QStringConverter::Flag::Stateless).decode(text);
        case Encoding::Ansi:
            break;
    }
    return ansi::decode(text);
}

QByteArray ProfileText::encodeLine(const QString& text) const
{
    switch (m_encoding) {
        case Encoding::Utf8:
            return text.toUtf8();
        case Encoding::Utf16LE:
            return QStringEncoder(QStringEncoder::Utf16LE, QStringConverter::Flag::Stateless).encode(text);
        case Encoding::Utf16BE:
            return QStringEncoder(QStringEncoder::Utf16BE, QStringConverter::Flag::Stateless).encode(text);
        case Encoding::Ansi:
            break;
    }
    return ansi::encode(text);
}

ProfileText::Location ProfileText::locate(const QString& section, const QString& key) const
{
    Location where;
    bool inSection = false;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        // Every call decodes each line again; lines that are neither a section header nor a keyed
        // entry are passed over.
        const QString line = decodeLine(m_lines.at(i).text);
        if (const auto name = sectionName(line)) {
            if (inSection)
                break;  // only the first section of a name counts
            if (sameName(*name, section)) {
                // Starting lastEntryLine at the header means a key added to an empty section goes
                // right below the header.
                inSection = true;
                where.sectionLine = i;
                where.lastEntryLine = i;
            }
            continue;
        }
        if (!inSection)
            continue;
        // Only entry lines move lastEntryLine, so a new key lands after the section's last entry,
        // ahead of any blank lines that follow it.
        if (const auto entry = entryOf(line)) {
            where.lastEntryLine = i;
            if (sameName(entry->key, key)) {
                where.keyLine = i;
                return where;
            }
        }
    }
    return where;
}

std::optional<QString> ProfileText::value(const QString& section, const QString& key) const
{
    const Location where = locate(section, key);
    if (where.keyLine < 0)
        return std::nullopt;
    const QString line = decodeLine(m_lines.at(where.keyLine).text);
    // entryOf cannot fail here, since locate took this line as an entry.
    return unquoted(entryOf(line)->value);
}

QByteArray ProfileText::newLineBytes() const
{
    // The file's first terminator is reused so an inserted line matches, such as LF in an LF file.
    // A file with none gets CR LF encoded for its encoding, which is 0D 00 0A 00 in UTF-16 LE.
    for (const Line& line : m_lines)
        if (!line.terminator.isEmpty())
            return line.terminator;
    return encodeLine(QStringLiteral("\r\n"));
}

void ProfileText::insertLine(qsizetype before, const QByteArray& text)
{
    // The line that ended the file without a newline gets one first.
    if (before == m_lines.size() && !m_lines.isEmpty() && m_lines.last().terminator.isEmpty())
        m_lines.last().terminator = newLineBytes();
    // Each inserted line carries a terminator, so a later line never runs onto it.
    m_lines.insert(before, Line{text, newLineBytes()});
}

void ProfileText::setValue(const QString& section, const QString& key, const QString& value)
{
    const Location where = locate(section, key);
    if (where.keyLine >= 0) {
        // Keep the key as it is spelled in the file; replace only the value.
        const QString line = decodeLine(m_lines.at(where.keyLine).text);
        const QString spelledKey = entryOf(line)->key.toString();
        // The rewritten line is the key, '=' and the value alone: spaces around '=' and any quotes
        // of the old value are dropped.
        m_lines[where.keyLine].text = encodeLine(spelledKey + u'=' + value);
        return;
    }
    const QByteArray entry = encodeLine(key + u'=' + value);
    if (where.sectionLine >= 0) {
        insertLine(where.lastEntryLine + 1, entry);
        return;
    }
    // A missing section is appended at the end as a header followed by the entry; the first
    // insertLine also ends an unterminated last line.
    insertLine(m_lines.size(), encodeLine(u'[' + section + u']'));
    insertLine(m_lines.size(), entry);
}

QByteArray ProfileText::bytes() const
{
    QByteArray out = m_bom;
    for (const Line& line : m_lines) {
        out += line.text;
        out += line.terminator;
    }
    return out;
}

}  // namespace vorvel
