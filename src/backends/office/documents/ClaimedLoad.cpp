/*
 * Loads files through the desktop's component loader while holding a claim on them in the
 * connection's clients, and drops that claim when a load throws or is rejected.
 */
#include "ClaimedLoad.h"

#include "CloseModel.h"
#include "LoadArguments.h"
#include "LoadChecks.h"
#include "backends/office/connection/UnoBridge.h"

#include <com/sun/star/frame/XComponentLoader.hpp>

using namespace css;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace vorvel::office {

namespace {

Reference<frame::XComponentLoader> loaderOf(OfficeConnection& connection)
{
    return Reference<frame::XComponentLoader>(connection.desktop(), UNO_QUERY_THROW);
}

}  // namespace

Reference<frame::XModel> loadClaimed(OfficeConnection& connection, const QString& absolutePath,
                                     const std::vector<beans::PropertyValue>& extra)
{
    connection.clients().add(absolutePath);
    try {
        return Reference<frame::XModel>(
            loaderOf(connection)->loadComponentFromURL(fileUrl(absolutePath), ascii("_blank"), 0, loadArguments(extra)),
            UNO_QUERY);
    } catch (...) {
        connection.clients().remove(absolutePath);
        throw;
    }
}

bool rejectLoad(OfficeConnection& connection, const QString& absolutePath, const Reference<frame::XModel>& model)
{
    // Closing before dropping the claim keeps the file claimed for as long as the office still
    // holds it.
    if (model.is())
        closeModel(model);
    connection.clients().remove(absolutePath);
    // The password question is asked only when no model came back; a model that did load was
    // simply refused.
    return !model.is() && asksForPassword(loaderOf(connection), fileUrl(absolutePath));
}

}  // namespace vorvel::office
