#include "core/settings/AnsiText.h"
#include "core/settings/ProfileText.h"

#include <gtest/gtest.h>

using namespace vorvel;

namespace {

QByteArray gbk(const char16_t* text)
{
    return ansi::encode(QString::fromUtf16(text));
}

QString valueOf(const QByteArray& file, const char16_t* section, const char16_t* key)
{
    return ProfileText::parse(file).value(QString::fromUtf16(section), QString::fromUtf16(key)).value_or(QStringLiteral("<absent>"));
}

}  // namespace

TEST(ProfileText, ReadsAsWindowsProfileFunctionsDo)
{
    const struct {
        const char* name;
        QByteArray file;
        const char16_t* section;
        const char16_t* key;
        const char16_t* expected;
    } cases[] = {
        {"plain CRLF", gbk(u"[模板]\r\n路径=C:\\a.doc\r\n"), u"模板", u"路径", u"C:\\a.doc"},
        {"blanks around names and value", gbk(u"  [ 模板 ]  \r\n  路径  =  x y  \r\n"), u"模板", u"路径", u"x y"},
        {"ASCII case ignored", gbk(u"[Paths]\r\nTemplate=t\r\n"), u"PATHS", u"template", u"t"},
        {"LF only, no final newline", gbk(u"[记录]\n最后打铃条目=12"), u"记录", u"最后打铃条目", u"12"},
        {"first duplicate key wins", gbk(u"[记录]\r\nk=1\r\nk=2\r\n"), u"记录", u"k", u"1"},
        {"first duplicate section wins", gbk(u"[s]\r\nk=1\r\n[s]\r\nk=2\r\nj=3\r\n"), u"s", u"j", u"<absent>"},
        {"quotes removed", gbk(u"[s]\r\nk=\"a b\"\r\n"), u"s", u"k", u"a b"},
        {"UTF-8 with BOM", QByteArray("\xEF\xBB\xBF") + QString::fromUtf16(u"[模板]\r\n路径=甲\r\n").toUtf8(), u"模板", u"路径", u"甲"},
        {"key of another section", gbk(u"[a]\r\nk=1\r\n[b]\r\n"), u"b", u"k", u"<absent>"},
        {"empty value", gbk(u"[s]\r\nk=\r\n"), u"s", u"k", u""},
        {"value holding =", gbk(u"[s]\r\nk=a=b\r\n"), u"s", u"k", u"a=b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(valueOf(c.file, c.section, c.key), QString::fromUtf16(c.expected)) << c.name;
}

TEST(ProfileText, WritingOneEntryChangesOnlyItsLine)
{
    const QByteArray before = gbk(u"; 注释\r\n[模板]\r\n路径 = 旧.doc\r\n\r\n[记录]\r\n最后打铃条目=3\r\n");
    ProfileText profile = ProfileText::parse(before);
    profile.setValue(QStringLiteral("模板"), QStringLiteral("路径"), QStringLiteral("新.doc"));
    EXPECT_EQ(profile.bytes(), gbk(u"; 注释\r\n[模板]\r\n路径=新.doc\r\n\r\n[记录]\r\n最后打铃条目=3\r\n"));
}

TEST(ProfileText, NewKeysGoToTheEndOfTheirSectionAndNewSectionsToTheEnd)
{
    ProfileText profile = ProfileText::parse(gbk(u"[a]\r\nx=1\r\n\r\n[b]\r\ny=2"));
    profile.setValue(QStringLiteral("a"), QStringLiteral("z"), QStringLiteral("3"));
    profile.setValue(QStringLiteral("c"), QStringLiteral("w"), QStringLiteral("4"));
    EXPECT_EQ(profile.bytes(), gbk(u"[a]\r\nx=1\r\nz=3\r\n\r\n[b]\r\ny=2\r\n[c]\r\nw=4\r\n"));
}

TEST(ProfileText, LfFileKeepsLfAndBadBytesSurviveAWrite)
{
    const QByteArray before = QByteArray("[s]\nbad=\xFF\xD5\nk=1\n");
    ProfileText profile = ProfileText::parse(before);
    profile.setValue(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("2"));
    EXPECT_EQ(profile.bytes(), QByteArray("[s]\nbad=\xFF\xD5\nk=2\n"));
}
