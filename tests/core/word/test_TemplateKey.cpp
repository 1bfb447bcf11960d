/*
 * Checks that templateKey is the uppercase hex MD5 of a path's GBK bytes. It also checks that
 * SettingsFile finds a key regardless of letter case and rewrites the value under the key's
 * existing spelling.
 */
#include "core/settings/SettingsFile.h"
#include "support/TempProgramFolder.h"
#include "core/word/TemplateKey.h"

#include <gtest/gtest.h>

using namespace vorvel;

TEST(TemplateKey, IsTheMd5OfTheGbkBytesInUpperCase)
{
    struct Case {
        QString path;
        QString key;
    };
    // Made with: printf '%s' 'PATH' | iconv -f UTF-8 -t GBK | md5sum
    const Case cases[] = {
        {QStringLiteral("D:\\奖状模板\\三好学生.doc"), QStringLiteral("0EDFB31ED01BD8879680531ACDC9F152")},
        {QStringLiteral("/home/老师/证书/优秀班干部.doc"), QStringLiteral("6CC34427E3EA32AB21533DF97D3FAC10")},
        // No template set: the digest of no bytes at all.
        {QString(), QStringLiteral("D41D8CD98F00B204E9800998ECF8427E")},
    };
    // The empty path is included as well, since a binding without a template uses its key.
    for (const Case& c : cases)
        EXPECT_EQ(templateKey(c.path), c.key) << c.path.toStdString();
}

// set.ini is written as raw GBK bytes with a lowercase key. The uppercase key from templateKey
// still reads A.
TEST(TemplateKey, LowerCaseKeyOfTheWindowsProgramIsFoundAndRewrittenInPlace)
{
    test::TempProgramFolder folder;
    const QString path = QStringLiteral("D:\\奖状模板\\三好学生.doc");
    folder.writeBytes(QStringLiteral("set.ini"),
                      "[\xc4\xa3\xb0\xe5\xcb\xf9\xd3\xc3\xb4\xf2\xd3\xa1\xbb\xfa]\r\n"  // [模板所用打印机]
                      "0edfb31ed01bd8879680531acdc9f152=A\r\n");
    SettingsFile settings(folder.path());
    EXPECT_EQ(settings.read(QStringLiteral("模板所用打印机"), templateKey(path)), QStringLiteral("A"));

    ASSERT_TRUE(settings.write(QStringLiteral("模板所用打印机"), templateKey(path), QStringLiteral("B")));
    // The whole file is compared, so the write must keep the lowercase key and add no second
    // entry.
    EXPECT_EQ(folder.readBytes(QStringLiteral("set.ini")),
              QByteArray("[\xc4\xa3\xb0\xe5\xcb\xf9\xd3\xc3\xb4\xf2\xd3\xa1\xbb\xfa]\r\n"
                         "0edfb31ed01bd8879680531acdc9f152=B\r\n"));
}
