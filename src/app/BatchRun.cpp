/*
 * Checks the arguments of a print or export run in a fixed order, then starts it through the
 * application's commands. The order is template, printer, roster, then rows. Any failure returns
 * badArguments with a message in both languages before anything is printed or exported. The
 * template's fit to the roster is left to a gate that the commands call. An export remembers the
 * output folders it would create, so that a refused run can remove them. A finished run reports
 * its outcome lines, logs each failed record and returns 0 or 1.
 */
#include "BatchRun.h"

#include "Application.h"
#include "RefusalExit.h"
#include "core/printing/merge/PlaceholderCheck.h"
#include "core/printing/merge/TemplateCheck.h"
#include "core/printing/report/RunReport.h"
#include "core/printing/run/RowList.h"
#include "core/settings/RunLog.h"

#include <QDir>
#include <QFileInfo>

namespace vorvel {

namespace {

// An empty path stays empty, because callers take empty to mean "not given".
QString absolute(const QString& path) { return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath(); }

// The outermost folder of `folder` that does not exist yet: what a run
// would make for it. Empty when it exists.
QString firstMissingFolder(const QString& folder)
{
    // Walks up from `folder` while each level is missing and not the root; the last missing level
    // is kept. Example: for /a/b/c where only /a exists, it returns /a/b.
    QString missing;
    for (QFileInfo at(folder); !at.exists() && !at.isRoot(); at = QFileInfo(at.absolutePath()))
        missing = at.absoluteFilePath();
    return missing;
}

// Removes `folder` and its parents up to `outermost` while they are empty:
// a refused run leaves behind no folder it made.
void removeFoldersMade(const QString& folder, const QString& outermost)
{
    // Empty means the output folder existed before the run, so the run made nothing to remove.
    if (outermost.isEmpty())
        return;
    // Goes upward only while the path still starts with `outermost`. rmdir fails on a folder that
    // is not empty, which stops the walk. Example: folder /a/b/c, outermost /a/b: it removes c,
    // then b, then stops.
    for (QString at = QFileInfo(folder).absoluteFilePath(); at.startsWith(outermost); at = QFileInfo(at).absolutePath()) {
        if (!QDir().rmdir(at) || at == outermost)
            break;
    }
}

// Why the template does not fit the roster, in Chinese, then after a line
// break in English; nothing when it fits or the operator said to go on.
std::optional<QString> templateRefusal(Application& application, const BatchArguments& arguments)
{
    const QString templatePath = application.binding().templatePath();
    const int columns = application.roster().columnCount() - 1;
    // A text that cannot be read is the run's to refuse, as in the window.
    const std::optional<QString> text = application.templateReview().textOf(templatePath);
    // An unreadable template gets no refusal here.
    if (!text)
        return std::nullopt;
    const PlaceholderIssues issues = placeholderIssues(*text, columns);
    // The template fits only when no placeholder lacks a column and none is misspelt.
    const bool fits = issues.missing.isEmpty() && issues.misspelt.isEmpty();
    // The Chinese text comes from placeholderProblems; the English is built from the two issue
    // lists, joined with "; ".
    if (!fits && !arguments.allowMissingColumns) {
        QStringList english;
        if (!issues.missing.isEmpty())
            english.append(QStringLiteral("The template has placeholders the roster has no column for (it has %1): %2")
                               .arg(columns)
                               .arg(issues.missing.join(QStringLiteral(", "))));
        if (!issues.misspelt.isEmpty())
            english.append(QStringLiteral("misspelt placeholders (mixed full-width and ASCII bars or digits): %1")
                               .arg(issues.misspelt.join(QStringLiteral(", "))));
        return placeholderProblems(*text, columns) +
               QStringLiteral("。它们会原样印在证书上；确实要这样，请加 --allow-missing-columns。\n") +
               english.join(QStringLiteral("; ")) +
               QStringLiteral(". They would be printed as typed; add --allow-missing-columns to run all the same.");
    }
    // Checked only when the placeholders fit; a template that does not fit holds placeholders
    // anyway.
    if (fits && !holdsPlaceholder(*text, columns) && !arguments.allowNoPlaceholders)
        return QStringLiteral(
            "模板中没有任何占位符（如 |2|），每张证书都会完全相同；确实要这样，请加 --allow-no-placeholders。\n"
            "The template holds no placeholder (such as |2|): every certificate would be the same; "
            "add --allow-no-placeholders to run all the same.");
    // Told to go on: the run asks nothing more about it.
    if (!fits)
        application.dialogs().information(placeholderProblems(*text, columns) +
                                          QStringLiteral("（--allow-missing-columns：照样运行）"));
    // Either allowance tells the commands to accept certificates that come out identical, so they
    // do not ask again.
    if (arguments.allowNoPlaceholders || !fits)
        application.commands().allowIdenticalCertificates();
    return std::nullopt;
}

}  // namespace

int runBatch(Application& application, const BatchArguments& arguments)
{
    platform::Dialogs& out = application.dialogs();
    // Shows both languages on separate lines and returns badArguments, so each check below is a
    // single return.
    const auto bad = [&out](const QString& chinese, const QString& english) {
        out.information(chinese + u'\n' + english);
        return batchExit::badArguments;
    };
    const bool print = arguments.command == BatchArguments::Command::Print;

    TemplateBinding& binding = application.binding();
    binding.readStartupDefaultPrinter();
    // The template bound in set.ini is loaded first; --template then replaces it.
    binding.loadTemplateBinding();
    if (!arguments.templatePath.isEmpty())
        binding.useTemplate(absolute(arguments.templatePath));
    if (!binding.hasTemplate())
        return bad(QStringLiteral("没有模板：请用 --template 给出模板文件"),
                   QStringLiteral("No template: name one with --template"));
    const QString templatePath = binding.templatePath();
    // Checked before existence, because a folder also exists; this way the operator gets the
    // folder message.
    if (QFileInfo(templatePath).isDir())
        return bad(QStringLiteral("模板是一个文件夹，不是文件：%1").arg(templatePath),
                   QStringLiteral("The template is a folder, not a file: %1").arg(templatePath));
    if (!QFileInfo::exists(templatePath))
        return bad(QStringLiteral("模板文件不存在：%1").arg(templatePath),
                   QStringLiteral("No such template file: %1").arg(templatePath));
    if (const std::optional<QString> refusal = templateFileRefusal(templatePath))
        return bad(*refusal, QStringLiteral("The template cannot be used (empty, or no regular file): %1").arg(templatePath));
    // Only print looks at --printer; an unknown name refuses the run.
    if (print && !arguments.printer.isEmpty() && !binding.usePrinter(arguments.printer))
        return bad(QStringLiteral("没有名为“%1”的打印机").arg(arguments.printer),
                   QStringLiteral("No printer named \"%1\"").arg(arguments.printer));
    // If no --printer was given and none is bound, the print has nowhere to go.
    if (print && binding.jobPrinter().isEmpty())
        return bad(QStringLiteral("没有可用的打印机：请用 --printer 指定"),
                   QStringLiteral("No printer: name one with --printer"));

    const QString roster = absolute(arguments.roster);
    if (QFileInfo(roster).isDir())
        return bad(QStringLiteral("名册是一个文件夹，不是文件：%1").arg(roster),
                   QStringLiteral("The roster is a folder, not a file: %1").arg(roster));
    if (!QFileInfo::exists(roster))
        return bad(QStringLiteral("名册文件不存在：%1").arg(roster), QStringLiteral("No such roster file: %1").arg(roster));
    // A roster that cannot be read has been explained already.
    if (!application.importer().importFile(
            roster, ImportOptions{.keepForNextStart = false, .commandLine = true, .headerRow = arguments.headerRow}))
        return batchExit::badArguments;
    const int records = application.roster().recordCount();
    if (records <= 0)
        return bad(QStringLiteral("名册中没有记录：%1").arg(roster),
                   QStringLiteral("The roster holds no record: %1").arg(roster));
    // Without --rows, every record is taken: with 40 records the list is "1-40".
    const Result<QList<int>> rows =
        parseRowList(arguments.rows.isEmpty() ? QStringLiteral("1-%1").arg(records) : arguments.rows, records);
    if (!rows)
        return bad(QStringLiteral("--rows 有误：%1").arg(rows.error().reason),
                   QStringLiteral("Bad --rows: %1").arg(arguments.rows));

    // Looked at once the run's other arguments are known to work.
    application.commands().setBatchTemplateGate([&] {
        const std::optional<QString> refusal = templateRefusal(application, arguments);
        if (refusal)
            out.information(*refusal);
        return !refusal;
    });
    const QString outFolder = absolute(arguments.outFolder);
    // Only export makes folders. The first missing one is found before the run, because once the
    // run starts it would exist.
    const QString madeForOut = print ? QString() : firstMissingFolder(outFolder);
    const Refusable<RunOutcome> outcome =
        print ? application.commands().batchPrint(*rows)
              : application.commands().batchExport(*rows, {outFolder, absolute(arguments.mergedPath), {roster}});
    // A run that could not start has been explained already.
    if (!outcome) {
        // Removes only folders this run made that are still empty.
        removeFoldersMade(outFolder, madeForOut);
        return refusalExitStatus(outcome.error().kind);
    }
    QStringList lines = runOutcomeLines(*outcome);
    if (print)
        lines.append(QStringLiteral("打印机：%1\nPrinter: %1").arg(binding.jobPrinter()));
    out.information(lines.join(u'\n'));
    // Failed records are written to the run log in the program folder.
    logRunFailures(RunLog(application.settings().programFolder()), *outcome);
    return outcome->allDone() ? batchExit::allDone : batchExit::someFailed;
}

}  // namespace vorvel
