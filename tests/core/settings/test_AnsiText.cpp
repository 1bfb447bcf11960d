#include "core/settings/AnsiText.h"

#include <gtest/gtest.h>

using namespace vorvel;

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
        {"lead byte before DEL", QByteArray("\xD5\xC5\xD5\x7F\xC8\xFD"), QStringLiteral("张") + bad + QChar(0x7F) + QStringLiteral("三")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ansi::decode(c.bytes), c.expected) << c.name;
}
