#pragma once

#include <QString>

namespace vorvel {

class OfficeThread;
class PrintJobQueue;
class RecordMerger;
class SettingsFile;
class StatusLine;
class TemplateBinding;
namespace platform {
class Dialogs;
class Progress;
}  // namespace platform

// 打印这张 of the preview: the copy the preview shows, as it is (photo and
// all), printed on the template's printer, which is the default printer for
// that time as in a run, and the default put back afterwards.
class CopyPrinter {
public:
    struct Services {
        TemplateBinding& binding;
        RecordMerger& merger;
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
