#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdio>

namespace vorvel::test {

// A small PDF with one page per text, each page showing its text (Latin-1)
// in Helvetica.
QByteArray pdfOfPages(const QStringList& texts);
// The number of pages of a PDF (pdfinfo); -1 when it cannot be read.
int pdfPageCount(const QString& pdf);
// The text of one page of a PDF, from 1 (pdftotext).
QString pdfPageText(const QString& pdf, int page);

// One page of a PDF drawn in grey at the resolution given (pdftoppm, PGM
// bytes); empty when it cannot be drawn.
QByteArray pdfPageImage(const QString& pdf, int page, int dpi = 50);

// The text of a whole PDF, each page ended by a form feed (pdftotext).
QString pdfDocumentText(const QString& pdf);

// Everything written to a stream so far, read back from its start.
QString streamText(std::FILE* stream);

}  // namespace vorvel::test
