/*
 * Tests ProfileText, which parses the bytes of an INI file, looks values up by section and key,
 * and writes single entries back while keeping the file's encoding, line ends and untouched bytes.
 * The encodings covered are ANSI text built with ansi::encode, UTF-8 with a mark, and UTF-16 in
 * both byte orders with a BOM. Each write test parses a file, calls setValue one or more times,
 * then compares bytes() with an exact expected file, so any reformatting of other lines fails.
 */
#include "core/settings/AnsiText.h"
#include "core/settings/ProfileText.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

using namespace vorvel;

namespace {

// Builds the ANSI bytes of a UTF-16 literal through ansi::encode, the same encoding the parser
// reads by default.
QByteArray gbk(const char16_t* text) { return ansi::encode(QString::fromUtf16(text)); }

QString valueOf(const QByteArray& file, const char16_t* section, const char16_t* key)
{
    // The "<absent>" marker keeps a missing key apart from a key whose value is empty.
    return ProfileText::parse(file)
        .value(QString::fromUtf16(section), QString::fromUtf16(key))
        .value_or(QStringLiteral("<absent>"));
}

}  // namespace

TEST(ProfileText, ReadsAsWindowsProfileFunctionsDo)
{
    // Blanks around section, key and value are dropped, ASCII letters match without case, and
    // where a section or key repeats only the first counts, so j, found only in the second [s], is
    // absent.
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
        {"UTF-8 with BOM", QByteArray("\xEF\xBB\xBF") + QString::fromUtf16(u"[模板]\r\n路径=甲\r\n").toUtf8(), u"模板", u"路径",
         u"甲"},
        {"key of another section", gbk(u"[a]\r\nk=1\r\n[b]\r\n"), u"b", u"k", u"<absent>"},
        {"empty value", gbk(u"[s]\r\nk=\r\n"), u"s", u"k", u""},
        {"value holding =", gbk(u"[s]\r\nk=a=b\r\n"), u"s", u"k", u"a=b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(valueOf(c.file, c.section, c.key), QString::fromUtf16(c.expected)) << c.name;
}

TEST(ProfileText, WritingOneEntryChangesOnlyItsLine)
{
    // The input holds a comment line, blanks around the equals sign and a blank line between
    // sections, all of which must survive the write.
    const QByteArray before = gbk(u"; 注释\r\n[模板]\r\n路径 = 旧.doc\r\n\r\n[记录]\r\n最后打铃条目=3\r\n");
    ProfileText profile = ProfileText::parse(before);
    profile.setValue(QStringLiteral("模板"), QStringLiteral("路径"), QStringLiteral("新.doc"));
    // Only the 路径 line changes, rewritten as key=value without its old blanks; the comment, blank
    // line and [记录] come out byte for byte.
    EXPECT_EQ(profile.bytes(), gbk(u"; 注释\r\n[模板]\r\n路径=新.doc\r\n\r\n[记录]\r\n最后打铃条目=3\r\n"));
}

TEST(ProfileText, NewKeysGoToTheEndOfTheirSectionAndNewSectionsToTheEnd)
{
    ProfileText profile = ProfileText::parse(gbk(u"[a]\r\nx=1\r\n\r\n[b]\r\ny=2"));
    profile.setValue(QStringLiteral("a"), QStringLiteral("z"), QStringLiteral("3"));
    profile.setValue(QStringLiteral("c"), QStringLiteral("w"), QStringLiteral("4"));
    // z lands after x=1 but before the blank line ending [a]; y=2 had no newline, so CR LF is
    // added before the new [c], following the file's line ends.
    EXPECT_EQ(profile.bytes(), gbk(u"[a]\r\nx=1\r\nz=3\r\n\r\n[b]\r\ny=2\r\n[c]\r\nw=4\r\n"));
}

TEST(ProfileText, LfFileKeepsLfAndBadBytesSurviveAWrite)
{
    // FF D5 is not valid text, so it only survives if lines that are not written are copied as raw
    // bytes.
    const QByteArray before = QByteArray("[s]\nbad=\xFF\xD5\nk=1\n");
    ProfileText profile = ProfileText::parse(before);
    profile.setValue(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("2"));
    // The file used LF alone, and the rewritten k line keeps LF.
    EXPECT_EQ(profile.bytes(), QByteArray("[s]\nbad=\xFF\xD5\nk=2\n"));
}

namespace {

QByteArray utf16(const char16_t* text, QStringConverter::Encoding encoding)
{
    // The BOM is chosen to match the byte order, FF FE for little-endian and FE FF for big-endian.
    const QByteArray bom = encoding == QStringConverter::Utf16LE ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    return bom + QStringEncoder(encoding).encode(QString::fromUtf16(text));
}

}  // namespace

TEST(ProfileText, UnicodeFileIsReadAndWrittenAsUnicode)
{
    // Notepad's "Unicode" is UTF-16LE with FF FE; the Windows profile
    // functions read such a file as UTF-16 and write it back that way.
    for (const auto encoding : {QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
        SCOPED_TRACE(encoding == QStringConverter::Utf16LE ? "UTF-16LE" : "UTF-16BE");
        // The path holds 䶮 and the file has two sections, so both the lookup and the later write
        // cross a section boundary.
        const QByteArray before = utf16(u"[模板]\r\n路径=C:\\证书\\刘䶮.doc\r\n[照片设置]\r\n左边=120\r\n", encoding);
        ProfileText profile = ProfileText::parse(before);
        EXPECT_EQ(profile.value(QStringLiteral("模板"), QStringLiteral("路径")), QStringLiteral("C:\\证书\\刘䶮.doc"));
        EXPECT_EQ(profile.value(QStringLiteral("照片设置"), QStringLiteral("左边")), QStringLiteral("120"));

        profile.setValue(QStringLiteral("照片设置"), QStringLiteral("左边"), QStringLiteral("90"));
        profile.setValue(QStringLiteral("照片设置"), QStringLiteral("顶边"), QStringLiteral("0"));
        profile.setValue(QStringLiteral("记录"), QStringLiteral("最后打铃条目"), QStringLiteral("7"));
        // 左边 changes in place, 顶边 follows it at the end of [照片设置], and [记录] is added at the end,
        // all in the input's byte order and BOM.
        EXPECT_EQ(profile.bytes(), utf16(u"[模板]\r\n路径=C:\\证书\\刘䶮.doc\r\n[照片设置]\r\n左边=90\r\n顶边=0\r\n"
                                         u"[记录]\r\n最后打铃条目=7\r\n",
                                         encoding));
    }
}

TEST(ProfileText, UnicodeFileWithoutFinalNewlineOrWithAnOddByteKeepsItsForm)
{
    const auto le = QStringConverter::Utf16LE;
    // In UTF-16LE U+0A0D is the bytes 0D 0A and U+0D0A is 0A 0D, so lines must end only at whole
    // CR and LF characters; the trailing odd byte x must stay last after a write.
    const struct {
        const char* name;
        QByteArray before;
        const char16_t* value;
        QByteArray after;
    } cases[] = {
        {"no final newline", utf16(u"[s]\r\nk=1", le), u"1", utf16(u"[s]\r\nk=1\r\nj=2\r\n", le)},
        {"LF only", utf16(u"[s]\nk=1\n", le), u"1", utf16(u"[s]\nk=1\nj=2\n", le)},
        // The bytes of CR and LF inside other characters (U+0A0D, U+0D0A) end no line.
        {"CR and LF bytes inside characters", utf16(u"[s]\r\nk=\u0A0D\u0D0A\r\n", le), u"\u0A0D\u0D0A",
         utf16(u"[s]\r\nk=\u0A0D\u0D0A\r\nj=2\r\n", le)},
        {"cut off after an odd byte", utf16(u"[s]\r\nk=1\r\n", le) + "x", u"1", utf16(u"[s]\r\nk=1\r\nj=2\r\n", le) + "x"},
    };
    for (const auto& c : cases) {
        ProfileText profile = ProfileText::parse(c.before);
        EXPECT_EQ(profile.value(QStringLiteral("s"), QStringLiteral("k")), QString::fromUtf16(c.value)) << c.name;
        profile.setValue(QStringLiteral("s"), QStringLiteral("j"), QStringLiteral("2"));
        // In each case j=2 goes after k, the missing final newline is supplied in the file's own
        // line-end style, and the odd byte stays after it.
        EXPECT_EQ(profile.bytes(), c.after) << c.name;
    }
}

TEST(ProfileText, Utf8FileStaysUtf8)
{
    // UTF-8 input is marked by EF BB BF; the written file must keep that mark and store 刘䶮 as
    // UTF-8.
    const QByteArray before = QByteArray("\xEF\xBB\xBF") + QStringLiteral("[模板]\r\n路径=甲\r\n").toUtf8();
    ProfileText profile = ProfileText::parse(before);
    profile.setValue(QStringLiteral("模板"), QStringLiteral("路径"), QStringLiteral("刘䶮.doc"));
    EXPECT_EQ(profile.bytes(), QByteArray("\xEF\xBB\xBF") + QStringLiteral("[模板]\r\n路径=刘䶮.doc\r\n").toUtf8());
}
