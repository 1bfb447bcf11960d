/*
 * Turns a range of a workbook's cells into SheetCells. Each cell gets its value from getDataArray,
 * its shown text from the table the caller passes, the facts of its number format, a logical flag
 * for formula cells that give TRUE or FALSE, and the workbook's null date. NumberFormatFacts asks
 * the office once for each format key and once for each locale's predefined keys, so a
 * WorkbookCells belongs to the one workbook whose format table it read. read expects the shown
 * table to start at the range's top-left cell.
 */
#include "WorkbookCells.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/i18n/NumberFormatIndex.hpp>
#include <com/sun/star/lang/Locale.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/FormulaResult.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XCellRangeFormula.hpp>
#include <com/sun/star/sheet/XCellRangesQuery.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>
#include <com/sun/star/sheet/XUniqueCellFormatRangesSupplier.hpp>
#include <com/sun/star/table/CellRangeAddress.hpp>
#include <com/sun/star/util/Date.hpp>
#include <com/sun/star/util/NumberFormat.hpp>
#include <com/sun/star/util/XNumberFormatTypes.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>

#include <QHash>
#include <vector>

using namespace css;
using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace vorvel::office {

namespace {

using platform::NumberFormat;

// A locale with language "de" and country "DE" gives "de-DE"; an empty language gives an empty
// tag, even when a country is set.
QString languageTag(const lang::Locale& locale)
{
    if (locale.Language.isEmpty())
        return {};
    return locale.Country.isEmpty() ? toQString(locale.Language) : toQString(locale.Language) + u'-' + toQString(locale.Country);
}

}  // namespace

// The facts of each number format key, asked once per key.
class NumberFormatFacts {
public:
    // The same format table object is queried a second time for its XNumberFormatTypes side.
    explicit NumberFormatFacts(const Reference<frame::XModel>& workbook)
        : m_formats(Reference<util::XNumberFormatsSupplier>(workbook, UNO_QUERY_THROW)->getNumberFormats())
        , m_types(m_formats, UNO_QUERY_THROW)
    {
    }

    // The first request for a key reads three properties from the office; later ones come from
    // m_facts.
    const NumberFormat& of(sal_Int32 key)
    {
        const auto known = m_facts.constFind(key);
        if (known != m_facts.cend())
            return *known;
        const Reference<beans::XPropertySet> properties = m_formats->getByKey(key);
        rtl::OUString code;
        lang::Locale locale;
        sal_Int16 type = 0;
        // A property that cannot be extracted leaves its default: an empty code, an empty locale,
        // type 0.
        properties->getPropertyValue(ascii("FormatString")) >>= code;
        properties->getPropertyValue(ascii("Locale")) >>= locale;
        properties->getPropertyValue(ascii("Type")) >>= type;
        NumberFormat facts;
        facts.code = toQString(code);
        facts.language = languageTag(locale);
        facts.predefined = predefined(key, locale);
        // Type is a set of bits, so a combined date-time type also counts.
        facts.showsDateOrTime = (type & (util::NumberFormat::DATE | util::NumberFormat::TIME)) != 0;
        return *m_facts.insert(key, facts);
    }

private:
    // Which of the office's predefined formats of the locale the key is.
    // Its locale's short dates other than Excel's are left alone: a
    // workbook's own format may spell the same.
    NumberFormat::Predefined predefined(sal_Int32 key, const lang::Locale& locale)
    {
        using P = NumberFormat::Predefined;
        // Built once for the whole process; each entry pairs an office format index with the kind
        // it stands for.
        static const std::pair<sal_Int16, P> kinds[] = {
            {i18n::NumberFormatIndex::NUMBER_STANDARD, P::General},
            {i18n::NumberFormatIndex::TEXT, P::Text},
            {i18n::NumberFormatIndex::BOOLEAN, P::Boolean},
            // What the office makes of Excel's built-in 14 and 22 in locales
            // it has no spelling of its own for.
            {i18n::NumberFormatIndex::DATE_SYS_DDMMYYYY, P::ShortDate},
            {i18n::NumberFormatIndex::DATE_SYSTEM_LONG, P::LongDate},
            {i18n::NumberFormatIndex::DATETIME_SYSTEM_SHORT_HHMM, P::ShortDateTime},
        };
        // Cache key for one locale, language tag plus variant, such as "en-US|".
        const QString tag = languageTag(locale) + u'|' + toQString(locale.Variant);
        auto keys = m_predefinedKeys.find(tag);
        if (keys == m_predefinedKeys.end()) {
            std::vector<std::pair<sal_Int32, P>> found;
            for (const auto& [index, kind] : kinds)
                found.emplace_back(m_types->getFormatIndex(index, locale), kind);
            keys = m_predefinedKeys.insert(tag, found);
        }
        // A key that is none of the six is the workbook's own format and gives None.
        for (const auto& [predefinedKey, kind] : *keys)
            if (predefinedKey == key)
                return kind;
        return P::None;
    }

    Reference<util::XNumberFormats> m_formats;
    Reference<util::XNumberFormatTypes> m_types;
    QHash<sal_Int32, NumberFormat> m_facts;
    QHash<QString, std::vector<std::pair<sal_Int32, NumberFormat::Predefined>>> m_predefinedKeys;
};

namespace {

// The number format key of every cell of the range, one group of cells
// formatted alike at a time.
std::vector<std::vector<sal_Int32>> formatKeys(const Reference<table::XCellRange>& range, const table::CellRangeAddress& area)
{
    // Area bounds are inclusive: rows 2 to 4 give 3 rows.
    const sal_Int32 rows = area.EndRow - area.StartRow + 1;
    const sal_Int32 columns = area.EndColumn - area.StartColumn + 1;
    // Key 0 stays for any cell that no group covers.
    std::vector<std::vector<sal_Int32>> keys(rows, std::vector<sal_Int32>(columns, 0));
    const Reference<container::XIndexAccess> groups =
        Reference<sheet::XUniqueCellFormatRangesSupplier>(range, UNO_QUERY_THROW)->getUniqueCellFormatRanges();
    // One NumberFormat value holds for every range in a group; each range is clipped to area
    // before indexing, so writes stay inside keys.
    for (sal_Int32 g = 0; g < groups->getCount(); ++g) {
        const Reference<sheet::XSheetCellRanges> group(groups->getByIndex(g), UNO_QUERY_THROW);
        sal_Int32 key = 0;
        Reference<beans::XPropertySet>(group, UNO_QUERY_THROW)->getPropertyValue(ascii("NumberFormat")) >>= key;
        for (const table::CellRangeAddress& part : group->getRangeAddresses()) {
            for (sal_Int32 r = std::max(part.StartRow, area.StartRow); r <= std::min(part.EndRow, area.EndRow); ++r)
                for (sal_Int32 c = std::max(part.StartColumn, area.StartColumn); c <= std::min(part.EndColumn, area.EndColumn);
                     ++c)
                    keys[r - area.StartRow][c - area.StartColumn] = key;
        }
    }
    return keys;
}

// The cells whose formula gives a logical value: TRUE() and FALSE() (what
// the office makes of an Excel file's logical cells) and formulas the office
// shows as TRUE or FALSE (comparisons). Asked only of the formula cells.
std::vector<std::vector<bool>> logicalCells(const Reference<table::XCellRange>& range, const table::CellRangeAddress& area,
                                            const platform::SheetTexts& shown)
{
    std::vector<std::vector<bool>> logical(area.EndRow - area.StartRow + 1,
                                           std::vector<bool>(area.EndColumn - area.StartColumn + 1, false));
    const Reference<sheet::XSheetCellRanges> formulas =
        Reference<sheet::XCellRangesQuery>(range, UNO_QUERY_THROW)->queryFormulaCells(sheet::FormulaResult::VALUE);
    for (const table::CellRangeAddress& part : formulas->getRangeAddresses()) {
        // top and left are offsets inside area, and getCellRangeByPosition on a range also takes
        // positions relative to that range.
        const sal_Int32 top = part.StartRow - area.StartRow;
        const sal_Int32 left = part.StartColumn - area.StartColumn;
        const Reference<sheet::XCellRangeFormula> cells(
            range->getCellRangeByPosition(left, top, part.EndColumn - area.StartColumn, part.EndRow - area.StartRow),
            UNO_QUERY_THROW);
        const uno::Sequence<uno::Sequence<rtl::OUString>> texts = cells->getFormulaArray();
        for (sal_Int32 r = 0; r < texts.getLength(); ++r) {
            for (sal_Int32 c = 0; c < texts[r].getLength(); ++c) {
                // Upper-cased, so "=true()" is matched as well.
                const QString formula = toQString(texts[r][c]).toUpper();
                // shown.value returns an empty string outside the table, so a missing shown text
                // only means the cell does not look logical.
                const QString looks = shown.value(top + r).value(left + c);
                logical[top + r][left + c] =
                    formula == u"=TRUE()" || formula == u"=FALSE()" || looks == u"TRUE" || looks == u"FALSE";
            }
        }
    }
    return logical;
}

QDate nullDateOf(const Reference<frame::XModel>& workbook)
{
    util::Date date;
    Reference<beans::XPropertySet>(workbook, UNO_QUERY_THROW)->getPropertyValue(ascii("NullDate")) >>= date;
    const QDate day(date.Year, date.Month, date.Day);
    // A null date that fails to read, or that is not a valid date, falls back to 1899-12-30.
    return day.isValid() ? day : QDate(1899, 12, 30);
}

}  // namespace

// Both are read from the workbook once, when this object is built.
WorkbookCells::WorkbookCells(const Reference<frame::XModel>& workbook)
    : m_formats(std::make_unique<NumberFormatFacts>(workbook))
    , m_nullDate(nullDateOf(workbook))
{
}

WorkbookCells::~WorkbookCells() = default;

platform::SheetCells WorkbookCells::read(const Reference<table::XCellRange>& range, const platform::SheetTexts& shown)
{
    using platform::SheetCell;
    // The range's address lets formatKeys and logicalCells lay their tables out to match values.
    const table::CellRangeAddress area = Reference<sheet::XCellRangeAddressable>(range, UNO_QUERY_THROW)->getRangeAddress();
    const uno::Sequence<uno::Sequence<Any>> values = Reference<sheet::XCellRangeData>(range, UNO_QUERY_THROW)->getDataArray();
    const std::vector<std::vector<sal_Int32>> keys = formatKeys(range, area);
    const std::vector<std::vector<bool>> logical = logicalCells(range, area, shown);

    platform::SheetCells cells;
    cells.reserve(values.getLength());
    for (sal_Int32 r = 0; r < values.getLength(); ++r) {
        const uno::Sequence<Any>& rowValues = values[r];
        QList<SheetCell> row;
        row.reserve(rowValues.getLength());
        for (sal_Int32 c = 0; c < rowValues.getLength(); ++c) {
            SheetCell cell;
            cell.shown = shown.value(r).value(c);
            cell.nullDate = m_nullDate;
            const Any& value = rowValues[c];
            rtl::OUString text;
            // A number wins first: the logical flag turns it into Logical, and the number itself
            // is kept.
            if (value >>= cell.number) {
                cell.kind = logical.at(r).at(c) ? SheetCell::Kind::Logical : SheetCell::Kind::Number;
            } else if (value >>= text) {
                cell.text = toQString(text);
                // An empty string is taken for an empty cell.
                cell.kind = cell.text.isEmpty() ? SheetCell::Kind::Empty : SheetCell::Kind::Text;
            } else {
                cell.kind = SheetCell::Kind::Error;  // a formula whose result is an error
            }
            // Empty cells get no format, which also spares the format lookup for them.
            if (cell.kind != SheetCell::Kind::Empty)
                cell.format = m_formats->of(keys.at(r).at(c));
            row.append(cell);
        }
        cells.append(row);
    }
    return cells;
}

}  // namespace vorvel::office
