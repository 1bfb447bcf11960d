#pragma once

#include "RecordMerger.h"
#include "RecordRunner.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace vorvel {

class OfficeThread;
class PreviewPresenter;
class PrintJobQueue;
class PrintRange;
class RosterModel;
class SettingsFile;
class TemplateBinding;
namespace platform {
class Dialogs;
class Progress;
}  // namespace platform

// The buttons 全部打印, 打印指定 and 预览指定: the records of the range boxes,
// merged one by one on the office thread and sent to the template's printer,
// or shown as a preview. The GUI thread shows the progress meanwhile.
class PrintCommands {
public:
    struct Services {
        RosterModel& roster;
        PrintRange& range;
        TemplateBinding& binding;
        RecordMerger& merger;
        SettingsFile& settings;
        platform::Dialogs& dialogs;
        platform::Progress& progress;
        OfficeThread& office;
        PrintJobQueue& printJobs;
    };

    explicit PrintCommands(Services services);

    // Where previews are shown; none: previews are made but not shown.
    void setPreviewPresenter(PreviewPresenter* presenter) { m_presenter = presenter; }

    void printAll();
    void printRange();
    void previewRange();

private:
    // These rows of the roster as records of a run, with the names of their
    // copies; rows that hold no record are left out.
    QList<RunRecord> records(const QList<int>& rows) const;
    // The range boxes' run, with the one-record walk and, for a preview,
    // the range start stored for the next start.
    void run(MergeMode mode);
    // The records on the template's printer (switched for the run and put
    // back), or previewed; nothing when printing cannot start, which the
    // operator has been told.
    std::optional<RunOutcome> runRecords(MergeMode mode, const QList<RunRecord>& records);
    // Tells the operator what did not go through; the details go to the log.
    void report(const RunOutcome& outcome);

    Services m_;
    PreviewPresenter* m_presenter = nullptr;
};

}  // namespace vorvel
