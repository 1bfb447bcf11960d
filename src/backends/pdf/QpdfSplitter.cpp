/*
 * Cuts one PDF into several files, each taking a run of consecutive pages. split checks that
 * counts and file names pair up and that every count is at least one. writePieces then reads the
 * input once, checks its page total, and walks the pages with one cursor, copying each run into a
 * new document that writeWholePdf writes. An empty output name skips its run. Memory is trimmed
 * only after writePieces has returned, so the source document is already freed by then.
 */
#include "QpdfSplitter.h"

#include "WholePdfFile.h"

#include <QFile>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <exception>
#include <malloc.h>
#include <numeric>
#include <vector>

namespace vorvel::platform {

namespace {

Result<> writePieces(const QString& input, const QList<int>& pageCounts, const QStringList& outputs)
{
    QPDF source;
    std::vector<QPDFPageObjectHelper> pages;
    try {
        source.setSuppressWarnings(true);
        source.processFile(QFile::encodeName(input).constData());
        pages = QPDFPageDocumentHelper(source).getAllPages();
    } catch (const std::exception& e) {
        const QString what = QString::fromLocal8Bit(e.what());
        return failed(QStringLiteral("读取 %1 时出错：%2").arg(input, what), what);
    }
    const int wanted = std::accumulate(pageCounts.begin(), pageCounts.end(), 0);
    // The counts must cover the file exactly: counts {2,3,1} need six pages, and a file of five or
    // seven fails before anything is written.
    if (qsizetype(pages.size()) != wanted)
        return failed(QStringLiteral("PDF %1 有 %2 页，不是预计的 %3 页").arg(input).arg(pages.size()).arg(wanted));
    std::size_t next = 0;
    // A failing piece returns at once; pieces written before it stay on the disk.
    for (qsizetype i = 0; i < outputs.size(); ++i) {
        // Example: counts {2,3,1} with outputs {"a","","c"}: a gets pages 0–1, the cursor jumps
        // from 2 to 5 past the unnamed run, and c gets page 5.
        if (outputs.at(i).isEmpty()) {
            next += std::size_t(pageCounts.at(i));
            continue;
        }
        QPDF piece;
        try {
            piece.emptyPDF();
            QPDFPageDocumentHelper into(piece);
            for (int n = 0; n < pageCounts.at(i); ++n)
                into.addPage(pages.at(next++), false);
        } catch (const std::exception& e) {
            const QString what = QString::fromLocal8Bit(e.what());
            return failed(QStringLiteral("读取 %1 时出错：%2").arg(input, what), what);
        }
        // The pieces are drawings on their way, as the office's own export is.
        if (Result<> written = writeWholePdf(piece, outputs.at(i), ReplacementFile::Durability::Written); !written)
            return written;
    }
    return {};
}

}  // namespace

Result<> QpdfSplitter::split(const QString& input, const QList<int>& pageCounts, const QStringList& outputs)
{
    if (pageCounts.size() != outputs.size() || outputs.isEmpty())
        return failed(QStringLiteral("PDF %1 的拆分方式不对：%2 段页数对应 %3 个文件")
                          .arg(input)
                          .arg(pageCounts.size())
                          .arg(outputs.size()));
    for (const int count : pageCounts) {
        if (count < 1)
            return failed(QStringLiteral("PDF %1 的拆分方式不对：每个文件至少一页").arg(input));
    }
    const Result<> done = writePieces(input, pageCounts, outputs);
    // The pieces' objects took many small blocks; a long session gives them back.
    ::malloc_trim(0);
    return done;
}

}  // namespace vorvel::platform
