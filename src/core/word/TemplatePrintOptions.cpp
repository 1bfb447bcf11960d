/*
 * Reads and writes each template's copies and sides as one "<copies>,<sides>" text in its own
 * set.ini section. Entries are keyed by templateKey, like the printer binding. kSides ties each
 * Sides value to its stored word and its dialog caption, and fromText and toText convert between
 * that text and JobOptions.
 */
#include "TemplatePrintOptions.h"

#include "TemplateKey.h"
#include "core/settings/SettingsFile.h"
#include "core/settings/TextToInt.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>

namespace vorvel {

namespace {

using Sides = platform::JobOptions::Sides;

QString section() { return QString::fromUtf16(settingKeys::templatePrintOptionsSection); }

struct SidesName {
    Sides sides;
    const char16_t* stored;   // in set.ini
    const char16_t* caption;  // in the options dialog
};

// The order here is the order of sidesCaptions(), so it has to follow the order of
// JobOptions::Sides.
constexpr std::array<SidesName, 3> kSides{{
    {Sides::OneSided, u"单面", u"单面"},
    {Sides::TwoSidedLongEdge, u"双面长边", u"双面（长边翻页）"},
    {Sides::TwoSidedShortEdge, u"双面短边", u"双面（短边翻页）"},
}};

}  // namespace

TemplatePrintOptions::TemplatePrintOptions(SettingsFile& settings)
    : m_settings(settings)
{
}

platform::JobOptions TemplatePrintOptions::forTemplate(const QString& templatePath) const
{
    return fromText(m_settings.read(section(), templateKey(templatePath)));
}

bool TemplatePrintOptions::store(const QString& templatePath, const platform::JobOptions& options)
{
    // The stored value is compared with what forTemplate() reads, so saving the defaults for a
    // template never set writes nothing, since forTemplate() already yields the defaults. An empty
    // path also returns true without writing.
    if (templatePath.isEmpty() || forTemplate(templatePath) == options)
        return true;
    return m_settings.write(section(), templateKey(templatePath), toText(options));
}

QStringList TemplatePrintOptions::sidesCaptions()
{
    QStringList captions;
    for (const SidesName& name : kSides)
        captions.append(QString::fromUtf16(name.caption));
    return captions;
}

QString TemplatePrintOptions::toText(const platform::JobOptions& options)
{
    const auto name = std::find_if(kSides.begin(), kSides.end(), [&](const SidesName& n) { return n.sides == options.sides; });
    // For example, two copies on the long edge give "2,双面长边".
    return QStringLiteral("%1,%2").arg(options.copies).arg(QString::fromUtf16(name->stored));
}

platform::JobOptions TemplatePrintOptions::fromText(const QString& text)
{
    platform::JobOptions options;
    // A comma typed in a Chinese input method counts too.
    const QStringList parts = text.split(QRegularExpression(QStringLiteral("[,，]")));
    const int copies = textToInt(parts.front().trimmed());
    // Anything outside 1..kMaxCopies falls back to one copy. "0" and "1000" both become 1, while
    // "999" is kept.
    options.copies = copies >= 1 && copies <= kMaxCopies ? copies : 1;
    const QString sides = parts.size() > 1 ? parts.at(1).trimmed() : QString();
    // A sides word that matches none of the stored names leaves the JobOptions default in place.
    for (const SidesName& name : kSides)
        if (sides == QString::fromUtf16(name.stored))
            options.sides = name.sides;
    return options;
}

}  // namespace vorvel
