/*
 * Checks how the office's locale and environment are derived from the program's, and how the font
 * map becomes fontconfig text. officeLocale gets a lookup of installed locales, and the table
 * tests give it a fixed list, so their results do not depend on this machine. officeEnvironment is
 * checked for what it adds and for what it passes through. The font map is checked as generated
 * text and then by running fc-match with the written file, so that step and localeExists are the
 * only parts that touch the real system.
 */
#include "backends/office/connection/OfficeEnvironment.h"
#include "backends/office/documents/FontMap.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorvel;
using namespace vorvel::office;

namespace {

// Every environment starts with a HOME holding non-ASCII characters, so later checks can see it
// passed through unchanged. Names are read as Latin-1 and values as UTF-8. An empty list gives an
// environment with no LANG at all.
QProcessEnvironment environmentWith(std::initializer_list<std::pair<const char*, const char*>> variables)
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("HOME"), QStringLiteral("/home/老师"));
    for (const auto& [name, value] : variables)
        environment.insert(QString::fromLatin1(name), QString::fromUtf8(value));
    return environment;
}

}  // namespace

TEST(OfficeLocale, IsTheUsersLanguageWithUtf8WhereInstalledElseCUtf8)
{
    // A machine with Chinese and English in UTF-8 only.
    const QStringList installed = {QStringLiteral("zh_CN.UTF-8"), QStringLiteral("zh_CN.utf8"), QStringLiteral("en_US.UTF-8"),
                                   QStringLiteral("sr_RS.UTF-8@latin"), QStringLiteral("C.UTF-8")};
    // Answers from the fixed list instead of asking the C library, so a case such as zh_TW.UTF-8
    // is "not installed" on every machine.
    const auto exists = [&](const QString& name) { return installed.contains(name); };
    struct Case {
        QProcessEnvironment environment;
        QString locale;
        const char* why;
    };
    // The table encodes the rules. LC_ALL wins over LC_CTYPE, which wins over LANG, and an empty
    // value counts as unset. An installed name is kept as spelled. Otherwise the codeset is
    // swapped for UTF-8 and the modifier is kept, so sr_RS@latin becomes sr_RS.UTF-8@latin. When
    // that is not installed, or the value is C, POSIX or not a locale name, the result is C.UTF-8.
    const Case cases[] = {
        {environmentWith({}), QStringLiteral("C.UTF-8"), "LANG unset"},
        {environmentWith({{"LANG", "C"}}), QStringLiteral("C.UTF-8"), "LANG=C"},
        {environmentWith({{"LANG", "POSIX"}}), QStringLiteral("C.UTF-8"), "LANG=POSIX"},
        {environmentWith({{"LANG", "zh_CN.UTF-8"}}), QStringLiteral("zh_CN.UTF-8"), "installed"},
        {environmentWith({{"LANG", "zh_CN.utf8"}}), QStringLiteral("zh_CN.utf8"), "installed, other spelling"},
        {environmentWith({{"LANG", "zh_CN.GBK"}}), QStringLiteral("zh_CN.UTF-8"), "same language, UTF-8"},
        {environmentWith({{"LANG", "zh_CN"}}), QStringLiteral("zh_CN.UTF-8"), "no codeset"},
        {environmentWith({{"LANG", "zh_TW.UTF-8"}}), QStringLiteral("C.UTF-8"), "not installed"},
        {environmentWith({{"LANG", "de_DE.ISO-8859-1"}}), QStringLiteral("C.UTF-8"), "language not installed at all"},
        {environmentWith({{"LANG", "sr_RS@latin"}}), QStringLiteral("sr_RS.UTF-8@latin"), "modifier kept"},
        {environmentWith({{"LANG", "en_US.UTF-8"}, {"LC_ALL", "C"}}), QStringLiteral("C.UTF-8"), "LC_ALL wins"},
        {environmentWith({{"LANG", "C"}, {"LC_CTYPE", "zh_CN.GB18030"}}), QStringLiteral("zh_CN.UTF-8"), "LC_CTYPE before LANG"},
        {environmentWith({{"LANG", "zh_CN.UTF-8"}, {"LC_ALL", ""}}), QStringLiteral("zh_CN.UTF-8"), "empty LC_ALL ignored"},
        {environmentWith({{"LANG", "../../etc/passwd"}}), QStringLiteral("C.UTF-8"), "no locale name"},
    };
    // The why text names the failing row, since all rows share one assertion.
    for (const Case& c : cases)
        EXPECT_EQ(officeLocale(c.environment, exists), c.locale) << c.why;
}

