/*
 * Builds the four spellings of a column placeholder and, from one record's values, the ordered
 * list of replacements for it.
 */
#include "Placeholders.h"

namespace vorvel {

namespace {

const QChar kFullWidthBar(0xFF5C);
constexpr char16_t kFullWidthZero = 0xFF10;

QString fullWidthDigits(const QString& digits)
{
    QString out = digits;
    for (QChar& c : out)
        c = QChar(char16_t(kFullWidthZero + (c.unicode() - u'0')));
    return out;
}

}  // namespace

QStringList placeholderForms(int column)
{
    const QString ascii = QString::number(column);
    const QString wide = fullWidthDigits(ascii);
    return {
        u'|' + ascii + u'|',
        kFullWidthBar + ascii + kFullWidthBar,
        u'|' + wide + u'|',
        kFullWidthBar + wide + kFullWidthBar,
    };
}

QList<Replacement> mergePlan(const QStringList& values)
{
    QList<Replacement> plan;
    plan.reserve(values.size() * 4);
    // Columns count from 1 and values from 0, so column 3 takes values.at(2). Each column adds
    // four entries, which is why the list reserves four per value.
    for (int column = 1; column <= values.size(); ++column)
        for (const QString& form : placeholderForms(column))
            plan.append({form, values.at(column - 1)});
    return plan;
}

}  // namespace vorvel
