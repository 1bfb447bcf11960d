/*
 * Builds a minimal one-sheet .xlsx workbook in memory and writes it to disk, with cell styles that
 * point at number-format ids directly. writeXlsx walks the rows once, emitting each cell's XML and
 * collecting the distinct (format id, code) pairs as cell styles. It then builds styles.xml from
 * those pairs and wraps the rows in sheet1.xml. Both go into storedZip together with the fixed
 * package parts. A failure to write the file throws.
 */
#include "ExcelXlsx.h"

#include "core/platform/CellAddress.h"
#include "StoredZip.h"

#include <QFile>
#include <QMap>
#include <stdexcept>

namespace vorvel::test {

namespace {

// Replaces & first so that the ampersands of entities added afterwards are not escaped again, for
// example "a<b" becomes "a&lt;b". The same helper serves attribute values and element text, hence
// the quote.
QString escaped(QString text)
{
    return text.replace(u'&', QStringLiteral("&amp;"))
        .replace(u'<', QStringLiteral("&lt;"))
        .replace(u'"', QStringLiteral("&quot;"));
}

// These are the fixed parts of the package: content types, the root relation to the workbook, a
// workbook of one sheet, and its relations to the sheet and to styles.xml, which match the two
// parts writeXlsx generates.
const char* const kContentTypes =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/></Types>)";
const char* const kRootRelations =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)";
const char* const kWorkbook =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="名单" sheetId="1" r:id="rId1"/></sheets></workbook>)";
const char* const kWorkbookRelations =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>)";

}  // namespace

void writeXlsx(const QString& path, const QList<QList<XlsxCell>>& rows)
{
    // One cell style per distinct format; style 0 is General.
    QList<std::pair<int, QString>> formats = {{0, QString()}};
    // Custom codes keyed by id. The map keeps one code per id, the last one seen, and yields them
    // in ascending id order.
    QMap<int, QString> codes;
    QString sheetRows;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        QString cells;
        for (qsizetype c = 0; c < rows.at(r).size(); ++c) {
            const XlsxCell& cell = rows.at(r).at(c);
            const std::pair<int, QString> format{cell.formatId, cell.code};
            // A cell's style index is the position of its (id, code) pair in formats, which is
            // also its position in cellXfs. For three cells with ids 0, 14 and 14 the styles come
            // out as 0, 1 and 1.
            qsizetype style = formats.indexOf(format);
            if (style < 0) {
                style = formats.size();
                formats.append(format);
            }
            // Only ids from 164 up are declared in numFmts; lower ids appear in their xf with no
            // code.
            if (cell.formatId >= 164)
                codes.insert(cell.formatId, cell.code);
            // cellAddress takes a 1-based column and then a 1-based row, so loop indices (c, r) =
            // (0, 0) give the first cell.
            const QString reference = cellAddress(int(c) + 1, int(r) + 1);
            switch (cell.type) {
                // Numbers and booleans are inserted unescaped, as the file would hold them.
                case XlsxCell::Type::Number:
                    cells += QStringLiteral(R"(<c r="%1" s="%2"><v>%3</v></c>)").arg(reference).arg(style).arg(cell.value);
                    break;
                case XlsxCell::Type::Text:
                    // Text is stored inline, because the package has no shared-strings part.
                    // xml:space keeps leading and trailing spaces.
                    cells += QStringLiteral(R"(<c r="%1" s="%2" t="inlineStr"><is><t xml:space="preserve">%3</t></is></c>)")
                                 .arg(reference)
                                 .arg(style)
                                 .arg(escaped(cell.value));
                    break;
                case XlsxCell::Type::Boolean:
                    cells += QStringLiteral(R"(<c r="%1" s="%2" t="b"><v>%3</v></c>)").arg(reference).arg(style).arg(cell.value);
                    break;
                case XlsxCell::Type::Error:
                    cells += QStringLiteral(R"(<c r="%1" s="%2" t="e"><v>%3</v></c>)")
                                 .arg(reference)
                                 .arg(style)
                                 .arg(escaped(cell.value));
                    break;
            }
        }
        // Rows are numbered from 1 in order, and a row with no cells still gets an empty row
        // element.
        sheetRows += QStringLiteral(R"(<row r="%1">%2</row>)").arg(r + 1).arg(cells);
    }
    QString numFmts;
    // One numFmt per custom id in ascending order, so the count written is codes.size().
    for (auto code = codes.cbegin(); code != codes.cend(); ++code)
        numFmts += QStringLiteral(R"(<numFmt numFmtId="%1" formatCode="%2"/>)").arg(code.key()).arg(escaped(code.value()));
    QString xfs;
    // One xf per distinct format, in the order first seen, so entry 0 is the General style that
    // all unformatted cells share.
    for (const auto& [id, code] : formats)
        xfs += QStringLiteral(R"(<xf numFmtId="%1" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>)").arg(id);
    // The cellXfs count is formats.size(), which is at least 1 because General is always present.
    // The two fills are the default pair.
    const QString styles = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><numFmts count="%1">%2</numFmts><fonts count="1"><font><sz val="11"/><name val="宋体"/></font></fonts><fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills><borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders><cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs><cellXfs count="%3">%4</cellXfs></styleSheet>)")
                               .arg(codes.size())
                               .arg(numFmts)
                               .arg(formats.size())
                               .arg(xfs);
    const QString sheet = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>%1</sheetData></worksheet>)")
                              .arg(sheetRows);
    // These part names must match the targets in the fixed relation and content-type parts above.
    const QByteArray archive = storedZip({
        {"[Content_Types].xml", kContentTypes},
        {"_rels/.rels", kRootRelations},
        {"xl/workbook.xml", kWorkbook},
        {"xl/_rels/workbook.xml.rels", kWorkbookRelations},
        {"xl/styles.xml", styles.toUtf8()},
        {"xl/worksheets/sheet1.xml", sheet.toUtf8()},
    });
    QFile file(path);
    // Truncate drops any earlier file. A short write throws just as a failed open does.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(archive) != archive.size())
        throw std::runtime_error("cannot write the workbook");
}

}  // namespace vorvel::test
