#include "CupsPrinters.h"

#include <QFile>

#include <cups/cups.h>

namespace vorvel::platform {

namespace {

// The destinations as CUPS lists them: the server's queues sorted by name,
// with the user's lpoptions (default, instances) applied.
class Destinations {
public:
    Destinations() { m_count = cupsGetDests2(CUPS_HTTP_DEFAULT, &m_list); }
    ~Destinations() { cupsFreeDests(m_count, m_list); }
    Destinations(const Destinations&) = delete;
    Destinations& operator=(const Destinations&) = delete;

    int count() const { return m_count; }
    cups_dest_t* list() const { return m_list; }
    cups_dest_t* begin() const { return m_list; }
    cups_dest_t* end() const { return m_list + m_count; }

private:
    cups_dest_t* m_list = nullptr;
    int m_count = 0;
};

QString fullName(const cups_dest_t& dest)
{
    QString name = QString::fromUtf8(dest.name);
    if (dest.instance)
        name += u'/' + QString::fromUtf8(dest.instance);
    return name;
}

// "printer/instance" as the queue's name and the instance, if any (queue
// names cannot hold a slash).
std::pair<QByteArray, QByteArray> queueAndInstance(const QString& printer)
{
    const qsizetype slash = printer.indexOf(u'/');
    if (slash < 0)
        return {printer.toUtf8(), QByteArray()};
    return {printer.left(slash).toUtf8(), printer.mid(slash + 1).toUtf8()};
}

QString cupsError() { return QString::fromUtf8(cupsLastErrorString()); }

const char* sidesValue(JobOptions::Sides sides)
{
    switch (sides) {
        case JobOptions::Sides::TwoSidedLongEdge:
            return "two-sided-long-edge";
        case JobOptions::Sides::TwoSidedShortEdge:
            return "two-sided-short-edge";
        case JobOptions::Sides::OneSided:
            break;
    }
    return "one-sided";
}

// A job's options: the instance's saved ones, then copies and sides, always
// given so that a printer set to print both sides by default does not turn
// a one-sided certificate over.
class JobOptionList {
public:
    JobOptionList(const cups_dest_t& dest, const JobOptions& options)
    {
        for (int i = 0; i < dest.num_options; ++i)
            m_count = cupsAddOption(dest.options[i].name, dest.options[i].value, m_count, &m_list);
        m_count = cupsAddOption("copies", QByteArray::number(options.copies).constData(), m_count, &m_list);
        m_count = cupsAddOption("sides", sidesValue(options.sides), m_count, &m_list);
    }
    ~JobOptionList() { cupsFreeOptions(m_count, m_list); }
    JobOptionList(const JobOptionList&) = delete;
    JobOptionList& operator=(const JobOptionList&) = delete;

    int count() const { return m_count; }
    cups_option_t* list() const { return m_list; }

private:
    cups_option_t* m_list = nullptr;
    int m_count = 0;
};

}  // namespace

QStringList CupsPrinters::installedPrinters() const
{
    const Destinations dests;
    QStringList names;
    names.reserve(dests.count());
    for (const cups_dest_t& dest : dests)
        if (!dest.instance)  // an instance is a set of saved options, not a printer
            names.append(QString::fromUtf8(dest.name));
    return names;
}

QString CupsPrinters::defaultPrinter() const
{
    // The one destination the user's default names, without listing them all:
    // the merge asks for it at every certificate it prints.
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!dest)
        return {};
    const QString name = fullName(*dest);
    cupsFreeDests(1, dest);
    return name;
}

