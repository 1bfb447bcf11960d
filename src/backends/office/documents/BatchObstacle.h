#pragma once

#include <com/sun/star/frame/XModel.hpp>

#include <QString>
#include <QStringList>

namespace vorvel::office {

// Why filled copies of this template, drawn one after another in one
// document, would not come out page for page as each alone: a placeholder in
// a header or footer (the joined document keeps the template's), notes
// (numbered on), a count of all pages, a shape anchored to a page (it stays
// on the page of that number). Empty when nothing stands in the way.
// Failures of the office are thrown.
QString batchObstacleOf(const css::uno::Reference<css::frame::XModel>& model, const QStringList& findTexts);

}  // namespace vorvel::office
