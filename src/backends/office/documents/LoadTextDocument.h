#pragma once

#include "backends/office/connection/OfficeConnection.h"
#include "core/platform/Result.h"

#include <com/sun/star/frame/XModel.hpp>

#include <QString>

namespace vorvel::office {

// Loads a text document into the office: hidden, without running macros or
// updating links, claimed in the connection's OfficeClients for as long as
// it stays loaded. Fails in the operator's words (naming shownPath) when
// the office cannot take the file for a text document; failures of the
// office itself are thrown.
Result<css::uno::Reference<css::frame::XModel>> loadTextDocument(OfficeConnection& connection, const QString& absolutePath,
                                                                 const QString& shownPath);

}  // namespace vorvel::office
