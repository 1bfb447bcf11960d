/*
 * Turns a worksheet cell into the text the roster shows, choosing by the cell's kind. Text keeps
 * what its format adds around it. Numbers go through general formatting, fractions or dates and
 * times, and fall back to the sheet's own rendering with its outer blanks trimmed. Logical values
 * read TRUE or FALSE, and errors read as shown. cellTexts applies this to each cell and keeps the
 * rows' shape.
 */
#include "CellText.h"

#include "DateTimeText.h"
#include "FractionText.h"
#include "GeneralNumber.h"

#include <QStringList>

namespace vorvel {

namespace {

using platform::NumberFormat;
using platform::SheetCell;

QStringView trimmedStart(QStringView text)
{
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    return text.mid(start);
}

QStringView trimmedEnd(QStringView text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

// Stored text with what its format puts before and after it, less the
// blanks at the outer ends (accounting formats pad text with them).
QString textAsShown(const SheetCell& cell)
{
    // Empty stored text, or text the shown form does not contain, is returned as stored. With
    // shown "  No. 7  " and text "7", the result is "No. 7".
    const qsizetype at = cell.text.isEmpty() ? -1 : cell.shown.indexOf(cell.text);
    if (at < 0)
        return cell.text;
    const QStringView shown(cell.shown);
    return trimmedStart(shown.left(at)).toString() + cell.text + trimmedEnd(shown.mid(at + cell.text.size())).toString();
}

// The office spells Excel's built-in short date (14) and short date with
// time (22) after its own locale when it reads a workbook: M/D/YYYY in
// English, YYYY-M-D in Chinese, in that language or the office's own.
// Both stand for the Chinese form.
QStringView chineseCodeOf(const NumberFormat& format)
{
    // The predefined date formats map to fixed Chinese codes, whatever code they carry.
    switch (format.predefined) {
        case NumberFormat::Predefined::ShortDate:
            return u"YYYY/M/D";
        case NumberFormat::Predefined::LongDate:
            return u"YYYY\"年\"M\"月\"D\"日\"";
        case NumberFormat::Predefined::ShortDateTime:
            return u"YYYY/M/D H:MM";
        default:
            break;
    }
    // A format with no language counts as both English and Chinese, so either spelling of the
    // short date matches it.
    const bool english = format.language.isEmpty() || format.language == u"en-US";
    const bool chinese = format.language.isEmpty() || format.language == u"zh-CN";
    if ((english && format.code == u"M/D/YYYY") || (chinese && format.code == u"YYYY-M-D"))
        return u"YYYY/M/D";
    if ((english && format.code == u"M/D/YYYY H:MM") || (chinese && format.code == u"YYYY-M-D H:MM"))
        return u"YYYY/M/D H:MM";
    // Any other code is used as it stands.
    return format.code;
}

QString numberText(const SheetCell& cell)
{
    const NumberFormat& format = cell.format;
    switch (format.predefined) {
        case NumberFormat::Predefined::General:
        case NumberFormat::Predefined::Text:
            // General and Text formats ignore the sheet's rendering entirely.
            return generalNumberText(cell.number);
        case NumberFormat::Predefined::Boolean:
            return cell.number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        default:
            break;
    }
    // Fractions are tried first. Date and time text is tried only for formats that show a date or
    // time or are predefined, and an unreadable code falls through to the sheet's rendering.
    if (const std::optional<QString> text = fractionText(cell.number, format.code))
        return trimmedEnd(trimmedStart(*text)).toString();
    if (format.showsDateOrTime || format.predefined != NumberFormat::Predefined::None) {
        if (const std::optional<QString> text = dateTimeText(cell.number, cell.nullDate, chineseCodeOf(format)))
            return *text;
    }
    // The fallback keeps the office's rendering and trims only its outer blanks.
    return trimmedEnd(trimmedStart(cell.shown)).toString();
}

}  // namespace

QString cellText(const SheetCell& cell)
{
    switch (cell.kind) {
        case SheetCell::Kind::Empty:
            return {};
        case SheetCell::Kind::Text:
            return textAsShown(cell);
        case SheetCell::Kind::Number:
            return numberText(cell);
        case SheetCell::Kind::Logical:
            return cell.number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        case SheetCell::Kind::Error:
            break;
    }
    // Only errors reach this point, and they keep the shown text untrimmed.
    return cell.shown;
}

QList<QStringList> cellTexts(const platform::SheetCells& cells)
{
    QList<QStringList> rows;
    rows.reserve(cells.size());
    for (const QList<SheetCell>& row : cells) {
        QStringList texts;
        texts.reserve(row.size());
        for (const SheetCell& cell : row)
            texts.append(cellText(cell));
        rows.append(texts);
    }
    return rows;
}

}  // namespace vorvel
