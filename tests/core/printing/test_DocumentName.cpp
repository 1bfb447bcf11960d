/*
 * Tests for turning roster cells into document file names. safeFileName replaces separators and
 * characters that are unsafe in a file name. documentNames gives each record a name that no other
 * record of the roster has, comparing case-insensitively and numbering clashes by record, and it
 * shortens names too long for a file. isPlainFileName tells whether a photo name can be looked up
 * as given.
 */
#include "core/printing/merge/DocumentName.h"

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
    // Slashes, backslashes, the characters : * ? " < > | and tabs become underscores, as does a
    // leading dot. A trailing dot stays, and "." or ".." alone becomes one underscore. For
    // example, "../../etc/passwd" becomes "_._.._etc_passwd".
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
        // In the numbered-name case, the first 张伟 is renamed 张伟(1), which clashes with the third
        // cell. Both are then numbered again by record, giving 张伟(1)(1) and 张伟(1)(3).
        const QStringList names = documentNames(c.cells);
        EXPECT_EQ(names, c.expected) << c.name << ": " << names.join(u'|').toStdString();
    }
}

TEST(DocumentName, ARecordKeepsItsNameWhicheverRecordsARunTakes)
{
    // Names depend on the roster, never on the run, so a reprint replaces
    // the record's own copy and no other.
    const QStringList roster = texts({u"张伟", u"", u"王芳", u"张伟", u""});
    // Rows 1 and 4 share a name and take their row numbers, and the empty rows 2 and 5 get
    // generated names.
    EXPECT_EQ(documentNames(roster), texts({u"张伟(1)", u"临时2", u"王芳", u"张伟(4)", u"临时5"}));
}

TEST(DocumentName, PhotoNamesWithASeparatorAreNotLookedUp)
{
    EXPECT_TRUE(isPlainFileName(QStringLiteral("张三")));
    // A name is refused when it is empty, when it is a dot name, or when it contains a slash or
    // backslash.
    for (const char16_t* name : {u"", u".", u"..", u"../x", u"a/b", u"a\\b"})
        EXPECT_FALSE(isPlainFileName(QString::fromUtf16(name))) << QString::fromUtf16(name).toStdString();
}

TEST(DocumentName, ANameTooLongForAFileKeepsItsStartAndItsRecordNumber)
{
    // 300 bytes is already over 255 before ".doc.part" is added, so this name must be shortened.
    const QString hundred = QString(100, QChar(u'奖'));           // 300 bytes in UTF-8
    const QString rare = QString::fromUtf16(u"𠀀").repeated(80);  // four bytes each, two UTF-16 units
    const QString latin = QString(300, u'a');
    const QStringList names = documentNames({hundred, QStringLiteral("乙"), rare, latin, hundred});
    ASSERT_EQ(names.size(), 5);
    EXPECT_EQ(names.at(1), QStringLiteral("乙"));
    for (int i : {0, 2, 3, 4}) {
        SCOPED_TRACE(i);
        const QString& name = names.at(i);
        // The copy's file name, and the one it is written under first.
        EXPECT_LE((name + QStringLiteral(".doc.part")).toUtf8().size(), 255);
        EXPECT_LE((name + QStringLiteral(".doc.part")).size(), 255);
        // Every shortened name, even a unique one such as index 2 or 3, ends with an ellipsis and
        // its record number, counted from one.
        EXPECT_TRUE(name.endsWith(QStringLiteral("…(%1)").arg(i + 1))) << name.toStdString();
        EXPECT_GE(name.toUtf8().size(), 150) << "as much of the start as fits";
    }
    EXPECT_TRUE(names.at(0).startsWith(QString(60, QChar(u'奖'))));
    EXPECT_NE(names.at(0), names.at(4)) << "two long names alike still get two files";
    EXPECT_FALSE(names.at(2).contains(QChar(QChar::ReplacementCharacter)));
    // A surrogate pair that does not fit is dropped whole, so the last character before "…(3)" is
    // a complete 𠀀.
    EXPECT_TRUE(names.at(2).chopped(QStringLiteral("…(3)").size()).endsWith(QString::fromUtf16(u"𠀀")))
        << "no character cut in half";
}
