#pragma once

#include <QString>

namespace vorvel {

class OfficeThread;
class PrintJobQueue;
class RecordJobs;
class RecordProducer;
class SettingsFile;
class StatusLine;
class TemplateBinding;
namespace platform {
class Dialogs;
class Progress;
}  // namespace platform

// 打印这张 of the preview: the copy the preview shows, as it is (photo and
// all), printed on the template's printer, which is the default printer for
// that time as in a run, and the default put back afterwards. It goes the way
// of a run's records: the printer looked at first, one job to the office,
// the print job, and what the queue still holds told afterwards.
class CopyPrinter {
public:
    struct Services {
        TemplateBinding& binding;
        RecordJobs& jobs;
        RecordProducer& producer;  // the first office's, used on its thread
        OfficeThread& office;
        PrintJobQueue& printJobs;
        SettingsFile& settings;
        platform::Dialogs& dialogs;
        platform::Progress& progress;
    };

    explicit CopyPrinter(Services services);

    void setStatusLine(StatusLine* line) { m_status = line; }
    void print(const QString& copyPath);

private:
    Services m_;
    StatusLine* m_status = nullptr;
};

}  // namespace vorvel
