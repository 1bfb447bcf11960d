#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace vorvel::test {

// The folder cups-pdf writes into: PDF in the home of the job's user (the
// account's home, whatever HOME says).
QString cupsPdfFolder();
// True when CUPS knows a queue of that name.
bool hasQueue(const QString& printer);
// The finished PDFs written since `since`, oldest first, once `expected` of
// them are there and the printer's queue is empty, or when time is up.
QStringList pdfsSince(const QString& printer, const QDateTime& since, int expected, int timeoutMs = 120000);
// The text of a PDF (pdftotext).
QString pdfText(const QString& pdf);
// How many pictures a PDF holds (pdfimages -list).
int pdfImageCount(const QString& pdf);

}  // namespace vorvel::test
