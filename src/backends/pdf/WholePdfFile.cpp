#include "WholePdfFile.h"

#include "core/platform/DiskErrors.h"
#include "core/platform/ReplacementFile.h"

#include <QFile>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <stdexcept>
#include <unistd.h>

namespace vorvel::platform {

Result<> writeWholePdf(QPDF& pdf, const QString& output, ReplacementFile::Durability durability)
{
    // Written beside the output and renamed into place once whole.
    ReplacementFile part(output);
    if (!part.open())
        return failed(part.errorString());
    try {
        const std::unique_ptr<FILE, int (*)(FILE*)> file(::fdopen(::dup(part.file().handle()), "wb"), &std::fclose);
        if (!file)
            throw std::runtime_error(std::strerror(errno));
        // The writer keeps the name's pointer, not a copy, for its messages.
        const QByteArray partName = QFile::encodeName(part.partName());
        QPDFWriter writer(pdf, partName.constData(), file.get(), false);
        writer.write();
        // The writer leaves the last buffer unchecked: a full disk shows here.
        if (std::fflush(file.get()) != 0 || std::ferror(file.get()))
            throw std::runtime_error(std::strerror(errno));
    } catch (const std::exception& e) {
        const QString what = QString::fromLocal8Bit(e.what());
        return failed(diskErrorText(0, output, what), what);
    }
    if (!part.commit(durability))
        return failed(part.errorString());
    return {};
}

}  // namespace vorvel::platform
