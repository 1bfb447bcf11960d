/*
 * Checks what must hold before a print or preview run and reports after a print run. beforeRun
 * checks the printer first, for a print only, and then the template, either on the first office's
 * thread or from text read just before. The busy indicator is kept up through the check and
 * finished only when the run must stop, be refused or ask, so any box comes after it has gone.
 * afterRun names the run's jobs that still sit in the printer's queue.
 */
#include "RunChecks.h"

#include "PrinterCheck.h"
#include "core/platform/Dialogs.h"
#include "core/platform/Printers.h"
#include "core/platform/Progress.h"
#include "core/printing/merge/TemplateCheck.h"
#include "core/word/TemplateBinding.h"
#include "core/worker/OfficeThread.h"

namespace vorvel {

RunChecks::RunChecks(Services services)
    : m_(services)
{
}

Refusable<> RunChecks::beforeRun(MergeMode mode, int records, int valueColumns, const std::optional<QString>& knownText)
{
    // With no records there is nothing to check, and the run may go on.
    if (records <= 0)
        return {};
    const bool print = mode == MergeMode::Print;
    if (print) {
        // The printer's boxes come before the busy indicator starts.
        if (Refusable<> printer = printerAllowsPrinting(); !printer)
            return printer;
    }

    TemplateCheck check;
    m_.progress.startBusy(QStringLiteral("正在检查模板"));
    if (knownText) {
        // What the file is now decides, whatever its text read like before.
        check.refusal = templateFileRefusal(m_.binding.templatePath());
        check.hasPlaceholder = holdsPlaceholder(*knownText, valueColumns);
    } else {
        const QString templatePath = m_.binding.templatePath();
        // The template is opened on the office's thread, and the check it returns comes back here.
        check = m_.office.run([&] { return checkTemplate(m_.session, templatePath, valueColumns); }, &m_.progress);
    }
    // Only a print asks about identical copies, and only when no placeholder was found and the
    // command line has not allowed them.
    const bool askFirst = print && !check.hasPlaceholder && !m_identicalAllowed;
    // When the run goes on, its own progress takes the busy indicator's
    // place; any box comes after the indicator has gone.
    if (!m_.progress.stopRequested() && !check.refusal && !check.officeDown && !askFirst)
        return {};
    // A stop is read before finish() and outranks any refusal, office failure or question found.
    const bool stopped = m_.progress.stopRequested();
    m_.progress.finish();
    if (stopped)
        return refused(RunRefusal::Kind::Stopped);
    if (check.refusal) {
        m_.dialogs.information(*check.refusal);
        return refused(RunRefusal::Kind::TemplateUnusable);
    }
    if (check.officeDown) {
        // Hung while starting: the watchdog's words, then what the start said.
        Failure failure = *check.officeDown;
        // The watchdog's reason is kept, and its detail is followed by "；" and the start's own
        // full text.
        if (const std::optional<Failure> cut = m_.office.cutShort())
            failure = {cut->reason, cut->detail + QStringLiteral("；") + failure.fullText()};
        m_.dialogs.information(QStringLiteral("办公软件无法使用，%1没有开始：%2")
                                   .arg(print ? QStringLiteral("打印") : QStringLiteral("预览"), failure.fullText()));
        return refused(RunRefusal::Kind::OfficeDown);
    }
    // The count in the question is the run's record count; answering No refuses the run as
    // Declined.
    if (!m_.dialogs.question(QStringLiteral("模板中没有任何占位符（如 |2|），%1 张证书将完全相同。\n仍要打印吗？").arg(records)))
        return refused(RunRefusal::Kind::Declined);
    return {};
}

Refusable<> RunChecks::printerAllowsPrinting()
{
    const PrinterCheck printer = checkJobPrinter(m_.binding);
    // Refuse only informs; Ask lets the operator go on by answering Yes.
    if (printer.verdict == PrinterCheck::Verdict::Refuse) {
        m_.dialogs.information(printer.message);
        return refused(RunRefusal::Kind::PrinterUnusable);
    }
    if (printer.verdict == PrinterCheck::Verdict::Ask && !m_.dialogs.question(printer.message))
        return refused(RunRefusal::Kind::Declined);
    return {};
}

void RunChecks::afterRun(const QString& printer, const QStringList& titles)
{
    if (titles.isEmpty())
        return;
    QStringList waiting;
    // Only held jobs whose titles were sent in this run count; other jobs in the queue are
    // ignored.
    for (const QString& title : m_.binding.printers().heldJobs(printer))
        if (titles.contains(title))
            waiting.append(title);
    if (waiting.isEmpty())
        return;
    const QString state =
        m_.binding.printers().queueState(printer).stopped ? QStringLiteral("已暂停") : QStringLiteral("扣住了任务");
    // At most 15 titles are listed: with 20 waiting, 15 lines follow and one more says 5 others
    // remain.
    constexpr int kListed = 15;
    QStringList lines = waiting.mid(0, kListed);
    if (waiting.size() > kListed)
        lines.append(QStringLiteral("……另有 %1 个").arg(waiting.size() - kListed));
    m_.dialogs.information(QStringLiteral("打印机 %1 %2：本次发送的任务中有 %3 个还在队列里，没有打印：\n%4")
                               .arg(printer, state)
                               .arg(waiting.size())
                               .arg(lines.join(u'\n')));
}

}  // namespace vorvel
