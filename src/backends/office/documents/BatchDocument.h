#pragma once

#include "backends/office/connection/OfficeConnection.h"
#include "core/platform/Result.h"

#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/text/XText.hpp>

#include <QString>
#include <memory>
#include <vector>

namespace vorvel::office {

// The document copies of a template are joined in: the template itself,
// loaded afresh, so that its page styles, headers and footers hold; it loses
// its body and shapes and takes in files one after another, each from a page
// of its own and page for page as it would be drawn alone. Closed when it
// goes. Failures of the office are thrown.
class BatchDocument {
public:
    // Fails in the operator's words for a template that is not there or is
    // no text document.
    static Result<std::unique_ptr<BatchDocument>> load(OfficeConnection& connection, const QString& templatePath);
    ~BatchDocument();
    BatchDocument(const BatchDocument&) = delete;
    BatchDocument& operator=(const BatchDocument&) = delete;

    // Appends the document of the file after what is there.
    void append(const QString& path);
    int copies() const { return m_copies; }
    const css::uno::Reference<css::frame::XModel>& model() const { return m_model; }
    QString loadedPath() const { return m_path; }

private:
    BatchDocument(OfficeConnection& connection, QString path, css::uno::Reference<css::frame::XModel> model);

    OfficeConnection& m_connection;
    QString m_path;
    css::uno::Reference<css::frame::XModel> m_model;
    css::uno::Reference<css::text::XText> m_body;
    // The page styles copies take in turn.
    std::vector<rtl::OUString> m_styles;
    int m_copies = 0;
};

}  // namespace vorvel::office
