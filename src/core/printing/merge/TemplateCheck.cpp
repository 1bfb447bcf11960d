/*
 * Vets a template before a run: file-level refusals come first without the office, then the office
 * opens the template to learn whether it rejects it and whether its text holds any placeholder of
 * the roster's value columns. Everything lands in one TemplateCheck, where a refusal, an
 * unreachable office and a missing placeholder are reported separately.
 */
#include "TemplateCheck.h"

#include "core/settings/RegularFile.h"
#include "core/word/Placeholders.h"
#include "core/word/WordSession.h"

#include <QFileInfo>

namespace vorvel {

namespace {

QString refused(const QString& templatePath, const QString& why)
{
    // The template path is appended only when the reason does not already name it, so the path
    // never shows twice.
    if (why.contains(templatePath))
        return QStringLiteral("模板不能用来打印：%1").arg(why);
    return QStringLiteral("模板不能用来打印：%1\n%2").arg(why, templatePath);
}

}  // namespace

bool holdsPlaceholder(const QString& text, int valueColumns)
{
    for (int column = 1; column <= valueColumns; ++column)
        for (const QString& form : placeholderForms(column))
            if (text.contains(form))
                return true;
    return false;
}

std::optional<QString> templateFileRefusal(const QString& templatePath)
{
    const std::expected<qint64, FileReadError> size = checkRegularFile(templatePath);
    // A missing file is not refused here; any other read error is, with its own message.
    if (!size && size.error().kind != FileReadError::Kind::Missing)
        return refused(templatePath, size.error().message);
    if (size && *size == 0)
        return refused(templatePath, QStringLiteral("模板文件是空的（0 字节）"));
    return std::nullopt;
}

TemplateCheck checkTemplate(WordSession& session, const QString& templatePath, int valueColumns)
{
    TemplateCheck check;
    if (std::optional<QString> refusal = templateFileRefusal(templatePath)) {
        check.refusal = std::move(refusal);
        return check;
    }
    // A missing template reaches here with no refusal and is left for each record to report.
    if (!QFileInfo(templatePath).isFile())
        return check;
    if (Result<> connected = session.connect(); !connected) {
        check.officeDown = connected.error();
        return check;
    }
    const Result<platform::DocumentRef> document = session.openDocument(templatePath);
    if (!document) {
        // The office's words say which: a password, or no Word document.
        if (!document.error().officeDown())
            check.refusal =
                refused(templatePath, document.error().detail.isEmpty() ? document.error().reason : document.error().detail);
        return check;
    }
    const Result<QString> text = session.readText(*document);
    (void)session.closeDocument(*document);
    if (text)
        check.hasPlaceholder = holdsPlaceholder(*text, valueColumns);
    return check;
}

}  // namespace vorvel
