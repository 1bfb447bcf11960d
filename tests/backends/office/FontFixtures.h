#pragma once

#include "support/PdfPages.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vorvel::test {

// One page of a font fixture: text whose fonts (Asian, and Western when
// given) carry a name, its Asian language marked only when given ("zh-CN",
// "zxx" for no language).
struct FontPage {
    QString asianFont;
    QString text;
    QString westernFont = {};
    QString language = {};
};

// A flat XML text document, one page per entry, 28 pt text.
QString fontPagesFodt(const QList<FontPage>& pages);

// A copy of a TrueType font whose family is named `family` (and, in
// simplified Chinese, `chineseFamily` when given) and whose PostScript name
// is `postscriptName`, as a teacher's copy of a Windows font would be.
void writeRenamedFont(const QString& sourceTtf, const QString& targetTtf, const QString& family, const QString& chineseFamily,
                      const QString& postscriptName);

// The fonts pdffonts lists for one page (1 = the first), subset prefixes
// ("ABCDEF+") dropped.
QStringList pdfFontsOfPage(const QString& pdf, int page);

// How many pages a PDF has (pdfinfo).

// The page drawn in grey at a small resolution (pdftoppm), as PGM bytes.
QByteArray pdfPageRaster(const QString& pdf, int page);

}  // namespace vorvel::test
