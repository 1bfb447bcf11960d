/*
 * Picks a UTF-8 locale that exists for the office and builds the environment it starts in.
 * officeLocale takes the first non-empty value of LC_ALL, LC_CTYPE and LANG and splits it into
 * language, territory, codeset and modifier. It keeps that value as it is when the codeset is
 * UTF-8 and the locale exists, tries the same language and territory with two spellings of UTF-8,
 * and otherwise falls back to C.UTF-8. officeEnvironment copies the given environment and
 * overrides the locale and font variables.
 */
#include "OfficeEnvironment.h"

#include "backends/office/documents/FontMap.h"

#include <QRegularExpression>
#include <locale.h>

namespace vorvel::office {

namespace {

const QString kFallback = QStringLiteral("C.UTF-8");

bool isUtf8Codeset(const QString& codeset)
{
    // "UTF-8", "utf-8", "UTF8" and "utf8" all reduce to "utf8"; an absent codeset gives an empty
    // string and fails.
    const QString plain = codeset.toLower().remove(QLatin1Char('-'));
    return plain == QStringLiteral("utf8");
}

}  // namespace

bool localeExists(const QString& name)
{
    // newlocale returns null when the C library has no such locale; a handle that was made is
    // freed at once, because only its existence matters here.
    const locale_t handle = ::newlocale(LC_ALL_MASK, name.toLocal8Bit().constData(), locale_t(nullptr));
    if (handle == locale_t(nullptr))
        return false;
    ::freelocale(handle);
    return true;
}

QString officeLocale(const QProcessEnvironment& environment, const std::function<bool(const QString&)>& exists)
{
    QString current;
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        current = environment.value(QString::fromLatin1(variable));
        if (!current.isEmpty())
            break;
    }
    // language[_territory][.codeset][@modifier]
    static const QRegularExpression pattern(QStringLiteral(R"(^([A-Za-z]{2,3})(_[A-Za-z0-9]+)?(?:\.([^@]*))?(@.*)?$)"));
    const QRegularExpressionMatch parts = pattern.match(current);
    if (!parts.hasMatch())
        return kFallback;  // C, POSIX, empty or a name that is no locale
    // For example "zh_CN.utf8", when installed, is returned with its own spelling of the codeset.
    if (isUtf8Codeset(parts.captured(3)) && exists(current))
        return current;
    const QString base = parts.captured(1) + parts.captured(2);
    for (const QString& codeset : {QStringLiteral("UTF-8"), QStringLiteral("utf8")}) {
        // For example "zh_CN.GBK" tries "zh_CN.UTF-8" and then "zh_CN.utf8"; a modifier such as
        // "@euro" is kept at the end.
        const QString candidate = base + QLatin1Char('.') + codeset + parts.captured(4);
        if (exists(candidate))
            return candidate;
    }
    return kFallback;
}

QProcessEnvironment officeEnvironment(const QProcessEnvironment& environment, const QString& fontsConfiguration)
{
    QProcessEnvironment office = environment;
    const QString locale = officeLocale(environment);
    // LC_ALL wins over every category, so no other variable can name a
    // locale that is missing (which would leave the office in "C").
    office.insert(QStringLiteral("LC_ALL"), locale);
    office.insert(QStringLiteral("LANG"), locale);
    if (!fontsConfiguration.isEmpty())
        office.insert(QStringLiteral("FONTCONFIG_FILE"), fontsConfiguration);
    office.insert(QStringLiteral("FC_LANG"), fonts::defaultFontLanguage());
    return office;
}

}  // namespace vorvel::office
