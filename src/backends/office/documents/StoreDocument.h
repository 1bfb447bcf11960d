#pragma once

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/frame/XModel.hpp>

#include <QString>
#include <vector>

// Writing a loaded document to files. The document itself stays as it is,
// where it came from; an existing file is overwritten. Failures are thrown.
namespace vorvel::office {

// A copy written by the office's filter of that name, with the filter's
// extra arguments.
void storeTo(const css::uno::Reference<css::frame::XModel>& model, const QString& path, const QString& filter,
             const std::vector<css::beans::PropertyValue>& extra = {});
// A copy in the format the file's name says (see saveFilterFor).
void storeCopy(const css::uno::Reference<css::frame::XModel>& model, const QString& path);
void storePdf(const css::uno::Reference<css::frame::XModel>& model, const QString& pdfPath);
// A PNG picture of the first page, widthPixels wide, in the page's proportions.
void storeFirstPagePng(const css::uno::Reference<css::frame::XModel>& model, const QString& pngPath, int widthPixels);

}  // namespace vorvel::office
