/*
 * Wires the preview, print and PDF export buttons to the application's PrintCommands. Each press
 * first commits any open cell editor and then runs either the selected rows or the range. update
 * recomputes the captions, the tooltips and the enabled state of the range boxes whenever the
 * grid's selection changes, the model resets or rows are removed. The two paths share chosenRows,
 * so the captions always match what a press would run.
 */
#include "RunButtons.h"

#include "RosterView.h"
#include "app/Application.h"

#include <QItemSelectionModel>
#include <QPushButton>

namespace vorvel {

namespace {

const QString kPreview = QStringLiteral("预览指定");
const QString kPrint = QStringLiteral("打印指定");

}  // namespace

RunButtons::RunButtons(Application& app, Controls controls, QObject* parent)
    : QObject(parent)
    , m_(std::move(controls))
{
    PrintCommands& commands = app.commands();
    // The lambdas hold a reference to the application's PrintCommands, so those commands must live
    // as long as the buttons can be pressed.
    runOnPress(
        m_.preview, [&commands](const QList<int>& rows) { commands.previewRows(rows); },
        [&commands] { commands.previewRange(); });
    runOnPress(
        m_.print, [&commands](const QList<int>& rows) { commands.printRows(rows); }, [&commands] { commands.printRange(); });
    runOnPress(
        m_.exportPdf, [&commands](const QList<int>& rows) { commands.exportRows(rows); },
        [&commands] { commands.exportRange(); });
    connect(m_.grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, &RunButtons::update);
    // A paste or an import resets the selection without a word.
    connect(m_.grid->model(), &QAbstractItemModel::modelReset, this, &RunButtons::update);
    connect(m_.grid->model(), &QAbstractItemModel::rowsRemoved, this, &RunButtons::update);
    update();
}

void RunButtons::runOnPress(QPushButton* button, std::function<void(const QList<int>&)> rowsRun, std::function<void()> rangeRun)
{
    connect(button, &QPushButton::clicked, this, [this, rowsRun, rangeRun] {
        // A cell being typed in is part of the roster the run reads; taking
        // it keeps the selection.
        m_.grid->commitEdit();
        if (const QList<int> rows = chosenRows(); !rows.isEmpty())
            rowsRun(rows);
        else
            rangeRun();
    });
}

QList<int> RunButtons::chosenRows() const
{
    const QList<int> rows = m_.grid->selectedGridRows();
    // A selection of only one row counts as no choice and returns an empty list, so the range
    // boxes decide. For example, rows {4} gives [] and the range runs, while rows {4, 9} gives [4,
    // 9].
    return rows.size() > 1 ? rows : QList<int>();
}

void RunButtons::update()
{
    const qsizetype chosen = chosenRows().size();
    m_.preview->setText(chosen ? QStringLiteral("预览选中 %1 条").arg(chosen) : kPreview);
    m_.print->setText(chosen ? QStringLiteral("打印选中 %1 条").arg(chosen) : kPrint);
    const QString which = chosen ? QStringLiteral("选中的 %1 条记录").arg(chosen) : QStringLiteral("打印范围中的记录");
    for (QPushButton* button : {m_.preview, m_.print, m_.exportPdf})
        button->setToolTip(which);
    // While selected rows are chosen, the range boxes are disabled, because a press ignores them.
    for (QWidget* box : std::as_const(m_.rangeBoxes))
        box->setEnabled(!chosen);
}

}  // namespace vorvel
