#pragma once

#include <QColor>
#include <QString>

namespace vorvel::test {

// A flat XML text document of one A4 page layout: the master page's content
// (header, footer), the body, and what goes before the page layout (font
// declarations, office:styles).
QString flatDocument(const QString& masterPage, const QString& body, const QString& styles = {});
// The certificate template: placeholders in every spelling, in the body, a
// table, the header, the footer, a text frame and a drawing text box.
QString placeholderTemplateFodt();
// A page with nothing on it.
QString blankPageFodt();
// A page whose left pages have a header of their own.
QString leftHeaderFodt();
// Writes a flat XML document to fodtPath.
void writeText(const QString& path, const QString& text);
// A small one-colour JPEG made with ImageMagick.
void makeJpeg(const QString& path, const QString& colour);
// Saves the document or workbook at source as target, in the office's
// format `filter` ("MS Word 97", "MS Excel 97") and protected by a password,
// with a cold office of its own driven through Python (python3-uno).
void makePasswordProtected(const QString& source, const QString& target, const QString& filter);
// True when the file is an OLE compound file holding a Word document stream.
bool isWord97File(const QString& path);

}  // namespace vorvel::test
