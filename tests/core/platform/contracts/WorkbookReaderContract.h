/*
 * A typed googletest suite that pins down what any WorkbookReader must do, run once for each
 * harness type it is instantiated with. For every test, the fixture builds a fresh harness, takes
 * its reader and has it write the three-sheet workbook. The tests follow the reader's call order:
 * start, openWorkbook, selectWorksheet, then readUsedArea or readCell, and finally closeWorkbook
 * or quit. Every failure the suite expects must carry a non-empty reason. Only opening before
 * start is tied to a particular kind, OfficeDown.
 */
#pragma once

// What every WorkbookReader does, the fake as the office's. An
// implementation's test instantiates the suite with a harness of its own:
//
//   struct Harness {
//       platform::WorkbookReader& reader();
//       // A file of these sheets, texts only, in a folder of the test's own.
//       QString workbook(const QList<platform::SheetTexts>& sheets);
//       // A path in that folder where no file is.
//       QString missingFile();
//   };
//
//   INSTANTIATE_TYPED_TEST_SUITE_P(Office, WorkbookReaderContract, OfficeHarness);

#include "core/platform/WorkbookReader.h"
#include "core/roster/CellText.h"

#include <QList>
#include <gtest/gtest.h>

namespace vorvel::test {

// Three sheets: the first with rows of different widths, the widest last;
// the second of one cell; the third empty.
inline const QList<platform::SheetTexts> kContractSheets = {
    {
        {QStringLiteral("姓名"), QStringLiteral("班级"), QStringLiteral("备注")},
        {QStringLiteral("张三"), QStringLiteral("一班")},
        {QStringLiteral("李四"), QString(), QString(), QStringLiteral("右边")},
    },
    {{QStringLiteral("第二页")}},
    {},
};

template <typename Harness>
class WorkbookReaderContract : public ::testing::Test {
protected:
    // Declared before reader and book because their initializers call into it. Members initialize
    // in declaration order, so moving it below them would call an unconstructed harness.
    Harness harness;
    platform::WorkbookReader& reader = harness.reader();
    // gtest builds a new fixture for each test, so the workbook is written again per test. An
    // empty path means the harness could not make the file.
    const QString book = harness.workbook(kContractSheets);

    // A fatal assertion in SetUp keeps the test body from running on a workbook that is not there.
    void SetUp() override { ASSERT_FALSE(book.isEmpty()) << "no workbook to read"; }

    // Started, with the contract's workbook open.
    void openBook()
    {
        const Result<> started = reader.start();
        ASSERT_TRUE(started) << started.error().reason.toStdString();
        const Result<> opened = reader.openWorkbook(book);
        ASSERT_TRUE(opened) << opened.error().reason.toStdString();
    }

