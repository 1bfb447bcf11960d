#pragma once

#include "RecordMerger.h"
#include "RecordRunner.h"

#include <QSet>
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
class StatusLine;
class TemplateBinding;
class TemplateReview;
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
    // Where a run's closing line goes; none: nowhere.
    void setStatusLine(StatusLine* line) { m_status = line; }
    // Checks the template's placeholders against the roster before a run;
    // none: no check.
    void setTemplateReview(TemplateReview* review) { m_check = review; }

    void printAll();
    void printRange();
    void previewRange();
    // 打印选中的 N 条 / 预览选中的 N 条: exactly these records, in roster
    // order, by the rules of 打印指定; the range boxes stay as they are.
    void printRows(const QList<int>& rows);
    void previewRows(const QList<int>& rows);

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
    // True when the operator chose to print those records again.
    bool report(MergeMode mode, const RunOutcome& outcome);

    // What became of the records of a command, over all its runs.
    struct Tally {
        QSet<int> done;
        bool endedEarly = false;  // a run was stopped or lost the office
    };
    // The checks, the records' run, its closing line and its report, and
    // the runs of what did not go through for as long as the operator asks
    // for them. Nothing when printing could not start.
    std::optional<Tally> runAndReport(MergeMode mode, QList<int> rows);
    void runRows(MergeMode mode, QList<int> rows);
    // False when the operator, told which placeholders the roster lacks,
    // chose not to print; for a preview that goes into *note instead.
    bool templateFits(MergeMode mode, QString* note);

    Services m_;
    PreviewPresenter* m_presenter = nullptr;
    StatusLine* m_status = nullptr;
    TemplateReview* m_check = nullptr;
    // The preview window's line about the template's fonts.
    QString m_previewNote;
};

}  // namespace vorvel
