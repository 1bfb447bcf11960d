#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace vorvel {

// The shapes a photo frame can take: a constant list of rows "name|code",
// where code is the office's AutoShape type number. The row number is what
// 所选图形索引 stores, the code what 使用的图形代码 stores. 波形 is listed twice
// (rows 12 and 27), both with the same code.
class PhotoShapeTable {
public:
    // The rows as stored, in list order.
    static const QStringList& rows();

    // The names of the rows that split at "|" into exactly two parts, in
    // list order: what the shape list shows.
    static QStringList names();

    // The code of a row; nothing for a row outside the table or without a code.
    static std::optional<int> code(int row);

    // The code of the first row carrying this name; nothing when none does.
    static std::optional<int> codeOfName(const QString& name);
};

}  // namespace vorvel
