#include "PrinterCheck.h"

#include "core/platform/Printers.h"
#include "core/word/TemplateBinding.h"

namespace vorvel {

namespace {

PrinterCheck ask(QString question) { return {PrinterCheck::Verdict::Ask, std::move(question)}; }

PrinterCheck refuse(QString why) { return {PrinterCheck::Verdict::Refuse, std::move(why)}; }

}  // namespace

PrinterCheck checkJobPrinter(const TemplateBinding& binding)
{
    const QString printer = binding.jobPrinter();
    const QString bound = binding.boundPrinter();
    if (printer.isEmpty()) {
        // The run's own message covers a machine without printers; a bound
        // printer that went is named.
        if (!bound.isEmpty())
            return refuse(
                QStringLiteral("模板的打印机“%1”已不存在，系统也没有默认打印机。\n请在打印机列表中另选一台打印机。").arg(bound));
        return {};
    }
    const platform::PrinterQueueState state = binding.printers().queueState(printer);
    if (!state.exists)
        return refuse(
            QStringLiteral("打印机“%1”已不存在（可能已被删除或改名）。\n请在打印机列表中另选一台打印机。").arg(printer));
    // No selection: the template's printer was not in the list at start-up.
    if (binding.selectedPrinter() < 0 && !bound.isEmpty() && bound != printer)
        return ask(QStringLiteral("模板的打印机“%1”已不存在，要改在默认打印机“%2”上打印吗？").arg(bound, printer));
    if (state.stopped)
        return ask(QStringLiteral("打印机 %1 已暂停，仍要发送吗？").arg(printer));
    if (!state.acceptingJobs)
        return ask(QStringLiteral("打印机 %1 现在不接受打印任务，仍要发送吗？").arg(printer));
    return {};
}

}  // namespace vorvel
