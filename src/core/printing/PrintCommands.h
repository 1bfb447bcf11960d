#pragma once

#include "RecordMerger.h"

#include <QString>
#include <QStringList>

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
    void run(MergeMode mode);

    Services m_;
    PreviewPresenter* m_presenter = nullptr;
};

// The operator's summary of the records that did not go through; one line a
// record, at most `maxLines` of them.
QString failedRecordsMessage(const QStringList& failures, int total, int maxLines = 15);

}  // namespace vorvel
