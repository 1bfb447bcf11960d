#pragma once

#include "core/platform/Printers.h"

#include <QFile>
#include <QHash>
#include <QStringList>
#include <mutex>

namespace vorvel::test {

// Installed printers and a default held in memory; records every switch and
// refuses the names in `refused`, as it refuses a printer not installed.
class FakePrinters : public platform::Printers {
public:
    QStringList installedPrinters() const override { return installed; }
    QString defaultPrinter() const override { return current; }
    Result<> setDefaultPrinter(const QString& name) override
    {
        std::lock_guard lock(m_mutex);
        switches.append(name);
        if (refused.contains(name))
            return failed(QStringLiteral("refused by the fake"));
        if (!name.isEmpty() && (!installed.contains(name) || removed.contains(name)))
            return failed(QStringLiteral("没有名为“%1”的打印机").arg(name));
        current = name;
        return {};
    }
    // Called on a print queue's thread: guarded, and reads the file at once,
    // since the queue removes it afterwards.
    Result<> printFile(const QString& printer, const QString& path, const QString& title,
                       const platform::JobOptions& options) override
    {
        std::lock_guard lock(m_mutex);
        if (refused.contains(printer) || rejecting.contains(printer) || !installed.contains(printer) || removed.contains(printer))
            return failed(QStringLiteral("no printer %1 in the fake").arg(printer));
        QFile file(path);
        const QString text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        jobs.append({printer, path, title, text, options});
        return {};
    }
    platform::PrinterQueueState queueState(const QString& printer) const override
    {
        platform::PrinterQueueState state;
        state.exists = installed.contains(printer) && !removed.contains(printer);
        state.stopped = stopped.contains(printer);
        state.acceptingJobs = !rejecting.contains(printer);
        return state;
    }
    // Every job sent to a stopped printer waits there.
    QStringList heldJobs(const QString& printer) const override
    {
        std::lock_guard lock(m_mutex);
        QStringList titles;
        if (stopped.contains(printer))
            for (const Job& job : jobs)
                if (job.printer == printer)
                    titles.append(job.title);
        return titles;
    }
    // Every job of the printer, in the phase `phases` gives its title;
    // when it gives none, waiting on a stopped printer and printed elsewhere.
    QList<platform::PrintJobState> jobStates(const QString& printer) const override
    {
        std::lock_guard lock(m_mutex);
        QList<platform::PrintJobState> states;
        for (qsizetype i = 0; i < jobs.size(); ++i)
            if (jobs.at(i).printer == printer)
                states.append(
                    {int(i) + 1, jobs.at(i).title,
                     phases.value(jobs.at(i).title, stopped.contains(printer) ? platform::PrintJobState::Phase::Waiting
                                                                              : platform::PrintJobState::Phase::Printed)});
        return states;
    }

    struct Job {
        QString printer;
        QString path;
        QString title;
        QString text;  // what the file held
        platform::JobOptions options;
    };
    // The texts of the jobs, in the order they were sent.
    QStringList jobTexts() const
    {
        std::lock_guard lock(m_mutex);
        QStringList texts;
        for (const Job& job : jobs)
            texts.append(job.text);
        return texts;
    }
    QList<Job> jobs;

    QStringList installed;
    QString current;       // the default printer now
    QStringList switches;  // every setDefaultPrinter call, in order
    QStringList refused;
    QStringList stopped;                                    // paused queues: they take jobs and hold them
    QStringList rejecting;                                  // queues that refuse new jobs
    QStringList removed;                                    // gone from the system since the list was read
    QHash<QString, platform::PrintJobState::Phase> phases;  // by job title

private:
    mutable std::mutex m_mutex;
};

}  // namespace vorvel::test
