#include "SheetCsv.h"

#include <QStringDecoder>
#include <algorithm>

namespace vorvel::office::csv {

namespace {

constexpr char16_t kSeparator = u'\t';
constexpr char16_t kQuote = u'"';
// Columns a sheet can have in this office; text columns past the end are ignored.
constexpr int kMaxColumns = 1024;

bool isUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    Q_UNUSED(text);
    return !decoder.hasError();
}

}  // namespace

QString filterName() { return QStringLiteral("Text - txt - csv (StarCalc)"); }

QString exportOptions(int sheetNumber)
{
    // 9: TAB, 34: '"', 76: UTF-8, from line 1, no column formats, default
    // language, text cells unquoted unless needed, numbers unquoted, cells as
    // shown, results not formulas, spaces kept, the sheet to write.
    const QString options = QStringLiteral("9,34,76,1,,0,false,true,true,false,false");
    return sheetNumber > 0 ? options + QStringLiteral(",%1").arg(sheetNumber) : options;
}

QString importOptions(const QByteArray& fileBytes)
{
    QStringList formats;
    formats.reserve(2 * kMaxColumns);
    for (int column = 1; column <= kMaxColumns; ++column) {
        formats.append(QString::number(column));
        formats.append(QStringLiteral("2"));  // text
    }
    // 44: ',', 34: '"', 76: UTF-8 or 85: GB18030, from line 1, the column
    // formats, default language, quoted fields as text, no number detection.
    return QStringLiteral("44,34,%1,1,%2,0,true,false")
        .arg(isUtf8(fileBytes) ? QStringLiteral("76") : QStringLiteral("85"), formats.join(u'/'));
}

platform::SheetTexts parse(const QString& text)
{
    platform::SheetTexts rows;
    QStringList row;
    QString field;
    bool quoted = false;
    bool fieldStart = true;
    bool rowOpen = false;
    const auto endField = [&] {
        row.append(field);
        field.clear();
        fieldStart = true;
    };
    const auto endRow = [&] {
        endField();
        rows.append(row);
        row.clear();
        rowOpen = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (quoted) {
            if (c != kQuote) {
                field.append(QChar(c));
            } else if (i + 1 < text.size() && text.at(i + 1) == QChar(kQuote)) {
                field.append(QChar(kQuote));
                ++i;
            } else {
                quoted = false;
            }
            continue;
        }
        if (c == u'\n') {
            endRow();
            continue;
        }
        rowOpen = true;
        if (c == kSeparator) {
            endField();
        } else if (c == kQuote && fieldStart) {
            quoted = true;
            fieldStart = false;
        } else if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == QChar(u'\n')) {
            // CR LF ends the row as LF does.
        } else {
            field.append(QChar(c));
            fieldStart = false;
        }
    }
    if (rowOpen)
        endRow();

    // The office writes a lone empty line for a sheet without cells.
    if (rows.size() == 1 && rows.front() == QStringList{QString()})
        rows.clear();
    qsizetype width = 0;
    for (const QStringList& r : rows)
        width = std::max(width, r.size());
    for (QStringList& r : rows)
        r.resize(width);
    return rows;
}

}  // namespace vorvel::office::csv
