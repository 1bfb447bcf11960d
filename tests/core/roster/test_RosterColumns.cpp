/*
 * Checks the helpers that turn column names into header cells and back, that tell whether a
 * model's header differs from the default names, and that keep those names in a side file next to
 * a snapshot. headerCell appends the column's "|n|" placeholder unless the name already ends with
 * it, and nameOf strips it again. customNames yields a value only for a header that is not the
 * default, and writeNames and readNames store and read that list, where no value means no side
 * file.
 */
#include "core/roster/RosterColumns.h"
#include "core/roster/RosterModel.h"
#include "support/RosterRig.h"
#include "support/TempProgramFolder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace vorvel;
using namespace vorvel::test;
namespace columns = vorvel::rosterColumns;

TEST(RosterColumns, HeaderCellsShowTheNameWithItsPlaceholderOnce)
{
    const struct {
        const char16_t* name;
        int column;
        const char16_t* cell;
    } cases[] = {
        {u"姓名", 2, u"姓名|2|"},
        {u"姓名|2|", 2, u"姓名|2|"},
        {u"姓名｜２｜", 2, u"姓名|2|"},
        {u"姓名|3|", 2, u"姓名|3||2|"},  // another column's placeholder is part of the name
        {u"", 9, u"|9|"},
        {u"活动名", 12, u"活动名|12|"},
    };
    // Each expected cell must also survive a round trip: stripping the placeholder with nameOf and
    // adding it back gives the same text, so the fullwidth form normalised to "|2|" stays stable.
    for (const auto& c : cases) {
        EXPECT_EQ(columns::headerCell(QString::fromUtf16(c.name), c.column), QString::fromUtf16(c.cell));
        EXPECT_EQ(columns::headerCell(columns::nameOf(QString::fromUtf16(c.cell), c.column), c.column),
                  QString::fromUtf16(c.cell));
    }
}

TEST(RosterColumns, OnlyTheDefaultColumnsNeedNoRecordOfTheirNames)
{
    RosterRig rig;
    RosterModel& model = rig.model;
    rig.grid.writeDefaultHeader();
    EXPECT_EQ(columns::customNames(model), std::nullopt);

    // Renaming column 3 alone makes customNames report all ten columns after 序号, columns 1 to 10
    // at indices 0 to 9, so index 2 holds column 3.
    model.setCell(0, 3, QStringLiteral("荣誉|3|"));
    ASSERT_TRUE(columns::customNames(model).has_value());
    EXPECT_EQ(columns::customNames(model)->at(2), QStringLiteral("荣誉"));
    EXPECT_EQ(columns::customNames(model)->size(), 10);

    // setColumns makes one more column than there are names, with 序号 in column 0.
    columns::setColumns(model, {QStringLiteral("班级"), QStringLiteral("姓名")});
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.cell(0, 0), QStringLiteral("序号"));
    EXPECT_EQ(columns::customNames(model), QStringList({QStringLiteral("班级"), QStringLiteral("姓名")}));
}

TEST(RosterColumns, NamesFileKeepsEmptyAndUnusualNamesAndGoesWithoutNames)
{
    TempProgramFolder folder;
    const QString snapshot = folder.file(QStringLiteral("历史数据/20260101-080000数据.dat"));
    QString error;
    const struct {
        const char* name;
        QStringList names;
    } cases[] = {
        {"plain", {QStringLiteral("班级"), QStringLiteral("姓名")}},
        {"empty names keep their columns", {QString(), QStringLiteral("荣誉"), QString()}},
        {"no names at all: a roster of 序号 only", {}},
        {"characters GBK lacks and blanks", {QStringLiteral("𠀀 名"), QStringLiteral(" x ")}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(columns::writeNames(snapshot, c.names, &error)) << error.toStdString();
        EXPECT_EQ(columns::readNames(snapshot), c.names) << c.name;
    }
    // No value removes the side file, and reading it back then gives no value, as reading with no
    // snapshot path does.
    ASSERT_TRUE(columns::writeNames(snapshot, std::nullopt, &error));
    EXPECT_FALSE(QFile::exists(columns::namesFilePath(snapshot)));
    EXPECT_EQ(columns::readNames(snapshot), std::nullopt);
    EXPECT_EQ(columns::readNames(QString()), std::nullopt);
}
