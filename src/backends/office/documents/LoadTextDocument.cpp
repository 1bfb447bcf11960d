#include "LoadTextDocument.h"

#include "ClaimedLoad.h"
#include "LoadChecks.h"

#include <com/sun/star/text/XTextDocument.hpp>

using namespace css;
using css::uno::Reference;
using css::uno::UNO_QUERY;

namespace vorvel::office {

Result<Reference<frame::XModel>> loadTextDocument(OfficeConnection& connection, const QString& absolutePath,
                                                  const QString& shownPath)
{
    const Reference<frame::XModel> model = loadClaimed(connection, absolutePath);
    // What the office cannot recognise it reads as plain text; a damaged
    // file must not be printed as lines of its bytes.
    if (!model.is() || !Reference<text::XTextDocument>(model, UNO_QUERY).is() || loadedAsPlainText(model)) {
        if (rejectLoad(connection, absolutePath, model))
            return failed(QStringLiteral("文件有密码保护，请先在 Word 中去掉密码：%1").arg(shownPath));
        return failed(QStringLiteral("无法作为文字文档打开（不是 Word 文档，或者已经损坏）：%1").arg(shownPath));
    }
    return model;
}

}  // namespace vorvel::office
