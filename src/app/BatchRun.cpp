#include "BatchRun.h"

#include "Application.h"
#include "core/printing/RowList.h"
#include "core/printing/RunLog.h"
#include "core/printing/RunReport.h"

#include <QFileInfo>

namespace vorvel {

namespace {

QString absolute(const QString& path)
{
    return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
}

}  // namespace

int runBatch(Application& application, const BatchArguments& arguments)
{
    platform::Dialogs& out = application.dialogs();
    const auto bad = [&out](const QString& chinese, const QString& english) {
        out.information(chinese + u'\n' + english);
        return batchExit::badArguments;
    };
    const bool print = arguments.command == BatchArguments::Command::Print;

    TemplateBinding& binding = application.binding();
    binding.readStartupDefaultPrinter();
    binding.loadTemplateBinding();
    if (!arguments.templatePath.isEmpty())
        binding.useTemplate(absolute(arguments.templatePath));
    if (!binding.hasTemplate())
        return bad(QStringLiteral("没有模板：请用 --template 给出模板文件"), QStringLiteral("No template: name one with --template"));
    if (!QFileInfo(binding.templatePath()).isFile())
        return bad(QStringLiteral("模板文件不存在：%1").arg(binding.templatePath()),
                   QStringLiteral("No such template file: %1").arg(binding.templatePath()));
    if (print && !arguments.printer.isEmpty() && !binding.usePrinter(arguments.printer))
        return bad(QStringLiteral("没有名为“%1”的打印机").arg(arguments.printer),
                   QStringLiteral("No printer named \"%1\"").arg(arguments.printer));
    if (print && binding.jobPrinter().isEmpty())
        return bad(QStringLiteral("没有可用的打印机：请用 --printer 指定"), QStringLiteral("No printer: name one with --printer"));

    const QString roster = absolute(arguments.roster);
    if (!QFileInfo(roster).isFile())
        return bad(QStringLiteral("名册文件不存在：%1").arg(roster), QStringLiteral("No such roster file: %1").arg(roster));
    // A roster that cannot be read has been explained already.
    if (!application.importer().importFile(roster, false))
        return batchExit::badArguments;
    const int records = application.roster().recordCount();
    if (records <= 0)
        return bad(QStringLiteral("名册中没有记录：%1").arg(roster), QStringLiteral("The roster holds no record: %1").arg(roster));
    const Result<QList<int>> rows =
        parseRowList(arguments.rows.isEmpty() ? QStringLiteral("1-%1").arg(records) : arguments.rows, records);
    if (!rows)
        return bad(QStringLiteral("--rows 有误：%1").arg(rows.error().reason), QStringLiteral("Bad --rows: %1").arg(arguments.rows));

    const std::optional<RunOutcome> outcome =
        print ? application.commands().batchPrint(*rows)
              : application.commands().batchExport(*rows, {absolute(arguments.outFolder), absolute(arguments.mergedPath), {roster}});
    // A run that could not start has been explained already: an export
    // stops only for its --out or --merged, a print for its printer.
    if (!outcome)
        return print ? batchExit::someFailed : batchExit::badArguments;
    out.information(runOutcomeLines(*outcome).join(u'\n'));
    logRunFailures(RunLog(application.settings().programFolder()), *outcome);
    return outcome->allDone() ? batchExit::allDone : batchExit::someFailed;
}

}  // namespace vorvel
