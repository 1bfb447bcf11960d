#include "core/settings/AnsiText.h"

#include <QStringDecoder>
#include <QStringList>
#include <gtest/gtest.h>

using namespace vorvel;

namespace {

QString character(char32_t codePoint) { return QString::fromUcs4(&codePoint, 1); }

QString hex(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex(' ')); }

}  // namespace

TEST(AnsiText, ChineseIsTwoGbkBytes)
{
    const QString text = QStringLiteral("一班\t张三\r\n");
    EXPECT_EQ(ansi::encode(text), QByteArray("\xD2\xBB\xB0\xE0\t\xD5\xC5\xC8\xFD\r\n"));
    EXPECT_EQ(ansi::decode(ansi::encode(text)), text);
    EXPECT_EQ(ansi::byteLength(QStringLiteral("活动名|5|")), 9);
}

TEST(AnsiText, CharacterOutsideGbkIsKeptThroughGb18030)
{
    // U+20000 has no GBK code; GB18030 writes it as 95 32 82 36.
    const QString text = QStringLiteral("张") + QString::fromUcs4(U"\U00020000") + QStringLiteral("三");
    const QByteArray bytes = ansi::encode(text);
    EXPECT_EQ(bytes, QByteArray("\xD5\xC5\x95\x32\x82\x36\xC8\xFD"));
    EXPECT_EQ(ansi::decode(bytes), text);
    EXPECT_EQ(ansi::byteLength(text), 8);
}

TEST(AnsiText, FullWidthFormsUseTheirGbkCodes)
{
    // The full-width bar and digits of the placeholders: A3 FC, A3 B0..A3 B9.
    EXPECT_EQ(ansi::encode(QStringLiteral("｜１２｜")), QByteArray("\xA3\xFC\xA3\xB1\xA3\xB2\xA3\xFC"));
}

TEST(AnsiText, EachBadByteReadsAsOneReplacementCharacter)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QString expected;
    };
    const QChar bad = QChar::ReplacementCharacter;
    const Case cases[] = {
        {"lone lead byte at the end", QByteArray("ab\xD5"), QStringLiteral("ab") + bad},
        {"lead byte before a blank", QByteArray("\xD5 a\xD5\xC5"), QString(bad) + QStringLiteral(" a张")},
        {"lead byte before DEL", QByteArray("\xD5\xC5\xD5\x7F\xC8\xFD"),
         QStringLiteral("张") + bad + QChar(0x7F) + QStringLiteral("三")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ansi::decode(c.bytes), c.expected) << c.name;
}

TEST(AnsiText, EveryCharacterReadsBackAsItWasWritten)
{
    // Every character of the Basic Multilingual Plane (surrogate halves are
    // no characters), alone and between Chinese text, and a few beyond it.
    QStringList failures;
    for (char32_t u = 1; u <= 0xFFFF; ++u) {
        if (u >= 0xD800 && u <= 0xDFFF)
            continue;
        const QString text = character(u);
        const QByteArray bytes = ansi::encode(text);
        if (ansi::decode(bytes) != text ||
            ansi::decode(QByteArray("\xD5\xC5") + bytes + "a") != QStringLiteral("张") + text + u'a')
            failures.append(QStringLiteral("U+%1 -> %2").arg(quint32(u), 4, 16, QLatin1Char('0')).arg(hex(bytes)));
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " characters change: " << failures.mid(0, 20).join(u", ").toStdString();

    const QString astral = QStringLiteral("刘") + character(U'\U0002C317') + character(U'\U0001F600') + character(U'\U00020000') +
                           character(U'\U0010FFFD') + QStringLiteral("䶮");
    EXPECT_EQ(ansi::decode(ansi::encode(astral)), astral);
}

TEST(AnsiText, CharactersWindowsReadsAsPrivateUseGetFourByteCodes)
{
    // GB18030 gives these two-byte codes that code page 936 reads as
    // private-use characters (FE 9F is U+E863 there); they are written with
    // the four-byte code GB18030 gives that private-use character instead.
    const struct {
        char32_t character;
        QByteArray gb18030TwoBytes;
        char16_t windowsReading;
        QByteArray written;
    } cases[] = {
        {U'\u4DAE', "\xFE\x9F", u'\uE863', "\x83\x36\xCF\x39"},  // 䶮, as in 刘䶮
        {U'\u1E3F', "\xA8\xBC", u'\uE7C7', "\x81\x35\xF4\x37"},  // ḿ
        {U'\u01F9', "\xA8\xBF", u'\uE7C8', "\x83\x36\xC8\x30"},  // ǹ
        {U'\u2E81', "\xFE\x50", u'\uE815', "\x83\x36\xC9\x34"},  // a radical
        {U'\u2FFB', "\xA9\x95", u'\uE7F3', "\x83\x36\xC9\x33"},  // an ideographic description character
        {U'\u303E', "\xA9\x89", u'\uE7E7', "\x83\x36\xC8\x31"},
        {U'\u3447', "\xFE\x56", u'\uE81B', "\x83\x36\xC9\x37"},  // the first of CJK Extension A among them
    };
    for (const auto& c : cases) {
        const QString text = character(c.character);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(hex(ansi::encode(text)), hex(c.written));
        EXPECT_EQ(ansi::decode(c.written), text);
        // What Windows wrote keeps Windows' reading, and the private-use
        // character itself keeps its two-byte code.
        EXPECT_EQ(ansi::decode(c.gb18030TwoBytes), QString(QChar(c.windowsReading)));
        EXPECT_EQ(hex(ansi::encode(QString(QChar(c.windowsReading)))), hex(c.gb18030TwoBytes));
    }
    EXPECT_EQ(ansi::decode(ansi::encode(QStringLiteral("C:\\证书\\刘䶮.doc"))), QStringLiteral("C:\\证书\\刘䶮.doc"));
    EXPECT_EQ(ansi::byteLength(QStringLiteral("刘䶮")), 6);
}

TEST(AnsiText, WindowsBytesReadAsCodePage936ReadsThem)
{
    // Single bytes and lead-trail pairs are all code page 936; it has no
    // four-byte codes, so those never come from a Windows program.
    const struct {
        const char* name;
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {"euro sign", "\x80", QStringLiteral("€")},
        {"byte FF", "\xFF", QString(QChar(0xF8F5))},
        {"user-defined area", "\xAA\xA1", QString(QChar(0xE000))},
        {"private use for FE 9F", "\xFE\x9F", QString(QChar(0xE863))},
        {"GB18030 four bytes beside GBK", "\xD5\xC5\x95\x32\x82\x36", QStringLiteral("张") + character(U'\U00020000')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ansi::decode(c.bytes), c.expected) << c.name;

    // Every two-byte sequence reads as GBK reads it, also beside four-byte codes.
    QStringDecoder gbk("GBK", QStringConverter::Flag::Stateless);
    int differing = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F)
                continue;
            const QByteArray pair{char(lead), char(trail)};
            const QString windows = gbk.decode(pair);
            if (ansi::decode(pair) != windows || ansi::decode(pair + "\x83\x36\xCF\x39") != windows + QStringLiteral("䶮"))
                ++differing;
        }
    }
    EXPECT_EQ(differing, 0);
}
