/*
 * Writes a small text PDF in memory, and reads PDFs back through the pdfinfo, pdftotext and
 * pdftoppm command-line tools, whose standard output is collected. It also reads back everything
 * written to a C stream.
 */
#include "PdfPages.h"

#include <QProcess>
#include <QRegularExpression>

namespace vorvel::test {

namespace {

QByteArray outputBytes(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Waits up to a minute. When the tool is missing or fails, the output is whatever it wrote,
    // possibly nothing.
    process.waitForFinished(60000);
    return process.readAllStandardOutput();
}

QString output(const QString& program, const QStringList& arguments)
{
    return QString::fromUtf8(outputBytes(program, arguments));
}

}  // namespace

// The cross-reference table counts its own offsets.
QByteArray pdfOfPages(const QStringList& texts)
{
    // Objects are numbered from 1 in the order appended: catalog 1, page tree 2, font 3, then page
    // i at 4+2i with its content at 5+2i. Two pages give pages 4 and 6 with contents 5 and 7.
    QList<QByteArray> objects;
    QByteArray kids;
    const int pages = int(texts.size());
    objects.append("<< /Type /Catalog /Pages 2 0 R >>");
    for (int i = 0; i < pages; ++i)
        kids += QByteArray::number(4 + 2 * i) + " 0 R ";
    objects.append("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>");
    objects.append("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (int i = 0; i < pages; ++i) {
        // Text passes through toLatin1, so characters outside Latin-1 do not reach the page as
        // written.
        const QByteArray content = "BT /F1 24 Tf 20 100 Td (" + texts.at(i).toLatin1() + ") Tj ET";
        objects.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Contents " + QByteArray::number(5 + 2 * i) +
                       " 0 R /Resources << /Font << /F1 3 0 R >> >> >>");
        objects.append("<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream");
    }
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // Each object's byte offset is taken before it is appended; the xref entries point at
        // these offsets.
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // Entry 0 is the free-list head, so the count and /Size are the object count plus one.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

int pdfPageCount(const QString& pdf)
{
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(output(QStringLiteral("pdfinfo"), {pdf}));
    // Gives -1 when no "Pages:" line appears, for example when the tool is missing or cannot read
    // the file.
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

QString pdfPageText(const QString& pdf, int page)
{
    const QString number = QString::number(page);
    // Using the same number for first and last page limits the text to that one page; "-" sends it
    // to standard output.
    return output(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), QStringLiteral("-f"), number,
                                                QStringLiteral("-l"), number, pdf, QStringLiteral("-")});
}

QByteArray pdfPageImage(const QString& pdf, int page, int dpi)
{
    const QString number = QString::number(page);
    // No output file name is given, so the greyscale image of the page comes back as the bytes the
    // tool writes to standard output.
    return outputBytes(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
                                                    QStringLiteral("-f"), number, QStringLiteral("-l"), number, pdf});
}

QString pdfDocumentText(const QString& pdf)
{
    return output(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
}

QString streamText(std::FILE* stream)
{
    // Flushing then rewinding reads everything written so far from the start of the stream,
    // whatever the position was.
    std::fflush(stream);
    std::rewind(stream);
    QByteArray bytes;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, stream)) > 0;)
        bytes.append(buffer, qsizetype(n));
    return QString::fromUtf8(bytes);
}

}  // namespace vorvel::test
