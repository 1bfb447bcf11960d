/*
 * Builds and reads the roster's header row, where each record column's cell is its name followed
 * by that column's placeholder, and keeps custom column names in a UTF-8 file beside a snapshot.
 * customNames decides whether the roster's names need that file, and writeNames writes it or
 * removes it. readNames and namesForRecords turn the file back into names, which setColumns puts
 * into the header when a snapshot is reloaded.
 */
#include "RosterColumns.h"

#include "core/settings/RegularFile.h"

#include "RosterModel.h"
#include "core/word/Placeholders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vorvel::rosterColumns {

QStringList defaultNames()
{
    return {QStringLiteral("班级"),   QStringLiteral("姓名"), QStringLiteral("学年"), QStringLiteral("学期"),
            QStringLiteral("活动名"), QStringLiteral("组别"), QStringLiteral("项目"), QStringLiteral("名次")};
}

QString nameOf(const QString& headerCell, int column)
{
    // Tries each spelling placeholderForms gives for the column and cuts off the first one the
    // cell ends with; a cell with none is its own name.
    for (const QString& form : placeholderForms(column)) {
        if (headerCell.endsWith(form))
            return headerCell.chopped(form.size());
    }
    return headerCell;
}

// Stripping first keeps a placeholder from being doubled when the name already carries one; the
// first spelling is the one written.
QString headerCell(const QString& name, int column) { return nameOf(name, column) + placeholderForms(column).front(); }

void setColumns(RosterModel& model, const QStringList& names)
{
    RosterModel::Batch batch(model);
    // One more column than names, for the 序号 column 0.
    model.setColumnCount(int(names.size()) + 1);
    model.setCell(0, 0, QStringLiteral("序号"));
    for (int column = 1; column <= names.size(); ++column)
        model.setCell(0, column, headerCell(names.at(column - 1), column));
}

int nameColumn(const RosterModel& model)
{
    for (int column = 1; column < model.columnCount(); ++column) {
        if (nameOf(model.cell(0, column), column).trimmed() == QStringLiteral("姓名"))
            return column;
    }
    return 2;
}

std::optional<QStringList> customNames(const RosterModel& model)
{
    QStringList names;
    for (int column = 1; column < model.columnCount(); ++column)
        names.append(nameOf(model.cell(0, column), column));
    QStringList defaults = defaultNames();
    // Pads the eight defaults with empty names up to the initial column count less column 0, so
    // only a roster of that width can match.
    defaults.resize(RosterModel::initialColumnCount - 1);
    // The default header leaves its last two cells empty, without placeholders.
    const bool plain = model.cell(0, 9).isEmpty() && model.cell(0, 10).isEmpty();
    // nameOf strips the placeholder, so an empty name can also come from a cell that holds only a
    // placeholder; the raw cells tell the two apart.
    if (names == defaults && plain)
        return std::nullopt;
    return names;
}

QString namesFilePath(const QString& snapshotPath) { return snapshotPath + QStringLiteral(".列名"); }

std::optional<QStringList> readNames(const QString& snapshotPath)
{
    // Without a snapshot path there is no file beside it.
    if (snapshotPath.isEmpty())
        return std::nullopt;
    // A few hundred bytes at most; anything else there is not ours.
    const std::expected<QByteArray, FileReadError> bytes = readRegularFile(namesFilePath(snapshotPath), 64 * 1024);
    if (!bytes)
        return std::nullopt;
    QString text = QString::fromUtf8(*bytes);
    // CRs are removed so that a file with CR LF line ends splits the same as one with LF.
    text.remove(u'\r');
    // An empty file gives an empty list, not one empty name.
    if (text.isEmpty())
        return QStringList();
    // Only the newline writeNames puts after the last name goes: "a\n\n" becomes "a\n" and splits
    // into "a" and one empty name.
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text.split(u'\n');
}

namespace {

// Returns the first reason found, checked in this order: too many names, a name over 255
// characters, a replacement character (what fromUtf8 leaves for bytes that are not UTF-8) or a
// control character. Returns empty when the names can be used.
QString problemOf(const QStringList& names)
{
    if (names.size() > kMaxNames)
        return QStringLiteral("有 %1 个列名，多于名册最多的 %2 列").arg(names.size()).arg(kMaxNames);
    for (const QString& name : names) {
        if (name.size() > 255)
            return QStringLiteral("有超过 255 个字的列名");
        for (const QChar c : name) {
            if (c == QChar::ReplacementCharacter || c.category() == QChar::Other_Control)
                return QStringLiteral("不是 UTF-8 文本的列名");
        }
    }
    return {};
}

}  // namespace

std::optional<QStringList> namesForRecords(const std::optional<QStringList>& stored, int dataColumns, QString* ignored)
{
    // No stored names gives nothing and leaves *ignored as it was.
    if (!stored)
        return std::nullopt;
    if (const QString problem = problemOf(*stored); !problem.isEmpty()) {
        *ignored = problem;
        return std::nullopt;
    }
    QStringList names = *stored;
    const QStringList defaults = defaultNames();
    // Pads up to the record columns, capped at kMaxNames, and never shortens. For example, three
    // stored names and 10 data columns give those three, then 学期 to 名次 for columns 4 to 8, then
    // empty names for columns 9 and 10.
    while (names.size() < std::min(dataColumns, kMaxNames))
        names.append(names.size() < defaults.size() ? defaults.at(names.size()) : QString());
    return names;
}

bool writeNames(const QString& snapshotPath, const std::optional<QStringList>& names, QString* error)
{
    const QString path = namesFilePath(snapshotPath);
    // No names means the default columns, so a file left over from earlier custom names is
    // removed; a missing file counts as success.
    if (!names) {
        if (QFile::exists(path) && !QFile::remove(path)) {
            *error = QStringLiteral("无法删除 %1").arg(path);
            return false;
        }
        return true;
    }
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("无法创建文件夹 %1").arg(folder);
        return false;
    }
    QByteArray bytes;
    // Every name ends with a newline, the last one included, and readNames drops that final one
    // again.
    for (const QString& name : *names)
        bytes += name.toUtf8() + '\n';
    const std::expected<void, QString> written = writeWholeFile(path, bytes);
    if (!written)
        *error = written.error();
    return written.has_value();
}

}  // namespace vorvel::rosterColumns
