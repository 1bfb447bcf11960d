#include "PrintQueueWatch.h"

#include "core/platform/Printers.h"
#include "core/platform/Ticker.h"

#include <QHash>

namespace vorvel {

namespace {

using Phase = platform::PrintJobState::Phase;

// A line under the grid is no place for a long list.
constexpr int kNamed = 5;

QString namesText(const QStringList& titles)
{
    QString text = titles.mid(0, kNamed).join(u'、');
    if (titles.size() > kNamed)
        text += QStringLiteral(" 等 %1 张").arg(titles.size());
    return text;
}

}  // namespace

PrintQueueWatch::PrintQueueWatch(platform::Printers& printers, platform::Ticker& ticker)
    : m_printers(printers)
    , m_ticker(ticker)
{
}

PrintQueueWatch::~PrintQueueWatch() { stop(); }

void PrintQueueWatch::showStatus(const QString& line)
{
    stop();
    if (m_line)
        m_line->showStatus(line);
}

void PrintQueueWatch::follow(const QString& printer, const QStringList& titles, const QString& runLine)
{
    stop();
    if (!m_line || titles.isEmpty())
        return;
    m_printer = printer;
    m_titles = titles;
    m_runLine = runLine;
    m_watching = true;
    if (look())
        m_ticker.start(intervalMs, [this] {
            if (!look())
                stop();
        });
}

bool PrintQueueWatch::look()
{
    if (!m_watching || !m_line)
        return false;
    QHash<QString, platform::PrintJobState> newest;
    for (const platform::PrintJobState& job : m_printers.jobStates(m_printer)) {
        if (!m_titles.contains(job.title))
            continue;
        // The run's job is the newest of its title: an earlier run's job of
        // the same name, still in the print system's memory, is not.
        if (auto found = newest.constFind(job.title); found == newest.cend() || found->id < job.id)
            newest.insert(job.title, job);
    }
    int waiting = 0;
    QStringList failed;
    // A job the print system no longer remembers was printed long ago.
    for (const QString& title : std::as_const(m_titles)) {
        const Phase phase = newest.value(title).phase;
        if (!newest.contains(title) || phase == Phase::Printed)
            continue;
        if (phase == Phase::Waiting)
            ++waiting;
        else
            failed.append(title);
    }
    const qsizetype printed = m_titles.size() - waiting - failed.size();
    QString line = m_runLine + u'；';
    if (waiting > 0)
        line += QStringLiteral("打印机还有 %1 张在排队").arg(waiting);
    else if (failed.isEmpty())
        line += QStringLiteral("打印机已收到全部 %1 张").arg(printed);
    else
        line += QStringLiteral("打印机已收到 %1 张").arg(printed);
    if (!failed.isEmpty())
        line += QStringLiteral("，没有打印成功 %1 张：%2").arg(failed.size()).arg(namesText(failed));
    m_line->showStatus(line);
    return waiting > 0;
}

void PrintQueueWatch::stop()
{
    if (m_watching)
        m_ticker.stop();
    m_watching = false;
}

}  // namespace vorvel
