#include "QpdfJoiner.h"

#include <QFile>

#include <qpdf/ClosedFileInputSource.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdio>
#include <malloc.h>
#include <exception>
#include <memory>
#include <vector>

namespace vorvel::platform {

bool QpdfJoiner::join(const QStringList& inputs, const QString& output)
{
    m_lastError.clear();
    if (inputs.isEmpty()) {
        m_lastError = QStringLiteral("没有要合并的PDF文件");
        return false;
    }
    // Written beside the output and renamed into place once whole.
    const QString part = output + QStringLiteral(".part");
    const QByteArray partName = QFile::encodeName(part);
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
        QPDFWriter writer(joined, partName.constData());
        writer.write();
    } catch (const std::exception& e) {
        const QString what = QString::fromLocal8Bit(e.what());
        m_lastError = reading.isEmpty() ? what : QStringLiteral("读取 %1 时出错：%2").arg(reading, what);
        QFile::remove(part);
        return false;
    }
    // The inputs' pages took many small blocks, which the C library keeps
    // for the thread that joined; a long session gives them back.
    ::malloc_trim(0);
    if (std::rename(partName.constData(), QFile::encodeName(output).constData()) != 0) {
        m_lastError = QStringLiteral("无法写入 %1").arg(output);
        QFile::remove(part);
        return false;
    }
    return true;
}

}  // namespace vorvel::platform
