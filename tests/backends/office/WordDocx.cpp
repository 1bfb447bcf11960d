/*
 * Writes a minimal .docx from fixed package parts. These are the content types, the package
 * relationship to word/document.xml, the document's relationship to styles.xml, a styles part
 * carrying the given run defaults, and a body holding the given paragraphs before one section.
 * storedZip packs them uncompressed, and they are written to path in one call.
 */
#include "WordDocx.h"

#include "StoredZip.h"

#include <QFile>
#include <stdexcept>

namespace vorvel::test {

void writeWordDocx(const QString& path, const QString& paragraphs, const QString& runDefaults)
{
    // Parts ending in .rels or .xml get default types; the two overrides mark the main document
    // and the styles part.
    const QByteArray types =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/><Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/></Types>)";
    const QByteArray packageRelations =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>)";
    // Targets here are relative to word/, so styles.xml means word/styles.xml.
    const QByteArray documentRelations =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>)";
    // runDefaults goes in as raw XML inside w:rPr, e.g. <w:sz w:val="24"/>; it is not escaped, so
    // it must be well formed.
    const QByteArray styles = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:docDefaults><w:rPrDefault><w:rPr>%1</w:rPr></w:rPrDefault><w:pPrDefault/></w:docDefaults><w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style></w:styles>)")
                                  .arg(runDefaults)
                                  .toUtf8();
    // paragraphs also go in raw; the section properties after them fix the page size and margins,
    // in twentieths of a point.
    const QByteArray document = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>%1<w:sectPr><w:pgSz w:w="11906" w:h="16838"/><w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440" w:header="720" w:footer="720" w:gutter="0"/></w:sectPr></w:body></w:document>)")
                                    .arg(paragraphs)
                                    .toUtf8();
    QFile file(path);
    // A failed open or write throws; a write error can leave a partial file at path.
    if (!file.open(QIODevice::WriteOnly) || file.write(storedZip({{"[Content_Types].xml", types},
                                                                  {"_rels/.rels", packageRelations},
                                                                  {"word/_rels/document.xml.rels", documentRelations},
                                                                  {"word/styles.xml", styles},
                                                                  {"word/document.xml", document}})) < 0)
        throw std::runtime_error("cannot write the docx fixture");
}

}  // namespace vorvel::test
