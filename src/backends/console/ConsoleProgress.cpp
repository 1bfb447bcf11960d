#include "ConsoleProgress.h"

#include <atomic>
#include <csignal>

namespace vorvel::platform {

namespace {

constexpr int kBarWidth = 30;

std::atomic<bool> interrupted = false;

extern "C" void onInterrupt(int)
{
    interrupted = true;
    // The next Ctrl-C ends the program the usual way.
    std::signal(SIGINT, SIG_DFL);
}

}  // namespace

ConsoleProgress::ConsoleProgress(std::FILE* out, bool terminal)
    : m_out(out)
    , m_terminal(terminal)
{
}

void ConsoleProgress::stopOnInterrupt() { std::signal(SIGINT, onInterrupt); }

void ConsoleProgress::print(const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), m_out);
    std::fflush(m_out);
}

void ConsoleProgress::start(int total)
{
    finish();
    m_total = total;
}

void ConsoleProgress::startBusy(const QString& what)
{
    finish();
    print(what + QStringLiteral("……\n"));
}

bool ConsoleProgress::advance(int index, const QString& name)
{
    if (stopRequested())
        return false;
    if (!m_terminal) {
        print(QStringLiteral("[%1/%2] %3\n").arg(index).arg(m_total).arg(name));
        return true;
    }
    const int filled = m_total > 0 ? (index - 1) * kBarWidth / m_total : 0;
    // Back to the line's start, the bar, then clear what a longer name left.
    print(QStringLiteral("\r[%1%2] %3/%4 %5\x1b[K")
              .arg(QString(filled, u'#'), QString(kBarWidth - filled, u'.'))
              .arg(index)
              .arg(m_total)
              .arg(name));
    m_barShown = true;
    return true;
}

bool ConsoleProgress::stopRequested() const { return interrupted; }

void ConsoleProgress::finish()
{
    if (!m_barShown)
        return;
    m_barShown = false;
    // A stopped run keeps its bar where it stopped.
    if (stopRequested()) {
        print(QStringLiteral("\n"));
        return;
    }
    print(QStringLiteral("\r[%1] %2/%2\x1b[K\n").arg(QString(kBarWidth, u'#')).arg(m_total));
}

}  // namespace vorvel::platform
