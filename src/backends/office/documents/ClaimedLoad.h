#pragma once

#include "backends/office/connection/OfficeConnection.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/frame/XModel.hpp>

#include <QString>
#include <vector>

// Loading a file into the office on behalf of this program. A loaded file is
// claimed in the connection's OfficeClients, so that another Vorvel never
// takes it for an orphan; each caller decides what it accepts.
namespace vorvel::office {

// Loads the file with loadArguments and the extra ones, claimed before the
// load starts. Null when the office gave nothing; the claim is dropped again
// when the load throws.
css::uno::Reference<css::frame::XModel> loadClaimed(OfficeConnection& connection, const QString& absolutePath,
                                                    const std::vector<css::beans::PropertyValue>& extra = {});

// Gives up a load the caller does not accept: closes the model, if any, and
// drops the claim. True when nothing was loaded because the file asks for a
// password.
bool rejectLoad(OfficeConnection& connection, const QString& absolutePath, const css::uno::Reference<css::frame::XModel>& model);

}  // namespace vorvel::office
