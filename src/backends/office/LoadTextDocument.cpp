/*
 * Loads a file into the office as a hidden text document with macros and document updates turned
 * off. It returns the model, or an empty reference with the reason in error. The path is claimed
 * with the connection's clients before loading and released on every failure, whether the load
 * throws or returns something that is not usable text.
 */
#include "LoadTextDocument.h"

#include "CloseModel.h"
#include "LoadChecks.h"
#include "UnoBridge.h"

#include <com/sun/star/document/MacroExecMode.hpp>
#include <com/sun/star/document/UpdateDocMode.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/text/XTextDocument.hpp>

using namespace css;
using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace vorvel::office {

Reference<frame::XModel> loadTextDocument(OfficeConnection& connection, const QString& absolutePath,
                                          const QString& shownPath, QString* error)
{
    // Claimed before loading, so another Vorvel never takes it for an orphan.
    connection.clients().add(absolutePath);
    const Reference<frame::XComponentLoader> loader(connection.desktop(), UNO_QUERY_THROW);
    Reference<frame::XModel> model;
    try {
        model.set(loader->loadComponentFromURL(fileUrl(absolutePath), ascii("_blank"), 0,
                      properties({
                          property("Hidden", Any(true)),
                          property("MacroExecutionMode", Any(document::MacroExecMode::NEVER_EXECUTE)),
                          property("UpdateDocMode", Any(document::UpdateDocMode::NO_UPDATE)),
                      })),
                  UNO_QUERY);
    } catch (...) {
        // The claim is dropped before the exception is rethrown to the caller, so a failed load
        // never leaves the path claimed.
        connection.clients().remove(absolutePath);
        throw;
    }
    // What the office cannot recognise it reads as plain text; a damaged
    // file must not be printed as lines of its bytes.
    if (!model.is() || !Reference<text::XTextDocument>(model, UNO_QUERY).is() || loadedAsPlainText(model)) {
        if (model.is())
            closeModel(model);
        connection.clients().remove(absolutePath);
        // The password check runs only when no model came back at all; a model that loaded as
        // something other than text is reported as unusable.
        if (!model.is() && asksForPassword(loader, fileUrl(absolutePath)))
            *error = QStringLiteral("文件有密码保护，请先在 Word 中去掉密码：%1").arg(shownPath);
        else
            *error = QStringLiteral("无法作为文字文档打开（不是 Word 文档，或者已经损坏）：%1").arg(shownPath);
        return {};
    }
    return model;
}

}  // namespace vorvel::office
