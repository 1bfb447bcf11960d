/*
 * Checks fontSubstitutionLine, which builds one line naming the template fonts that are not
 * installed together with what the resolver says prints instead. Names are deduplicated ignoring
 * case and surrounding blanks before the resolver is asked. An empty name is skipped. Past six
 * entries, the rest are folded into a total count.
 */
#include "core/word/TemplateFonts.h"
#include "fakes/FakeFontResolver.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace vorvel;

using MapResolver = test::FakeFontResolver;

// " 华文行楷 " and "SimHei" repeat earlier names, so they are neither asked nor listed. Times New
// Roman is installed, so it is asked but not listed. simhei has no printsAs entry under that
// spelling, so it gets the system default wording.
TEST(TemplateFonts, NamesEachMissingFontOnceWithWhatPrintsInstead)
{
    MapResolver fonts;
    fonts.installed = {QStringLiteral("Liberation Serif"), QStringLiteral("Times New Roman")};
    fonts.printsAs = {{QStringLiteral("华文行楷"), QStringLiteral("霞鹜文楷")},
                      {QStringLiteral("宋体"), QStringLiteral("Noto Serif CJK SC")},
                      {QStringLiteral("SimHei"), QStringLiteral("Noto Sans CJK SC")}};
    const QStringList used = {QStringLiteral("华文行楷"),
                              QStringLiteral("Times New Roman"),
                              QStringLiteral("宋体"),
                              QStringLiteral(" 华文行楷 "),
                              QStringLiteral("simhei"),
                              QStringLiteral("SimHei"),
                              QString()};
    EXPECT_EQ(fontSubstitutionLine(used, fonts),
              QStringLiteral("模板字体替换：华文行楷 → 霞鹜文楷，宋体 → Noto Serif CJK SC，simhei → 系统默认字体"))
        << "in the order the template uses them, names differing in case or spaces once";
    // The query list shows deduplication happens before the resolver is called and that the empty
    // name is never passed to it.
    EXPECT_EQ(fonts.asked, (QStringList{QStringLiteral("华文行楷"), QStringLiteral("Times New Roman"), QStringLiteral("宋体"),
                                        QStringLiteral("simhei")}));
}

TEST(TemplateFonts, NothingToSayWhenEveryFontIsInstalledOrNoneIsUsed)
{
    MapResolver fonts;
    fonts.installed = {QStringLiteral("宋体"), QStringLiteral("Times New Roman")};
    EXPECT_EQ(fontSubstitutionLine({QStringLiteral("宋体"), QStringLiteral("Times New Roman")}, fonts), QString());
    EXPECT_EQ(fontSubstitutionLine({}, fonts), QString());
}

// Nine missing fonts: the first six are shown, then the total of 9, all on one line.
TEST(TemplateFonts, ALongListStaysOneLine)
{
    MapResolver fonts;
    QStringList used;
    for (int i = 1; i <= 9; ++i) {
        used.append(QStringLiteral("字体%1").arg(i));
        fonts.printsAs.insert(used.back(), QStringLiteral("替代%1").arg(i));
    }
    const QString line = fontSubstitutionLine(used, fonts);
    EXPECT_EQ(line, QStringLiteral("模板字体替换：字体1 → 替代1，字体2 → 替代2，字体3 → 替代3，字体4 → 替代4，字体5 → 替代5，"
                                   "字体6 → 替代6 等 9 种字体"));
    EXPECT_FALSE(line.contains(u'\n'));
}
