#pragma once

#include "core/platform/Clipboard.h"
#include "core/platform/Dialogs.h"
#include "core/platform/DocumentEngine.h"
#include "core/platform/FontResolver.h"
#include "core/platform/PdfJoiner.h"
#include "core/platform/PdfSplitter.h"
#include "core/platform/Printers.h"
#include "core/platform/Progress.h"
#include "core/platform/Shell.h"
#include "core/platform/StatusLine.h"
#include "core/platform/Ticker.h"
#include "core/platform/Timing.h"
#include "core/platform/WorkbookReader.h"
#include "core/printing/merge/RecordJobs.h"
#include "core/printing/merge/RecordProducer.h"
#include "core/printing/merge/TemplateReview.h"
#include "core/printing/outputs/PrintJobQueue.h"
#include "core/printing/outputs/PrintQueueWatch.h"
#include "core/printing/run/CopyPrinter.h"
#include "core/printing/run/OfficeLanes.h"
#include "core/printing/run/PrintCommands.h"
#include "core/roster/ExcelRosterImporter.h"
#include "core/roster/PrintRange.h"
#include "core/roster/RosterGrid.h"
#include "core/roster/RosterModel.h"
#include "core/settings/SettingsFile.h"
#include "core/word/TemplateBinding.h"
#include "core/word/WordSession.h"
#include "core/worker/OfficeThread.h"

#include <QString>
#include <memory>
#include <optional>

namespace vorvel {

// The platform the program stands on: the real back ends in the program,
// fakes in the tests (which keep a share to look at them).
struct Backends {
    std::shared_ptr<platform::Dialogs> dialogs;
    std::shared_ptr<platform::Clipboard> clipboard;
    std::shared_ptr<platform::Shell> shell;
    std::shared_ptr<platform::Printers> printers;     // on the GUI thread
    std::shared_ptr<platform::Printers> jobPrinters;  // the print queue's own, on its thread
    std::shared_ptr<platform::Progress> progress;
    std::shared_ptr<platform::DocumentEngine> documents;      // on the office thread only
    std::shared_ptr<platform::WorkbookReader> workbooks;      // on the office thread only
    std::shared_ptr<platform::FontResolver> fonts = nullptr;  // none: no word of substituted fonts
    // Joins an export's PDFs into one; none: no merged PDF is offered.
    std::shared_ptr<platform::PdfJoiner> pdfs = nullptr;
    // The office of each further lane of a large run; none: one office only.
    OfficeLanes::EngineFactory laneDocuments = nullptr;
    // What paces the look at the printer's queue after a run; none: a timer.
    std::shared_ptr<platform::Ticker> ticker = nullptr;
    // The clock and tickers of the office watchdogs and of the roster's
    // delayed save; none: the program's (programTiming()).
    platform::Timing timing = {};
    // Cuts a PDF of copies drawn together into each record's; none: every
    // copy is drawn alone.
    std::shared_ptr<platform::PdfSplitter> pdfSplitter = nullptr;
};

// The program's objects, built once in main() on top of the back ends and
// taken down in the reverse order. The windows show this state and call
// these commands; they own only widgets.
class Application {
public:
    Application(const QString& programFolder, Backends backends);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The start-up steps after the window exists, in their fixed order. The
    // operator is warned when no template is set.
    void startUp();
    // The program folder, made at construction when missing; the message for
    // one that cannot be written (none when it can).
    const std::optional<QString>& programFolderProblem() const { return m_programFolderProblem; }

    SettingsFile& settings() { return m_settings; }
    RosterModel& roster() { return m_roster; }
    PrintRange& range() { return m_range; }
    RosterGrid& rosterGrid() { return m_rosterGrid; }
    ExcelRosterImporter& importer() { return m_importer; }
    TemplateBinding& binding() { return m_binding; }
    PrintCommands& commands() { return m_commands; }
    CopyPrinter& copyPrinter() { return m_copyPrinter; }
    TemplateReview& templateReview() { return m_templateReview; }
    // Where the commands tell how a run went; none: nowhere.
    void setStatusLine(StatusLine* line);
    // 更换模板...: another template, and a word when its placeholders do
    // not fit the roster.
    void chooseTemplate();
    // After an import or a paste: the template's placeholders against the
    // roster's columns now, in the line under the grid, and a line that said
    // they did not fit goes once they do.
    void reviewTemplateFit();
    platform::Dialogs& dialogs() { return *m_backends.dialogs; }
    platform::Shell& shell() { return *m_backends.shell; }
    PrintQueueWatch& queueWatch() { return m_queueWatch; }

private:
    Backends m_backends;
    // After the back ends, so it has ended before they go.
    OfficeThread m_office;
    SettingsFile m_settings;
    std::optional<QString> m_programFolderProblem;
    RosterModel m_roster;
    PrintRange m_range;
    std::unique_ptr<platform::Ticker> m_rosterSaveTicker;
    RosterGrid m_rosterGrid;
    ExcelRosterImporter m_importer;
    TemplateBinding m_binding;
    WordSession m_session;
    PrintJobQueue m_printJobs;
    RecordJobs m_jobs;
    RecordProducer m_producer;
    OfficeLanes m_lanes;
    PrintCommands m_commands;
    TemplateReview m_templateReview;
    // Every line of the window passes through it.
    PrintQueueWatch m_queueWatch;
    // The commands' lines pass through here to the window's, so that a
    // warning in the last one can be taken back.
    struct StatusRelay : StatusLine {
        StatusLine* target = nullptr;
        QString shown;
        void showStatus(const QString& line) override;
    };
    StatusRelay m_status;
    CopyPrinter m_copyPrinter;
};

}  // namespace vorvel
