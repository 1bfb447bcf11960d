#pragma once

#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XModel.hpp>

#include <rtl/ustring.hxx>

namespace vorvel::office {

// The import filter the office chose when it loaded the model.
rtl::OUString loadFilterOf(const css::uno::Reference<css::frame::XModel>& model);

// True when the office read the file as plain text: what it makes of a file
// it does not recognise, such as a damaged document.
bool loadedAsPlainText(const css::uno::Reference<css::frame::XModel>& model);

// After a load gave nothing: loads the file once more, as every load is (see
// loadArguments) and read-only, with a handler that answers every question of the office with
// "abort", and tells whether it asked for a password. The normal load has
// no handler, so it never waits for an answer.
bool asksForPassword(const css::uno::Reference<css::frame::XComponentLoader>& loader, const rtl::OUString& url);

}  // namespace vorvel::office
