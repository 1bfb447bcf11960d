/*
 * Answers, for a font name, whether an installed font carries it and, if none does, which family
 * fontconfig would use instead. It uses one private FcConfig, loaded from the configuration
 * FontMap writes into the profile folder, or fontconfig's default configuration when that fails.
 * resolve() first lists fonts by family; only when none carries the name does it match with the
 * default font language added.
 */
#include "OfficeFontResolver.h"

#include "FontMap.h"

#include <QFile>
#include <fontconfig/fontconfig.h>

namespace vorvel::office {

namespace {

// The family name of a matched font in Chinese where it has one.
QString familyOf(FcPattern* font)
{
    // Walks the pattern's family names by index until none is left. It returns the first whose
    // language starts with "zh", or else the first name. For families "SimSun" (en) and "宋体"
    // (zh-cn) it returns "宋体".
    QString first;
    for (int i = 0;; ++i) {
        FcChar8* family = nullptr;
        if (FcPatternGetString(font, FC_FAMILY, i, &family) != FcResultMatch)
            break;
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(family));
        if (first.isEmpty())
            first = name;
        FcChar8* language = nullptr;
        if (FcPatternGetString(font, FC_FAMILYLANG, i, &language) == FcResultMatch &&
            QString::fromUtf8(reinterpret_cast<const char*>(language)).startsWith(QStringLiteral("zh")))
            return name;
    }
    return first;
}

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

Pattern familyPattern(const QString& name)
{
    Pattern pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.toUtf8().constData()));
    return pattern;
}

}  // namespace

struct OfficeFontResolver::Private {
    FcConfig* config = nullptr;
};

OfficeFontResolver::OfficeFontResolver(const OfficeSettings& settings)
    : d(std::make_unique<Private>())
{
    d->config = FcConfigCreate();
    const QString file = fonts::writeConfiguration(settings.profileFolder);
    const QByteArray path = QFile::encodeName(file);
    // Without the map the answers are still the system's.
    if (file.isEmpty() || !FcConfigParseAndLoad(d->config, reinterpret_cast<const FcChar8*>(path.constData()), FcTrue)) {
        FcConfigDestroy(d->config);
        d->config = FcInitLoadConfig();
    }
    // Builds the font set once, so each resolve() queries the same list.
    FcConfigBuildFonts(d->config);
}

OfficeFontResolver::~OfficeFontResolver()
{
    if (d->config)
        FcConfigDestroy(d->config);
}

platform::FontMatch OfficeFontResolver::resolve(const QString& fontName)
{
    platform::FontMatch match;
    // A blank name returns the default match: not installed, with an empty family.
    if (!d->config || fontName.trimmed().isEmpty())
        return match;

    // Installed: some font carries the name, in any of its languages.
    const Pattern wanted = familyPattern(fontName.trimmed());
    // Asks only for the family, enough to count fonts whose family matches the wanted name.
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* listed = FcFontList(d->config, wanted.get(), objects);
    FcObjectSetDestroy(objects);
    match.installed = listed && listed->nfont > 0;
    if (listed)
        FcFontSetDestroy(listed);
    if (match.installed) {
        match.family = fontName.trimmed();
        return match;
    }

    const Pattern pattern = familyPattern(fontName.trimmed());
    // The language is added so substitution prefers fonts that cover it. Config substitution then
    // default substitution must run before FcFontMatch.
    FcPatternAddString(pattern.get(), FC_LANG,
                       reinterpret_cast<const FcChar8*>(fonts::defaultFontLanguage().toUtf8().constData()));
    FcConfigSubstitute(d->config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const Pattern font(FcFontMatch(d->config, pattern.get(), &result));
    if (font)
        match.family = familyOf(font.get());
    return match;
}

}  // namespace vorvel::office
