#include "Application.h"

namespace vorvel {

Application::Application(const QString& programFolder, Backends backends)
    : m_backends(std::move(backends))
    , m_settings(programFolder)
    , m_rosterGrid(m_roster, m_settings, *m_backends.clipboard, *m_backends.dialogs, m_range)
    , m_importer(m_roster, m_rosterGrid, *m_backends.workbooks, *m_backends.dialogs, *m_backends.progress, m_office)
    , m_binding(m_settings, *m_backends.printers, *m_backends.dialogs, *m_backends.shell)
    , m_session(*m_backends.documents)
    , m_printJobs(*m_backends.jobPrinters)
    , m_merger(m_settings, m_session, [this] { return m_binding.templatePath(); })
    , m_lanes({&m_office, &m_merger}, m_settings, [this] { return m_binding.templatePath(); },
              m_backends.laneDocuments, OfficeLanes::coreCount())
    , m_commands({m_roster, m_range, m_binding, m_merger, m_settings, *m_backends.dialogs, *m_backends.progress,
                  m_office, m_printJobs})
{
    m_commands.setLanes(&m_lanes);
    m_commands.setPdfJoiner(m_backends.pdfs.get());
}

Application::~Application()
{
    // The word processor keeps running with its documents, for the next start.
    m_office.run([this] { m_session.release(); });
}

void Application::startUp()
{
    m_binding.readStartupDefaultPrinter();
    m_rosterGrid.writeDefaultHeader();
    m_binding.loadTemplateBinding();
    m_rosterGrid.reloadLast();
    if (!m_binding.hasTemplate())
        dialogs().information(TemplateBinding::missingTemplateMessage());
}

}  // namespace vorvel
