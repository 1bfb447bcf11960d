#pragma once

#include <QString>
#include <QStringList>

namespace vorvel {

// What in a template's text the merge would leave standing, in one line for
// the operator, or the empty text when nothing:
//   模板中的 |5|、|9| 在名册中没有对应的列
// for placeholders whose column the roster lacks (`recordColumns` columns
// after 序号: |1| to |recordColumns|), and, after a "；",
//   |2｜ 的写法不对（竖线或数字的全角半角要一致），不会被替换
// for bar-number-bar texts in none of the four spellings (mixed bars or
// digits, or a leading zero). Each is named once, in the order first met.
QString placeholderProblems(const QString& templateText, int recordColumns);

// A line under the grid without the parts placeholderProblems() made,
// for when they no longer hold.
QString withoutPlaceholderProblems(const QString& line);

// The same, piece by piece: the placeholders without a column and the
// misspelt ones, each once, in the order first met.
struct PlaceholderIssues {
    QStringList missing;
    QStringList misspelt;
};
PlaceholderIssues placeholderIssues(const QString& templateText, int recordColumns);

}  // namespace vorvel
