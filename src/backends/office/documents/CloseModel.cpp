/*
 * Closes a document model without saving. It tries close(true) first. When the model offers no
 * close, or a listener vetoes it, it disposes the model instead, and the query throws if the model
 * is not a component either.
 */
#include "CloseModel.h"

#include "backends/office/connection/UnoBridge.h"

#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/util/CloseVetoException.hpp>
#include <com/sun/star/util/XCloseable.hpp>

using namespace css;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace vorvel::office {

void closeModel(const Reference<frame::XModel>& model)
{
    const Reference<util::XCloseable> closeable(model, UNO_QUERY);
    try {
        if (closeable.is()) {
            closeable->close(true);
            return;
        }
    } catch (const util::CloseVetoException&) {
        // Busy with something of its own; disposing ends it all the same.
    }
    Reference<lang::XComponent>(model, UNO_QUERY_THROW)->dispose();
}

}  // namespace vorvel::office
