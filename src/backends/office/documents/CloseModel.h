#pragma once

#include <com/sun/star/frame/XModel.hpp>

namespace vorvel::office {

// Closes a document or workbook without saving; one that vetoes the close
// (busy with something of its own) is disposed all the same.
void closeModel(const css::uno::Reference<css::frame::XModel>& model);

}  // namespace vorvel::office
