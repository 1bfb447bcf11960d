#pragma once

#include <optional>

#include <QByteArray>
#include <QList>
#include <QString>

namespace vorvel {

// A Windows profile (INI) file held as its lines, each kept as the bytes it
// had on disk, so that changing one entry rewrites only that line.
//
// Reading follows the rules of the Windows profile functions: section and key
// names compare without regard to ASCII letter case, blanks around names and
// values are ignored, a value enclosed in a pair of quotes loses them, the
// first of duplicate sections and keys wins. Files with LF-only lines or no
// final newline are read.
//
// The file's encoding follows its byte-order mark and stays what it was, so
// a file is never written in a mix of encodings: FF FE is UTF-16LE and FE FF
// UTF-16BE (as the Windows profile functions read and write them; Notepad
// saves "Unicode" that way), EF BB BF is UTF-8, anything else GBK.
class ProfileText {
public:
    static ProfileText parse(const QByteArray& bytes);

    // The value, or nothing when the section or key is absent.
    std::optional<QString> value(const QString& section, const QString& key) const;
    // Replaces the entry's value, or adds the key (and section) when absent.
    void setValue(const QString& section, const QString& key, const QString& value);
    QByteArray bytes() const;

private:
    enum class Encoding { Ansi, Utf8, Utf16LE, Utf16BE };
    struct Line {
        QByteArray text;        // without its end-of-line bytes
        QByteArray terminator;  // CR LF, LF, CR in the file's encoding, or empty for a last line
    };
    struct Location {
        qsizetype sectionLine = -1;
        qsizetype lastEntryLine = -1;  // where a new key of the section goes after
        qsizetype keyLine = -1;
    };

    Location locate(const QString& section, const QString& key) const;
    QString decodeLine(const QByteArray& text) const;
    QByteArray encodeLine(const QString& text) const;
    QByteArray newLineBytes() const;
    void insertLine(qsizetype before, const QByteArray& text);

    qsizetype unitSize() const;
    bool isUnit(QByteArrayView bytes, qsizetype at, char16_t unit) const;

    QList<Line> m_lines;
    Encoding m_encoding = Encoding::Ansi;
    QByteArray m_bom;
};

}  // namespace vorvel
