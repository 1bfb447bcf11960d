/*
 * Judges whether the first of some lines split into cells is a header line. Any number cell or an
 * all-blank first line rules it out; it is a header when one cell is a usual roster column name,
 * or when a text cell stands over numbers in that column on every later line.
 */
#include "HeaderLine.h"

#include "RosterColumns.h"

#include <QRegularExpression>
#include <QSet>

namespace vorvel {

namespace {

bool isNumber(const QString& cell)
{
    // ASCII or full-width digits, with a sign and a decimal part.
    static const QRegularExpression number(QStringLiteral("^[+\\-]?[0-9０-９]+([.．][0-9０-９]+)?$"));
    // The cell is trimmed first, so " 12 " counts as a number; "1e5" and "1,000" do not.
    return number.match(cell.trimmed()).hasMatch();
}

bool isUsualColumnName(QString cell)
{
    static const QSet<QString> names = [] {
        QSet<QString> set;
        for (const QString& name : rosterColumns::defaultNames())
            set.insert(name);
        for (const char16_t* name : {u"序号", u"编号",     u"学号", u"年级",     u"姓名",     u"名字",     u"学生姓名", u"性别",
                                     u"活动", u"活动名称", u"比赛", u"比赛名称", u"比赛项目", u"项目名称", u"获奖名次", u"奖项",
                                     u"获奖", u"获奖等级", u"等级", u"等第",     u"荣誉",     u"荣誉称号", u"称号",     u"成绩",
                                     u"分数", u"备注",     u"学校", u"指导教师", u"指导老师", u"日期",     u"时间",     u"类别"})
            set.insert(QString::fromUtf16(name));
        return set;
    }();
    cell = cell.trimmed();
    // A header copied from this program's grid carries placeholders.
    cell.remove(QRegularExpression(QStringLiteral("[|｜][0-9０-９]+[|｜]$")));
    // Trailing colons, ASCII or full-width, are dropped: "姓名：" matches "姓名".
    while (cell.endsWith(u':') || cell.endsWith(u'：'))
        cell.chop(1);
    return names.contains(cell);
}

}  // namespace

bool looksLikeHeaderLine(const QList<QStringList>& lines)
{
    if (lines.isEmpty())
        return false;
    const QStringList& first = lines.front();
    bool anyText = false;
    for (const QString& cell : first) {
        if (isNumber(cell))
            return false;
        anyText = anyText || !cell.trimmed().isEmpty();
    }
    if (!anyText)
        return false;
    for (const QString& cell : first) {
        if (isUsualColumnName(cell))
            return true;
    }
    // A column of numbers under a text: a header over marks or years.
    for (qsizetype column = 0; column < first.size(); ++column) {
        // A blank cell, or a first line with nothing under it, cannot head a column of numbers.
        if (first.at(column).trimmed().isEmpty() || lines.size() < 2)
            continue;
        bool allNumbers = true;
        for (qsizetype i = 1; i < lines.size() && allNumbers; ++i)
            allNumbers = column < lines.at(i).size() && isNumber(lines.at(i).at(column));
        if (allNumbers)
            return true;
    }
    return false;
}

}  // namespace vorvel
