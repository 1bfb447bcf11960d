#include "core/printing/DocumentName.h"

#include <gtest/gtest.h>

using namespace vorvel;

namespace {

QStringList texts(std::initializer_list<const char16_t*> items)
{
    QStringList list;
    for (const char16_t* item : items)
        list.append(QString::fromUtf16(item));
    return list;
}

}  // namespace

TEST(DocumentName, NameCellBecomesASafeFileName)
{
    const struct {
        const char16_t* cell;
        const char16_t* expected;
    } cases[] = {
        {u"张三", u"张三"},
        {u"../../etc/passwd", u"_._.._etc_passwd"},
        {u"a\\b:c*d?e\"f<g>h|i", u"a_b_c_d_e_f_g_h_i"},
        {u"..", u"_"},
        {u".", u"_"},
        {u".hidden", u"_hidden"},
        {u"tab\there", u"tab_here"},
        {u"王 五.", u"王 五."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(safeFileName(QString::fromUtf16(c.cell)), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.cell).toStdString();
}

TEST(DocumentName, EveryRecordOfTheRosterGetsANameNoOtherRecordHas)
{
    const struct {
        const char* name;
        QStringList cells;
        QStringList expected;
    } cases[] = {
        {"unique names stay as they are", texts({u"张三", u"李四"}), texts({u"张三", u"李四"})},
        {"two pupils of one name each take their record number", texts({u"张伟", u"李四", u"张伟"}),
         texts({u"张伟(1)", u"李四", u"张伟(3)"})},
        {"names that only became alike when made safe", texts({u"a/b", u"a\\b", u"a_b"}),
         texts({u"a_b(1)", u"a_b(2)", u"a_b(3)"})},
        {"dot names", texts({u".", u".."}), texts({u"_(1)", u"_(2)"})},
        {"empty cells are named by their record", texts({u"甲", u"", u""}), texts({u"甲", u"临时2", u"临时3"})},
        {"a cell that reads like a generated name", texts({u"临时2", u""}), texts({u"临时2(1)", u"临时2(2)"})},
        {"a cell that reads like a numbered name", texts({u"张伟", u"张伟", u"张伟(1)"}),
         texts({u"张伟(1)(1)", u"张伟(2)", u"张伟(1)(3)"})},
        {"case alone does not tell two files apart", texts({u"Anna", u"ANNA"}), texts({u"Anna(1)", u"ANNA(2)"})},
    };
    for (const auto& c : cases) {
        const QStringList names = documentNames(c.cells);
        EXPECT_EQ(names, c.expected) << c.name << ": " << names.join(u'|').toStdString();
    }
}

TEST(DocumentName, ARecordKeepsItsNameWhicheverRecordsARunTakes)
{
    // Names depend on the roster, never on the run, so a reprint replaces
    // the record's own copy and no other.
    const QStringList roster = texts({u"张伟", u"", u"王芳", u"张伟", u""});
    EXPECT_EQ(documentNames(roster), texts({u"张伟(1)", u"临时2", u"王芳", u"张伟(4)", u"临时5"}));
}

TEST(DocumentName, PhotoNamesWithASeparatorAreNotLookedUp)
{
    EXPECT_TRUE(isPlainFileName(QStringLiteral("张三")));
    for (const char16_t* name : {u"", u".", u"..", u"../x", u"a/b", u"a\\b"})
        EXPECT_FALSE(isPlainFileName(QString::fromUtf16(name))) << QString::fromUtf16(name).toStdString();
}
