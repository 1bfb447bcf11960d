#pragma once

#include "core/platform/StatusLine.h"

#include <QString>
#include <QStringList>

namespace vorvel {

namespace platform {
class Printers;
class Ticker;
}  // namespace platform

// The printer's side after a print run: the line the run left ("已发送 120
// 张到 证书打印机，用时 20 秒") goes on with what the queue does — the run's
// jobs still waiting, counted down until the printer has them all, and the
// jobs the printer failed, by name — so the operator knows when to go to the
// printer. Every other line of the window passes through it and ends the
// watch, so it never writes over a newer line.
class PrintQueueWatch : public StatusLine {
public:
    static constexpr int intervalMs = 2000;

    PrintQueueWatch(platform::Printers& printers, platform::Ticker& ticker);
    ~PrintQueueWatch() override;

    // Where the lines go; none: nowhere (and nothing is watched).
    void setStatusLine(StatusLine* line) { m_line = line; }
    void showStatus(const QString& line) override;

    // Watches the jobs (by title) just sent to the printer, after `runLine`.
    void follow(const QString& printer, const QStringList& titles, const QString& runLine);
    // Looks at the queue once and shows what it holds; false once nothing
    // of the run waits any more.
    bool look();
    bool watching() const { return m_watching; }

private:
    void stop();

    platform::Printers& m_printers;
    platform::Ticker& m_ticker;
    StatusLine* m_line = nullptr;
    QString m_printer;
    QStringList m_titles;
    QString m_runLine;
    bool m_watching = false;
};

}  // namespace vorvel
