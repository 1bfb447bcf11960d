#pragma once

#include <com/sun/star/frame/XModel.hpp>

namespace vorvel::office {

// The pages of a loaded document, laid out as it would be drawn now. The
// view lays out the whole document for it; failures are thrown.
int laidOutPageCount(const css::uno::Reference<css::frame::XModel>& model);

}  // namespace vorvel::office
