#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace vorvel {

class RosterModel;

// The names of the roster's columns and the header row that shows them.
// The header cell of record column c is the column's name followed by its
// placeholder, e.g. "姓名|2|", so the operator reads off what to type into
// the template; column 0 is "序号".
namespace rosterColumns {

// 班级, 姓名, 学年, 学期, 活动名, 组别, 项目, 名次: columns 1 to 8 of a new roster.
QStringList defaultNames();

// The header cell of record column c: the name and "|c|", unless the name
// already ends with column c's placeholder (in any of its spellings).
QString headerCell(const QString& name, int column);
// The name in a header cell, without column c's placeholder.
QString nameOf(const QString& headerCell, int column);

// Makes the model's columns these: column count names.size() + 1, the
// header row "序号" and a header cell per name. Record cells beyond the new
// last column are dropped.
void setColumns(RosterModel& model, const QStringList& names);
// The names of columns 1 and up; nothing when the roster has the default
// columns (eleven, named as a new roster's), which need no record of theirs.
std::optional<QStringList> customNames(const RosterModel& model);

// The record column that names a record's copy, PDF and progress line: the
// first column named 姓名, else column 2 (姓名 of a new roster).
int nameColumn(const RosterModel& model);

// The column names kept beside a snapshot, in a file of their own that the
// Windows program, which knows only the snapshot, never reads. UTF-8, one
// name a line.
QString namesFilePath(const QString& snapshotPath);
std::optional<QStringList> readNames(const QString& snapshotPath);
// The most record columns a roster has: an Excel sheet's 256 columns, less
// the one the records are numbered in.
constexpr int kMaxNames = 255;
// The stored names as the grid shows a snapshot whose records have
// dataColumns columns: a column without a stored name gets its default name
// (none beyond the eighth). Names that are no names (not UTF-8, control
// characters, over 255 characters, more than kMaxNames) are not used:
// nothing comes back, and *ignored says why.
std::optional<QStringList> namesForRecords(const std::optional<QStringList>& stored, int dataColumns, QString* ignored);
// Writes the names, or removes the file when there are none; false with
// *error when it cannot.
bool writeNames(const QString& snapshotPath, const std::optional<QStringList>& names, QString* error);

}  // namespace rosterColumns

}  // namespace vorvel
