/*
 * Checks what a load into the office produced. loadFilterOf() reads the filter name from the
 * model's load arguments, and loadedAsPlainText() compares it with the office's plain-text
 * filters. asksForPassword() reloads a file read-only through a PasswordNoticer, which records any
 * password request and answers every request with abort.
 */
#include "LoadChecks.h"

#include "CloseModel.h"
#include "LoadArguments.h"
#include "backends/office/connection/UnoBridge.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/task/XInteractionAbort.hpp>
#include <com/sun/star/task/XInteractionHandler.hpp>
#include <com/sun/star/task/XInteractionRequest.hpp>
#include <cppuhelper/implbase1.hxx>

#include <atomic>

using namespace css;
using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY;

namespace vorvel::office {

namespace {

// Notes a request for a password (of any kind: Word, Excel, ODF) and
// aborts whatever the office asks.
class PasswordNoticer : public cppu::WeakImplHelper1<task::XInteractionHandler> {
public:
    // A substring match on the request's type name covers every password request type, whichever
    // kind of document asks. The first abort continuation offered is selected; if none is offered,
    // nothing is selected.
    void SAL_CALL handle(const Reference<task::XInteractionRequest>& request) override
    {
        if (request->getRequest().getValueTypeName().indexOf(ascii("PasswordRequest")) >= 0)
            m_asked = true;
        const uno::Sequence<Reference<task::XInteractionContinuation>> continuations = request->getContinuations();
        for (sal_Int32 i = 0; i < continuations.getLength(); ++i) {
            const Reference<task::XInteractionAbort> abort(continuations[i], UNO_QUERY);
            if (abort.is()) {
                abort->select();
                return;
            }
        }
    }
    bool asked() const { return m_asked; }

private:
    // Set on the bridge's thread.
    std::atomic<bool> m_asked = false;
};

}  // namespace

rtl::OUString loadFilterOf(const Reference<frame::XModel>& model)
{
    rtl::OUString name;
    // If FilterName occurs more than once, the last one wins; with none, the result is empty.
    for (const beans::PropertyValue& entry : model->getArgs()) {
        if (entry.Name == ascii("FilterName"))
            entry.Value >>= name;
    }
    return name;
}

bool loadedAsPlainText(const Reference<frame::XModel>& model)
{
    const rtl::OUString filter = loadFilterOf(model);
    // The two import filters the office uses for plain text.
    return filter == ascii("Text") || filter == ascii("Text (encoded)");
}

bool asksForPassword(const Reference<frame::XComponentLoader>& loader, const rtl::OUString& url)
{
    // The raw pointer is kept only to read asked(). The UNO reference owns the object and keeps it
    // alive until the function returns.
    PasswordNoticer* noticer = new PasswordNoticer;
    const Reference<task::XInteractionHandler> handler(noticer);
    try {
        const Reference<frame::XModel> model(loader->loadComponentFromURL(url, ascii("_blank"), 0,
                                                                          loadArguments({
                                                                              property("ReadOnly", Any(true)),
                                                                              property("InteractionHandler", Any(handler)),
                                                                          })),
                                             UNO_QUERY);
        // A load can still give a model despite the handler; it is closed so that it does not stay
        // open.
        if (model.is())
            closeModel(model);
    } catch (const uno::Exception&) {
        // An aborted load may end in an exception; the handler has seen the question.
    }
    // Read after the load has returned, or has thrown, so every request has already been handled.
    return noticer->asked();
}

}  // namespace vorvel::office
