/*
 * Holds the photo shape choices as "name|code" rows and reads them. names lists the names in row
 * order for a list, code looks one up by row index and codeOfName by name. A row that does not
 * split into exactly two parts is skipped by names and gives nothing from code, so positions in
 * names match row indexes only while every row is well formed.
 */
#include "PhotoShapeTable.h"

#include "core/settings/TextToInt.h"

namespace vorvel {

namespace {

// The row's two parts, or nothing when it does not split into exactly two.
std::optional<QStringList> parts(const QString& row)
{
    QStringList split = row.split(u'|');
    if (split.size() != 2)
        return std::nullopt;
    return split;
}

}  // namespace

const QStringList& PhotoShapeTable::rows()
{
    // Built once on first use; the order here is the row index that code() takes.
    static const QStringList table = {
        QStringLiteral("矩形|1"),        QStringLiteral("平行四边形|2"),   QStringLiteral("梯形|3"),
        QStringLiteral("菱形|4"),        QStringLiteral("圆角矩形|5"),     QStringLiteral("八边形|6"),
        QStringLiteral("等腰三角形|7"),  QStringLiteral("直角三角形|8"),   QStringLiteral("椭圆|9"),
        QStringLiteral("六边形|10"),     QStringLiteral("五边形|12"),      QStringLiteral("立方|14"),
        QStringLiteral("波形|103"),      QStringLiteral("竖卷形|101"),     QStringLiteral("横卷形|102"),
        QStringLiteral("缺角矩形|28"),   QStringLiteral("爆炸形|89"),      QStringLiteral("弧形|25"),
        QStringLiteral("V形|52"),        QStringLiteral("五角星|92"),      QStringLiteral("八角星|93"),
        QStringLiteral("圆柱形|13"),     QStringLiteral("笑脸|17"),        QStringLiteral("心形|21"),
        QStringLiteral("弯带形横幅|97"), QStringLiteral("太阳|23"),        QStringLiteral("新月形|24"),
        QStringLiteral("波形|103"),      QStringLiteral("双波形|104"),     QStringLiteral("环形|18"),
        QStringLiteral("上凸弯带形|99"), QStringLiteral("下凸弯带形|100"), QStringLiteral("凹凸效果|15"),
        QStringLiteral("气球|137"),
    };
    return table;
}

QStringList PhotoShapeTable::names()
{
    QStringList result;
    for (const QString& row : rows())
        if (const auto split = parts(row))
            result.append(split->at(0));
    return result;
}

std::optional<int> PhotoShapeTable::code(int row)
{
    if (row < 0 || row >= rows().size())
        return std::nullopt;
    const auto split = parts(rows().at(row));
    if (!split)
        return std::nullopt;
    // The code text goes through textToInt: row 0, "矩形|1", gives 1.
    return textToInt(split->at(1));
}

std::optional<int> PhotoShapeTable::codeOfName(const QString& name)
{
    // Scans in row order and returns the first row whose name matches exactly; a name not in the
    // table gives nothing.
    for (int row = 0; row < rows().size(); ++row) {
        const auto split = parts(rows().at(row));
        if (split && split->at(0) == name)
            return textToInt(split->at(1));
    }
    return std::nullopt;
}

}  // namespace vorvel
