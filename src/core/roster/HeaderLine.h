#pragma once

#include <QStringList>

namespace vorvel {

// Whether the first line of a pasted roster looks like a row of column
// names rather than a record, so that the operator is asked about it. It
// does when none of its cells is a number and either one of them is a usual
// column name (姓名, 班级, 名次, …) or some column holds a number in every
// other line but text in this one. `lines` are the pasted lines, split at
// TABs; the first is the one in question.
bool looksLikeHeaderLine(const QList<QStringList>& lines);

}  // namespace vorvel