Result<> CupsPrinters::setDefaultPrinter(const QString& name)
{
    const Destinations dests;
    const auto [printer, instance] = queueAndInstance(name);

    const cups_dest_t* target = nullptr;
    if (!name.isEmpty()) {
        target =
            cupsGetDest(printer.constData(), instance.isEmpty() ? nullptr : instance.constData(), dests.count(), dests.list());
        if (!target) {
            if (dests.count() == 0 && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE)
                return failed(QStringLiteral("打印服务没有应答：%1").arg(cupsError()), cupsError());
            return failed(QStringLiteral("没有名为“%1”的打印机").arg(name));
        }
    }
    for (cups_dest_t& dest : dests)
        dest.is_default = &dest == target;
    if (cupsSetDests2(CUPS_HTTP_DEFAULT, dests.count(), dests.list()) != 0)
        return failed(cupsError(), cupsError());
    if (name.isEmpty())
        return {};
    // What clients see from now on; a PRINTER or LPDEST variable, for one,
    // wins over the user's choice.
    const QString now = defaultPrinter();
    if (now != name)
        return failed(QStringLiteral("默认打印机仍是“%1”").arg(now));
    return {};
}

Result<> CupsPrinters::printFile(const QString& printer, const QString& path, const QString& title, const JobOptions& options)
{
    const Destinations dests;
    const auto [queue, instance] = queueAndInstance(printer);
    const cups_dest_t* dest =
        cupsGetDest(queue.constData(), instance.isEmpty() ? nullptr : instance.constData(), dests.count(), dests.list());
    if (!dest)
        return failed(QStringLiteral("没有名为“%1”的打印机").arg(printer));
    // An instance's saved options go with the job, as lp -d printer/instance does.
    const JobOptionList jobOptions(*dest, options);
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.constData(), QFile::encodeName(path).constData(),
                                   title.toUtf8().constData(), jobOptions.count(), jobOptions.list());
    if (job == 0)
        return failed(QStringLiteral("打印机“%1”没有接受打印任务：%2").arg(printer, cupsError()), cupsError());
    return {};
}

PrinterQueueState CupsPrinters::queueState(const QString& printer) const
{
    const auto [queue, instance] = queueAndInstance(printer);
    cups_dest_t* dest =
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(), instance.isEmpty() ? nullptr : instance.constData());
    PrinterQueueState state;
    if (!dest)
        return state;
    state.exists = true;
    // IPP printer-state 5 is "stopped" (cupsdisable, or a fault).
    const char* printerState = cupsGetOption("printer-state", dest->num_options, dest->options);
    state.stopped = printerState && QByteArray(printerState).toInt() == IPP_PSTATE_STOPPED;
    const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    state.acceptingJobs = !accepting || QByteArray(accepting) != "false";
    cupsFreeDests(1, dest);
    return state;
}

QStringList CupsPrinters::heldJobs(const QString& printer) const
{
    const auto [queue, instance] = queueAndInstance(printer);
    const bool printerStopped = queueState(printer).stopped;
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.constData(), 1, CUPS_WHICHJOBS_ACTIVE);
    QStringList titles;
    for (int i = 0; i < count; ++i) {
        const ipp_jstate_t state = jobs[i].state;
        if (state == IPP_JSTATE_HELD || state == IPP_JSTATE_STOPPED || printerStopped)
            titles.append(QString::fromUtf8(jobs[i].title));
    }
    cupsFreeJobs(count, jobs);
    return titles;
}

QList<PrintJobState> CupsPrinters::jobStates(const QString& printer) const
{
    const QByteArray queue = queueAndInstance(printer).first;
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.constData(), 1, CUPS_WHICHJOBS_ALL);
    QList<PrintJobState> states;
    for (int i = 0; i < count; ++i) {
        PrintJobState job{jobs[i].id, QString::fromUtf8(jobs[i].title), PrintJobState::Phase::Waiting};
        if (jobs[i].state == IPP_JSTATE_COMPLETED)
            job.phase = PrintJobState::Phase::Printed;
        else if (jobs[i].state == IPP_JSTATE_CANCELED || jobs[i].state == IPP_JSTATE_ABORTED)
            job.phase = PrintJobState::Phase::Failed;
        states.append(job);
    }
    cupsFreeJobs(count, jobs);
    return states;
}

}  // namespace vorvel::platform