TEST(OfficeLocale, EnvironmentForcesTheLocaleOnEveryCategoryAndNamesTheFontMap)
{
    // LC_ALL=C must override both LANG and the LC_TIME category, so the forced result is C.UTF-8
    // rather than zh_CN.UTF-8.
    const QProcessEnvironment program = environmentWith({{"LANG", "zh_CN.UTF-8"}, {"LC_TIME", "zh_CN.UTF-8"}, {"LC_ALL", "C"}});
    const QProcessEnvironment office = officeEnvironment(program, QStringLiteral("/tmp/字体.conf"));
    // C.UTF-8 exists on every Debian; zh_CN.UTF-8 may not, but LC_ALL=C asks for C.
    EXPECT_EQ(office.value(QStringLiteral("LC_ALL")), QStringLiteral("C.UTF-8"));
    // LANG is set to the same value as LC_ALL, so no category is left to fall back on the
    // program's own setting.
    EXPECT_EQ(office.value(QStringLiteral("LANG")), QStringLiteral("C.UTF-8"));
    EXPECT_EQ(office.value(QStringLiteral("FONTCONFIG_FILE")), QStringLiteral("/tmp/字体.conf"));
    // The fontconfig language stays simplified Chinese even though the locale fell back to
    // C.UTF-8.
    EXPECT_EQ(office.value(QStringLiteral("FC_LANG")), QStringLiteral("zh-cn"));
    EXPECT_EQ(office.value(QStringLiteral("HOME")), QStringLiteral("/home/老师")) << "the rest is the program's";
    // An empty font-map path adds no FONTCONFIG_FILE, rather than an empty one.
    EXPECT_FALSE(officeEnvironment(program, QString()).contains(QStringLiteral("FONTCONFIG_FILE")));
}

TEST(OfficeLocale, TheCLibraryKnowsCUtf8AndNoMadeUpLocale)
{
    // Asks the real C library, so this relies on C.UTF-8 being installed and on xx_YY being no
    // real locale.
    EXPECT_TRUE(localeExists(QStringLiteral("C.UTF-8")));
    EXPECT_FALSE(localeExists(QStringLiteral("xx_YY.UTF-8")));
}

TEST(FontMap, EveryWindowsNameIsAcceptedAfterItselfAndTheSystemConfigurationComesLast)
{
    // The system configuration path is passed in so it can be included at the end of the generated
    // text.
    const QString text = fonts::configurationText(QStringLiteral("/etc/fonts/fonts.conf"));
    int names = 0;
    for (const fonts::Mapping& mapping : fonts::fontMap()) {
        for (const QString& name : mapping.windowsNames) {
            ++names;
            // Each Windows name must be accepted as the first family of its mapping, written as
            // one unbroken family/accept pair.
            EXPECT_TRUE(text.contains(
                QStringLiteral("<family>%1</family><accept><family>%2</family>").arg(name, mapping.families.front())))
                << name.toStdString();
        }
    }
    // Counts names across all mappings, so a map that silently lost entries fails here.
    EXPECT_GE(names, 28);
    EXPECT_TRUE(
        text.trimmed().endsWith(QStringLiteral("<include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n</fontconfig>")))
        << "the user's own fontconfig rules, read with the system's, may still choose otherwise";

    // fontconfig reads it: fc-match with this file maps the names.
    QTemporaryDir folder;
    // An empty path means the file could not be written.
    const QString path = fonts::writeConfiguration(folder.path());
    ASSERT_FALSE(path.isEmpty());
    // A second write into the same folder must give the same path.
    EXPECT_EQ(fonts::writeConfiguration(folder.path()), path) << "written again unchanged";
    QProcess match;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FONTCONFIG_FILE"), path);
    match.setProcessEnvironment(environment);
    // The format prints the first family name and the weight, separated by '|', so the output
    // splits into exactly two fields.
    match.start(QStringLiteral("fc-match"), {QStringLiteral("--format=%{family[0]}|%{weight}"), QStringLiteral("黑体")});
    // 30 s allows for fc-match building its cache on a cold machine.
    ASSERT_TRUE(match.waitForFinished(30000));
    const QStringList found = QString::fromUtf8(match.readAllStandardOutput()).split(u'|');
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0], QStringLiteral("Noto Sans CJK SC")) << "installed by scripts/packages.txt";
    // 200 is bold on fontconfig's weight scale.
    EXPECT_EQ(found[1].toInt(), 200) << "SimHei is heavy: the bold face";
}
