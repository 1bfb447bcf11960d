#pragma once

#include "RecordRunner.h"
#include "RunRefusal.h"
#include "core/printing/outputs/Delivery.h"
#include "core/printing/outputs/PdfExport.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <optional>

namespace vorvel {

class Delivery;
class OfficeLanes;
class OfficeThread;
class PreviewPresenter;
class PrintJobQueue;
class PrintQueueWatch;
class PrintRange;
class RecordJobs;
class RecordProducer;
class RosterModel;
class SettingsFile;
class StatusLine;
class TemplateBinding;
class TemplateReview;
namespace platform {
class Dialogs;
class PdfJoiner;
class Progress;
}  // namespace platform

// The buttons 全部打印, 打印指定 and 预览指定, and 导出PDF...: the records of the
// range boxes (or of the grid's chosen rows), merged on the office thread
// (large runs on several offices) and sent to the template's printer, shown
// as a preview, or filed as PDFs. The GUI thread shows the progress meanwhile.
class PrintCommands {
public:
    struct Services {
        RosterModel& roster;
        PrintRange& range;
        TemplateBinding& binding;
        RecordJobs& jobs;
        RecordProducer& producer;  // the first office's, used on its thread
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
    // The offices large runs share out; none: the first office alone.
    void setLanes(OfficeLanes* lanes) { m_lanes = lanes; }
    // What follows a print run's jobs in the printer's queue on the status
    // line; none: the run's line stays as it is.
    void setQueueWatch(PrintQueueWatch* watch) { m_watch = watch; }
    // What joins an export's PDFs into one; none: no merged PDF is offered.
    void setPdfJoiner(platform::PdfJoiner* joiner) { m_joiner = joiner; }
    // How many records of a print or export cross to an office at once, to
    // be drawn together; 1 draws each copy alone (what benches compare).
    void setRecordsPerBatch(int records) { m_recordsPerBatch = std::max(1, records); }
    // Records per office from which a run is drawn in batches at all; a
    // shorter one goes one by one.
    void setBatchesFrom(int recordsPerLane) { m_batchesFrom = std::max(0, recordsPerLane); }

    void printAll();
    void printRange();
    void previewRange();
    // 导出PDF...: the range's records as PDFs in a folder the operator picks
    // (remembered in set.ini), and one merged PDF of them when asked for.
    // No printer is needed; the copies are kept as for printing.
    void exportRange();

    // 打印选中的 N 条 / 预览选中的 N 条: exactly these records, in roster
    // order, by the rules of 打印指定; the range boxes stay as they are.
    void printRows(const QList<int>& rows);
    void previewRows(const QList<int>& rows);
    // 导出选中的 N 条为PDF...: exactly these records, as 导出PDF... files them.
    void exportRows(const QList<int>& rows);

    // The command line's runs: these rows, no range boxes, and no report of
    // what failed (the caller gives its own). What became of each record;
    // refused when the run could not start, which the operator has been told.
    Refusable<RunOutcome> batchPrint(const QList<int>& rows);
    Refusable<RunOutcome> batchExport(const QList<int>& rows, const PdfExportTarget& target);
    // The command line's operator has said that a template without any
    // placeholder is meant: its runs do not ask.
    void allowIdenticalCertificates() { m_identicalAllowed = true; }
    // The command line's own look at the template, just before the checks
    // of its runs (after an export's folder is known to work); false ends
    // the run, which the gate has told.
    void setBatchTemplateGate(std::function<bool()> gate) { m_batchGate = std::move(gate); }

private:
    // These rows of the roster as records of a run, with the names of their
    // copies; rows that hold no record are left out.
    QList<RunRecord> records(const QList<int>& rows) const;
    // The range boxes' run, with the one-record walk and, for a preview,
    // the range start stored for the next start.
    void run(MergeMode mode);
    // The records on the template's printer (switched for the run and put
    // back), previewed, or exported; refused when the run cannot start,
    // which the operator has been told.
    Refusable<RunOutcome> runRecords(MergeMode mode, const QList<RunRecord>& records);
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
    // for them. Nothing when the run could not start.
    std::optional<Tally> runAndReport(MergeMode mode, QList<int> rows);
    void runRows(MergeMode mode, QList<int> rows);
    // False when the operator, told which placeholders the roster lacks,
    // chose not to print; for a preview that goes into *note instead.
    bool templateFits(MergeMode mode, QString* note);
    // Asks for the export's folder and whether to merge; false when cancelled.
    bool askExportTarget(const QList<int>& rows);
    Refusable<RunOutcome> exportRecords(const QList<RunRecord>& records);
    // The records made on the offices the delivery's policy asks for, and
    // handed to it in record order.
    RunOutcome produceInto(Delivery& delivery, const QList<RunRecord>& records, bool photo);
    // The template's text the review read just before, while unchanged.
    std::optional<QString> knownTemplateText() const;

    Services m_;
    PreviewPresenter* m_presenter = nullptr;
    StatusLine* m_status = nullptr;
    TemplateReview* m_check = nullptr;
    OfficeLanes* m_lanes = nullptr;
    platform::PdfJoiner* m_joiner = nullptr;
    int m_recordsPerBatch = RecordRunner::kRecordsPerBatch;
    int m_batchesFrom = RecordRunner::kRecordsPerLaneForBatches;
    PrintQueueWatch* m_watch = nullptr;
    // The jobs of the last print run that the print system took, in order.
    QStringList m_sentTitles;
    // The preview window's line about the template's fonts.
    QString m_previewNote;
    // The target of the export about to run, and where its files went.
    std::optional<PdfExportTarget> m_exportTarget;
    QString m_exportLine;
    bool m_identicalAllowed = false;
    std::function<bool()> m_batchGate;
};

}  // namespace vorvel
