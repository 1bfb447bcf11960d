#pragma once

#include "backends/office/connection/OfficeConnection.h"

#include <com/sun/star/frame/XModel.hpp>

#include <QString>
#include <QStringList>

namespace vorvel::office {

// How the body of a text document is laid out, paragraph by paragraph: its
// style, alignment, indents and spacing, and each run's text with its type
// and size. Tables count as such, without their contents.
QStringList bodyLook(const css::uno::Reference<css::frame::XModel>& model);

// Why copies of the template at path, joined into one document, would not
// look as the template loaded alone does (its bodyLook(), read while it was
// loaded: the office does not insert a file it has open); empty when they
// would. The
// office takes a file into a document with defaults of its own where the
// file says nothing: a Word 2007 file written by Word gets 11 pt type
// inserted where it has 12 pt loaded, and its lines break elsewhere.
QString joinedUnlikeAlone(OfficeConnection& connection, const QStringList& alone, const QString& path);

}  // namespace vorvel::office
