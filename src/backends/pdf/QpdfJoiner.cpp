#include "QpdfJoiner.h"

#include "core/platform/DiskErrors.h"
#include "core/platform/ReplacementFile.h"

#include <QFile>

#include <qpdf/ClosedFileInputSource.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <unistd.h>
#include <malloc.h>
#include <exception>
#include <memory>
#include <vector>

namespace vorvel::platform {

Result<> QpdfJoiner::join(const QStringList& inputs, const QString& output)
{
    if (inputs.isEmpty())
        return failed(QStringLiteral("没有要合并的PDF文件"));
    // Written beside the output and renamed into place once whole.
    ReplacementFile part(output);
    if (!part.open())
        return failed(part.errorString());
    QString reading;
    try {
        QPDF joined;
        joined.emptyPDF();
        QPDFPageDocumentHelper pages(joined);
        // The pages stay in their files until the writer copies them.
        std::vector<std::unique_ptr<QPDF>> sources;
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
        reading.clear();
        const std::unique_ptr<FILE, int (*)(FILE*)> file(::fdopen(::dup(part.file().handle()), "wb"), &std::fclose);
        if (!file)
            throw std::runtime_error(std::strerror(errno));
        // The writer keeps the name's pointer, not a copy, for its messages.
        const QByteArray partName = QFile::encodeName(part.partName());
        QPDFWriter writer(joined, partName.constData(), file.get(), false);
        writer.write();
        // The writer leaves the last buffer unchecked: a full disk shows here.
        if (std::fflush(file.get()) != 0 || std::ferror(file.get()))
            throw std::runtime_error(std::strerror(errno));
    } catch (const std::exception& e) {
        const QString what = QString::fromLocal8Bit(e.what());
        return failed(
            reading.isEmpty() ? diskErrorText(0, output, what) : QStringLiteral("读取 %1 时出错：%2").arg(reading, what), what);
    }
    // The inputs' pages took many small blocks, which the C library keeps
    // for the thread that joined; a long session gives them back.
    ::malloc_trim(0);
    if (!part.commit())
        return failed(part.errorString());
    return {};
}

}  // namespace vorvel::platform
