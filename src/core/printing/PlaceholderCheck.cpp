/*
 * Scans a template's text for placeholders written as a number between bars, with half- or
 * full-width bars and digits. It reports in one operator line the ones whose number lies outside
 * the roster's columns and the ones spelt in a form that placeholderForms does not list for that
 * number.
 */
#include "PlaceholderCheck.h"

#include "Placeholders.h"

#include <QRegularExpression>
#include <QStringList>

namespace vorvel {

namespace {

// The number written with ASCII or full-width digits, or both.
int numberOf(const QString& digits)
{
    QString ascii = digits;
    for (QChar& c : ascii) {
        // Full-width digits U+FF10 to U+FF19 map onto 0 to 9 by offset: ３ (U+FF13) becomes 3.
        if (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19)
            c = QChar(char16_t(u'0' + (c.unicode() - 0xFF10)));
    }
    bool ok = false;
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

QString placeholderProblems(const QString& templateText, int recordColumns)
{
    static const QRegularExpression candidate(QStringLiteral("[|｜]([0-9０-９]+)[|｜]"));
    QStringList missing;
    QStringList misspelt;
    for (const QRegularExpressionMatch& match : candidate.globalMatch(templateText)) {
        const QString spelling = match.captured(0);
        const int number = numberOf(match.captured(1));
        // A misspelling is reported even when the number fits, and an unparsable number (-1) falls
        // through to missing. For example, a listed spelling of |5| against 3 columns is missing.
        if (number >= 0 && !placeholderForms(number).contains(spelling))
            addOnce(misspelt, spelling);
        else if (number < 1 || number > recordColumns)
            addOnce(missing, spelling);
    }
    QStringList parts;
    if (!missing.isEmpty())
        parts.append(QStringLiteral("模板中的 %1 在名册中没有对应的列").arg(missing.join(u'、')));
    if (!misspelt.isEmpty())
        parts.append(QStringLiteral("%1%2 的写法不对（竖线或数字的全角半角要一致），不会被替换")
                         .arg(missing.isEmpty() ? QStringLiteral("模板中的 ") : QString(), misspelt.join(u'、')));
    return parts.join(u'；');
}

}  // namespace vorvel
