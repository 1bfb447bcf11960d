#pragma once

#include "backends/office/connection/UnoBridge.h"
#include "core/platform/WorkbookReader.h"

#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/table/XCellRange.hpp>

#include <memory>

// What the office knows of a range of cells — values, number formats, the
// workbook's day zero — in a few calls however large the range: the values
// in one, the formats per group of cells formatted alike. The logic decides
// from these facts how each cell reads.
namespace vorvel::office {

class NumberFormatFacts;

// The cells of one open workbook; what it learns of the workbook's number
// formats it keeps for the next range.
class WorkbookCells {
public:
    explicit WorkbookCells(const css::uno::Reference<css::frame::XModel>& workbook);
    ~WorkbookCells();

    // The cells of the range, row by row; shown holds the office's own text
    // for each cell (as the sheet shows it), in the same layout, and may be
    // shorter. Throws what the office throws.
    platform::SheetCells read(const css::uno::Reference<css::table::XCellRange>& range, const platform::SheetTexts& shown);

private:
    std::unique_ptr<NumberFormatFacts> m_formats;
    QDate m_nullDate;
};

}  // namespace vorvel::office
