#include "Application.h"

#include "ProgramTiming.h"
#include "TimerTicker.h"
#include "core/platform/StatusLine.h"
#include "core/printing/merge/PlaceholderCheck.h"
#include "core/settings/ProgramFolder.h"

namespace vorvel {

namespace {

Backends withTime(Backends backends)
{
    if (!backends.ticker)
        backends.ticker = std::make_shared<TimerTicker>();
    if (!backends.timing.clock || !backends.timing.newTicker)
        backends.timing = programTiming();
    return backends;
}

}  // namespace

Application::Application(const QString& programFolder, Backends backends)
    : m_backends(withTime(std::move(backends)))
    , m_settings(programFolder)
    , m_programFolderProblem(prepareProgramFolder(programFolder))
    , m_rosterSaveTicker(m_backends.timing.newTicker())
    , m_rosterGrid(m_roster, m_settings, *m_backends.clipboard, *m_backends.dialogs, m_range, *m_rosterSaveTicker)
    , m_importer(m_roster, m_rosterGrid, *m_backends.workbooks, *m_backends.dialogs, *m_backends.progress, m_office)
    , m_binding(m_settings, *m_backends.printers, *m_backends.dialogs, *m_backends.shell)
    , m_session(*m_backends.documents)
    , m_printJobs(*m_backends.jobPrinters)
    , m_jobs(m_settings)
    , m_producer(m_session, m_backends.pdfSplitter.get())
    , m_lanes({&m_office, &m_producer}, m_backends.laneDocuments, OfficeLanes::coreCount())
    , m_commands({m_roster, m_range, m_binding, m_jobs, m_producer, m_settings, *m_backends.dialogs, *m_backends.progress,
                  m_office, m_printJobs})
    , m_templateReview(m_office, m_session, *m_backends.progress, m_backends.fonts.get())
    , m_queueWatch(*m_backends.printers, *m_backends.ticker)
    , m_copyPrinter({m_binding, m_jobs, m_producer, m_office, m_printJobs, m_settings, *m_backends.dialogs, *m_backends.progress})
{
    m_office.watchdog().setTiming(m_backends.timing);
    // Documents and workbooks share one office: a hung call of either ends it.
    m_office.watchdog().setEndOffice([documents = m_backends.documents, workbooks = m_backends.workbooks] {
        documents->abort();
        workbooks->abort();
    });
    m_commands.setTemplateReview(&m_templateReview);
    m_commands.setLanes(&m_lanes);
    m_commands.setPdfJoiner(m_backends.pdfs.get());
    m_commands.setQueueWatch(&m_queueWatch);
}

Application::~Application()
{
    // Edits made just before the window closed.
    m_rosterGrid.store().flush();
    // The word processor keeps running with its documents, for the next start.
    m_office.run([this] { m_session.release(); });
}

void Application::startUp()
{
    // A folder nothing can be saved in is said now, not at the first save.
    if (m_programFolderProblem)
        dialogs().information(*m_programFolderProblem);
    // A set.ini that is not a file of settings is named once; every read
    // then gives its default.
    if (const std::optional<QString> problem = m_settings.startupProblem())
        dialogs().information(*problem);
    m_binding.readStartupDefaultPrinter();
    m_rosterGrid.writeDefaultHeader();
    m_binding.loadTemplateBinding();
    m_rosterGrid.reloadLast();
    if (!m_binding.hasTemplate())
        dialogs().information(TemplateBinding::missingTemplateMessage());
}

void Application::chooseTemplate()
{
    if (!m_binding.chooseTemplate())
        return;
    const QString problems = m_templateReview.problems(m_binding.templatePath(), m_roster.columnCount() - 1);
    if (!problems.isEmpty())
        dialogs().information(problems);
    // Fonts are no reason to stop: one line, no box.
    if (m_status.target)
        m_status.showStatus(m_templateReview.fontLine(m_binding.templatePath()));
}

void Application::reviewTemplateFit()
{
    if (!m_status.target)
        return;
    const QString problems =
        m_binding.hasTemplate() ? m_templateReview.problems(m_binding.templatePath(), m_roster.columnCount() - 1) : QString();
    if (!problems.isEmpty())
        m_status.showStatus(problems);
    else if (const QString kept = withoutPlaceholderProblems(m_status.shown); kept != m_status.shown)
        m_status.showStatus(kept);
}

void Application::setStatusLine(StatusLine* line)
{
    // The commands' lines pass the relay (which keeps the last one) and then
    // the queue watch (which a newer line ends) on their way to the window.
    m_queueWatch.setStatusLine(line);
    m_status.target = line ? &m_queueWatch : nullptr;
    m_status.shown.clear();
    m_commands.setStatusLine(line ? &m_status : nullptr);
    m_copyPrinter.setStatusLine(line ? &m_status : nullptr);
}

void Application::StatusRelay::showStatus(const QString& line)
{
    shown = line;
    if (target)
        target->showStatus(line);
}

}  // namespace vorvel
