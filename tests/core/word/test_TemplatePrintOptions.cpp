/*
 * Checks TemplatePrintOptions, which keeps copies and sides per template under its templateKey in
 * a [模板打印选项] section of set.ini as "copies,sides caption". It also checks how leniently fromText
 * parses values edited by hand.
 */
#include "core/settings/AnsiText.h"
#include "core/settings/SettingsFile.h"
#include "core/word/TemplateKey.h"
#include "core/word/TemplatePrintOptions.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

using namespace vorvel;
using vorvel::test::TempProgramFolder;
using Sides = platform::JobOptions::Sides;

// A template never stored gets default JobOptions: one copy, one-sided.
TEST(TemplatePrintOptions, EachTemplateKeepsItsOwnCopiesAndSidesInASectionOfItsOwn)
{
    TempProgramFolder folder;
    SettingsFile settings(folder.path());
    TemplatePrintOptions options(settings);
    const QString a = QStringLiteral("D:\\奖状\\三好学生.doc");
    const QString b = QStringLiteral("/home/老师/优秀班干部.doc");
    EXPECT_EQ(options.forTemplate(a), platform::JobOptions{}) << "never set: one copy, one side";

    ASSERT_TRUE(options.store(a, {2, Sides::TwoSidedLongEdge}));
    ASSERT_TRUE(options.store(b, {1, Sides::TwoSidedShortEdge}));
    EXPECT_EQ(options.forTemplate(a), (platform::JobOptions{2, Sides::TwoSidedLongEdge}));
    EXPECT_EQ(options.forTemplate(b), (platform::JobOptions{1, Sides::TwoSidedShortEdge}));
    EXPECT_EQ(ansi::decode(folder.readBytes(QStringLiteral("set.ini"))),
              QStringLiteral("[模板打印选项]\r\n%1=2,双面长边\r\n%2=1,双面短边\r\n").arg(templateKey(a), templateKey(b)));

    // Nothing is written for what set.ini already says, nor without a template.
    const QByteArray before = folder.readBytes(QStringLiteral("set.ini"));
    // Storing an unchanged value, defaults for a template never stored, or anything for an empty
    // path reports success but leaves the file's bytes unchanged.
    EXPECT_TRUE(options.store(a, {2, Sides::TwoSidedLongEdge}));
    EXPECT_TRUE(options.store(QStringLiteral("/never/set.doc"), platform::JobOptions{}));
    EXPECT_TRUE(options.store(QString(), {3, Sides::TwoSidedLongEdge}));
    EXPECT_EQ(folder.readBytes(QStringLiteral("set.ini")), before);
}

// An ASCII or fullwidth comma separates the parts, and blanks around them are dropped. Copies
// outside 1..999 or not a number become 1, while a valid sides part is still kept, as in "0,双面长边".
TEST(TemplatePrintOptions, ValuesEditedByHandAreReadSafely)
{
    const struct {
        const char16_t* text;
        int copies;
        Sides sides;
    } cases[] = {
        {u"3,双面长边", 3, Sides::TwoSidedLongEdge},
        {u" 4 ， 双面短边 ", 4, Sides::TwoSidedShortEdge},  // Chinese comma, blanks
        {u"5", 5, Sides::OneSided},
        {u"0,双面长边", 1, Sides::TwoSidedLongEdge},
        {u"-2,单面", 1, Sides::OneSided},
        {u"1000,单面", 1, Sides::OneSided},
        {u"999,单面", 999, Sides::OneSided},
        {u"两份,双面", 1, Sides::OneSided},
        {u"", 1, Sides::OneSided},
    };
    for (const auto& c : cases) {
        const platform::JobOptions options = TemplatePrintOptions::fromText(QString::fromUtf16(c.text));
        EXPECT_EQ(options.copies, c.copies) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(options.sides, c.sides) << QString::fromUtf16(c.text).toStdString();
    }
    // Three captions, one for each Sides value used here.
    EXPECT_EQ(TemplatePrintOptions::sidesCaptions().size(), 3);
}
