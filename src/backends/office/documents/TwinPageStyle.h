#pragma once

#include <com/sun/star/frame/XModel.hpp>
#include <rtl/ustring.hxx>

namespace vorvel::office {

// True when the named page style has a first-page header or footer of its own.
bool hasFirstPageOfItsOwn(const css::uno::Reference<css::frame::XModel>& model, const rtl::OUString& name);

// Adds a page style that looks like the named one, with copies of its
// headers and footers, and returns its name. A page is a first page (with
// the first-page header) only where the page style changes, so copies of a
// template drawn one after another alternate between a style and its twin.
// Failures are thrown.
rtl::OUString addTwinPageStyle(const css::uno::Reference<css::frame::XModel>& model, const rtl::OUString& name);

}  // namespace vorvel::office
