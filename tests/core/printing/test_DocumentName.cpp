#include "core/printing/DocumentName.h"

#include <gtest/gtest.h>

using namespace vorvel;

TEST(DocumentName, NameCellBecomesASafeFileName)
{
    const struct {
        const char16_t* cell;
        int position;
        const char16_t* expected;
    } cases[] = {
        {u"张三", 1, u"张三"},
        {u"", 3, u"临时3"},
        {u"../../etc/passwd", 1, u".._.._etc_passwd"},
        {u"a\\b:c*d?e\"f<g>h|i", 1, u"a_b_c_d_e_f_g_h_i"},
        {u"..", 1, u"_"},
        {u".", 1, u"_"},
        {u"tab\there", 1, u"tab_here"},
        {u"王 五.", 1, u"王 五."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(documentName(QString::fromUtf16(c.cell), c.position), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.cell).toStdString();
}

TEST(DocumentName, PhotoNamesWithASeparatorAreNotLookedUp)
{
    EXPECT_TRUE(isPlainFileName(QStringLiteral("张三")));
    for (const char16_t* name : {u"", u".", u"..", u"../x", u"a/b", u"a\\b"})
        EXPECT_FALSE(isPlainFileName(QString::fromUtf16(name))) << QString::fromUtf16(name).toStdString();
}
