#pragma once

#include <QString>
#include <QStringList>

namespace vorvel {

class PrintJobQueue;
class PrintRange;
class RecordMerger;
class RosterModel;
class SettingsFile;
class TemplateBinding;
class WordSession;
namespace platform {
class Dialogs;
class Progress;
}  // namespace platform

// The buttons 全部打印, 打印指定 and 预览指定: the records of the range boxes,
// merged one by one on the template's printer.
class PrintCommands {
public:
    struct Services {
        RosterModel& roster;
        PrintRange& range;
        TemplateBinding& binding;
        RecordMerger& merger;
        WordSession& session;
        SettingsFile& settings;
        platform::Dialogs& dialogs;
        platform::Progress& progress;
        // Where printed pages wait to be sent, when the engine queues them.
        PrintJobQueue* printJobs = nullptr;
    };

    explicit PrintCommands(Services services);

    void printAll();
    void printRange();
    void previewRange();

private:
    enum class Mode { Print, Preview };
    void run(Mode mode);

    Services m_;
};

// The operator's summary of the records that did not go through; one line a
// record, at most `maxLines` of them.
QString failedRecordsMessage(const QStringList& failures, int total, int maxLines = 15);

}  // namespace vorvel