    // A failure that says why.
    template <typename T>
    static void expectFailureWithReason(const Result<T>& result, const char* what)
    {
        // Asserted first so that error() is reached only when the result actually holds an error.
        ASSERT_FALSE(result.has_value()) << what;
        EXPECT_FALSE(result.error().reason.isEmpty()) << what;
    }
};

TYPED_TEST_SUITE_P(WorkbookReaderContract);

// The same reader must refuse before start, fail on a missing file after start, and then still
// open the real one.
TYPED_TEST_P(WorkbookReaderContract, OpensAFileThatIsThereOnceStarted)
{
    platform::WorkbookReader& reader = this->reader;
    const Result<> early = reader.openWorkbook(this->book);
    ASSERT_FALSE(early) << "not started";
    EXPECT_EQ(early.error().kind, Failure::Kind::OfficeDown);

    const Result<> started = reader.start();
    ASSERT_TRUE(started) << started.error().reason.toStdString();
    const Result<> missing = reader.openWorkbook(this->harness.missingFile());
    this->expectFailureWithReason(missing, "a missing file");
    // A missing file is the file's fault, so it must not be reported as OfficeDown, the kind used
    // when the reader is not started.
    EXPECT_NE(missing.error().kind, Failure::Kind::OfficeDown) << "the program is fine, the file is not";

    const Result<> opened = reader.openWorkbook(this->book);
    EXPECT_TRUE(opened) << opened.error().reason.toStdString();
    reader.quit();
}

TYPED_TEST_P(WorkbookReaderContract, SheetsAreChosenByTheirPositionFromOne)
{
    this->openBook();
    // The order 1, 3, 2 shows that any sheet can be chosen after any other. Zero, four (one past
    // the three sheets) and minus one must each fail with a reason.
    const struct {
        int number;
        bool there;
    } cases[] = {{1, true}, {3, true}, {2, true}, {0, false}, {4, false}, {-1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const Result<> selected = this->reader.selectWorksheet(c.number);
        if (c.there)
            EXPECT_TRUE(selected) << selected.error().reason.toStdString();
        else
            this->expectFailureWithReason(selected, "no such sheet");
    }
    this->reader.quit();
}

TYPED_TEST_P(WorkbookReaderContract, TheUsedAreaHasRowsAsLongAsTheWidest)
{
    this->openBook();
    // Each row is padded with empty texts to the width of the widest row, four from the third row.
    // The two-cell row therefore gains two empties, the one-cell sheet stays one cell, and the
    // empty sheet reads as no rows.
    const QList<platform::SheetTexts> expected = {
        {
            {QStringLiteral("姓名"), QStringLiteral("班级"), QStringLiteral("备注"), QString()},
            {QStringLiteral("张三"), QStringLiteral("一班"), QString(), QString()},
            {QStringLiteral("李四"), QString(), QString(), QStringLiteral("右边")},
        },
        {{QStringLiteral("第二页")}},
        {},
    };
    // Sheets are numbered from one, so sheet n is compared with expected.at(n - 1).
    for (int sheet = 1; sheet <= expected.size(); ++sheet) {
        SCOPED_TRACE(sheet);
        ASSERT_TRUE(this->reader.selectWorksheet(sheet));
        const Result<platform::SheetCells> area = this->reader.readUsedArea();
        ASSERT_TRUE(area) << area.error().reason.toStdString();
        EXPECT_EQ(cellTexts(*area), expected.at(sheet - 1));
    }
    this->reader.quit();
}

TYPED_TEST_P(WorkbookReaderContract, ACellIsReadByItsAddressInEitherCase)
{
    this->openBook();
    // C2 is empty inside the used area, Z99 beyond it.
    const struct {
        const char* address;
        const char16_t* text;
    } cells[] = {
        {"A1", u"姓名"}, {"a1", u"姓名"}, {"c1", u"备注"}, {"B2", u"一班"},
        {"d3", u"右边"}, {"D3", u"右边"}, {"C2", u""},     {"Z99", u""},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(c.address);
        const Result<platform::SheetCell> cell = this->reader.readCell(QString::fromLatin1(c.address));
        ASSERT_TRUE(cell) << cell.error().reason.toStdString();
        EXPECT_EQ(cellText(*cell), QString::fromUtf16(c.text));
    }
    // A range, a row-first address, an empty address and a sheet-qualified one are each refused
    // with a reason.
    for (const char* address : {"A1:B2", "1A", "", "名单.A1"})
        this->expectFailureWithReason(this->reader.readCell(QString::fromUtf8(address)), address);
    this->reader.quit();
}

TYPED_TEST_P(WorkbookReaderContract, NothingIsReadOnceTheWorkbookIsClosedUntilOneIsOpenedAgain)
{
    platform::WorkbookReader& reader = this->reader;
    this->openBook();
    reader.closeWorkbook();
    this->expectFailureWithReason(reader.readUsedArea(), "closed: the used area");
    this->expectFailureWithReason(reader.readCell(QStringLiteral("A1")), "closed: a cell");
    this->expectFailureWithReason(reader.selectWorksheet(1), "closed: a sheet");
    reader.closeWorkbook();  // nothing open: nothing happens

    // Reopened so that quit is checked while a workbook is open, not only after close.
    ASSERT_TRUE(reader.openWorkbook(this->book));
    reader.quit();
    this->expectFailureWithReason(reader.readUsedArea(), "quit: the used area");

    // Started again after quit, it reads as before.
    this->openBook();
    const Result<platform::SheetCell> cell = reader.readCell(QStringLiteral("A1"));
    ASSERT_TRUE(cell) << cell.error().reason.toStdString();
    EXPECT_EQ(cellText(*cell), QStringLiteral("姓名"));
    reader.quit();
}

// Each TYPED_TEST_P above is named here; the instantiations run only the tests listed.
REGISTER_TYPED_TEST_SUITE_P(WorkbookReaderContract, OpensAFileThatIsThereOnceStarted, SheetsAreChosenByTheirPositionFromOne,
                            TheUsedAreaHasRowsAsLongAsTheWidest, ACellIsReadByItsAddressInEitherCase,
                            NothingIsReadOnceTheWorkbookIsClosedUntilOneIsOpenedAgain);

}  // namespace vorvel::test
