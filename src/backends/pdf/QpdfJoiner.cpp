#include "QpdfJoiner.h"

#include "WholePdfFile.h"

#include <QFile>

#include <qpdf/ClosedFileInputSource.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <exception>
#include <malloc.h>
#include <memory>
#include <vector>

namespace vorvel::platform {

Result<> QpdfJoiner::join(const QStringList& inputs, const QString& output)
{
    if (inputs.isEmpty())
        return failed(QStringLiteral("没有要合并的PDF文件"));
    Result<> written;
    {
        QPDF joined;
        // The pages stay in their files until the writer copies them.
        std::vector<std::unique_ptr<QPDF>> sources;
        QString reading;
        try {
            joined.emptyPDF();
            QPDFPageDocumentHelper pages(joined);
            for (const QString& input : inputs) {
                reading = input;
                auto file = std::make_shared<ClosedFileInputSource>(QFile::encodeName(input).constData());
                file->stayOpen(true);
                auto source = std::make_unique<QPDF>();
                source->setSuppressWarnings(true);
                source->processInputSource(file);
                for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*source).getAllPages())
                    pages.addPage(page, false);
                file->stayOpen(false);
                sources.push_back(std::move(source));
            }
        } catch (const std::exception& e) {
            const QString what = QString::fromLocal8Bit(e.what());
            return failed(QStringLiteral("读取 %1 时出错：%2").arg(reading, what), what);
        }
        written = writeWholePdf(joined, output);
    }
    // The inputs' pages took many small blocks, which the C library keeps
    // for the thread that joined; a long session gives them back.
    ::malloc_trim(0);
    return written;
}

}  // namespace vorvel::platform
