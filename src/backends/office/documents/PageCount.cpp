#include "PageCount.h"

#include "backends/office/connection/UnoBridge.h"

#include <com/sun/star/beans/XPropertySet.hpp>

using namespace css;
using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

namespace vorvel::office {

int laidOutPageCount(const Reference<frame::XModel>& model)
{
    // The view's count formats the document first; the document's statistics
    // may lag behind.
    const Reference<beans::XPropertySet> view(model->getCurrentController(), UNO_QUERY_THROW);
    sal_Int32 pages = 0;
    view->getPropertyValue(ascii("PageCount")) >>= pages;
    return int(pages);
}

}  // namespace vorvel::office
