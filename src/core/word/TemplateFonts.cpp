/*
 * Lists each distinct template font that is not installed, with the family printed in its place,
 * as one status line for the operator. Names are trimmed and counted once regardless of case, and
 * the line is capped at a fixed number of entries.
 */
#include "TemplateFonts.h"

namespace vorvel {

namespace {

// Beyond these the line would not fit a status line.
constexpr qsizetype kShown = 6;

}  // namespace

QString fontSubstitutionLine(const QStringList& templateFonts, platform::FontResolver& fonts)
{
    QStringList seen;
    QStringList substituted;
    for (const QString& font : templateFonts) {
        const QString name = font.trimmed();
        // Blank names are skipped. A repeat in another case is dropped, so the first spelling met
        // is the one shown and looked up.
        if (name.isEmpty() || seen.contains(name, Qt::CaseInsensitive))
            continue;
        seen.append(name);
        const platform::FontMatch match = fonts.resolve(name);
        if (!match.installed)
            substituted.append(
                QStringLiteral("%1 → %2").arg(name, match.family.isEmpty() ? QStringLiteral("系统默认字体") : match.family));
    }
    if (substituted.isEmpty())
        return {};
    QString line = QStringLiteral("模板字体替换：") + substituted.mid(0, kShown).join(QStringLiteral("，"));
    // The count is the total, not the remainder. With 8 substitutions, the line shows the first
    // six and then " 等 8 种字体".
    if (substituted.size() > kShown)
        line += QStringLiteral(" 等 %1 种字体").arg(substituted.size());
    return line;
}

}  // namespace vorvel
