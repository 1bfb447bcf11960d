#pragma once

#include "backends/office/connection/UnoBridge.h"
#include "core/platform/DocumentEngine.h"
#include "core/platform/Result.h"

#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

namespace vorvel::office {

// Puts a custom shape of the AutoShape's form on the document's first page,
// filled with the picture stretched to the shape. Throws the office's
// exceptions; a picture that cannot be read adds no shape and fails.
Result<> insertPictureShape(const css::uno::Reference<css::uno::XComponentContext>& context,
                            const css::uno::Reference<css::frame::XModel>& model, const platform::PictureShape& shape);

}  // namespace vorvel::office
