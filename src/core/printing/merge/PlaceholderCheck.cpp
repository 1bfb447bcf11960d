/*
 * Finds every bar-number-bar text in a template's text, accepting ASCII or full-width bars and
 * digits, and sorts each into misspelt or missing. placeholderProblems() turns the two lists into
 * one operator line with fixed endings, and withoutPlaceholderProblems() recognises its parts by
 * those endings.
 */
#include "PlaceholderCheck.h"

#include "core/word/Placeholders.h"

#include <QRegularExpression>
#include <QStringList>

namespace vorvel {

namespace {

// The number written with ASCII or full-width digits, or both.
int numberOf(const QString& digits)
{
    // Full-width digits map to ASCII by their offset from U+FF10, so "１２" and "1２" both become
    // "12".
    QString ascii = digits;
    for (QChar& c : ascii) {
        if (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19)
            c = QChar(char16_t(u'0' + (c.unicode() - 0xFF10)));
    }
    bool ok = false;
    // toInt fails on a number too large for an int, for example eleven nines; -1 then skips the
    // spelling test and is reported as missing.
    const int number = ascii.toInt(&ok);
    // Too long to be a column: no column has it.
    return ok ? number : -1;
}

void addOnce(QStringList& list, const QString& text)
{
    if (!list.contains(text))
        list.append(text);
}

}  // namespace

PlaceholderIssues placeholderIssues(const QString& templateText, int recordColumns)
{
    static const QRegularExpression candidate(QStringLiteral("[|｜]([0-9０-９]+)[|｜]"));
    PlaceholderIssues issues;
    QStringList& missing = issues.missing;
    QStringList& misspelt = issues.misspelt;
    for (const QRegularExpressionMatch& match : candidate.globalMatch(templateText)) {
        const QString spelling = match.captured(0);
        const int number = numberOf(match.captured(1));
        // The spelling test comes first, so a misspelt text is never also listed as missing;
        // "|05|" gives 5, and unless placeholderForms(5) lists "|05|" it is misspelt.
        if (number >= 0 && !placeholderForms(number).contains(spelling))
            addOnce(misspelt, spelling);
        else if (number < 1 || number > recordColumns)
            addOnce(missing, spelling);
    }
    return issues;
}

namespace {

const QString kMissingEnd = QStringLiteral(" 在名册中没有对应的列");
const QString kMisspeltEnd = QStringLiteral(" 的写法不对（竖线或数字的全角半角要一致），不会被替换");

}  // namespace

QString withoutPlaceholderProblems(const QString& line)
{
    // Splits on the same full-width "；" that placeholderProblems() joins with and drops only the
    // parts with one of its two endings; the operator's other parts keep their order.
    QStringList parts = line.split(u'；');
    parts.removeIf([](const QString& part) { return part.endsWith(kMissingEnd) || part.endsWith(kMisspeltEnd); });
    return parts.join(u'；');
}

QString placeholderProblems(const QString& templateText, int recordColumns)
{
    const auto [missing, misspelt] = placeholderIssues(templateText, recordColumns);
    QStringList parts;
    if (!missing.isEmpty())
        parts.append(QStringLiteral("模板中的 %1").arg(missing.join(u'、')) + kMissingEnd);
    // Only the first part in the line starts with "模板中的 ".
    if (!misspelt.isEmpty())
        parts.append((missing.isEmpty() ? QStringLiteral("模板中的 ") : QString()) + misspelt.join(u'、') + kMisspeltEnd);
    return parts.join(u'；');
}

}  // namespace vorvel
