#pragma once

#include "core/platform/RecordJob.h"
#include "core/platform/Result.h"
#include "core/printing/outputs/OutputPolicy.h"

#include <QString>
#include <QStringList>

namespace vorvel {

class SettingsFile;

// Makes the office's jobs on the GUI thread, from set.ini as it is now: where
// the copy goes (the print-record folder, created when missing), what fills
// its placeholders, the photo, and a fresh private file for the drawing.
class RecordJobs {
public:
    explicit RecordJobs(SettingsFile& settings);

    // The job for one record: the template copied under the record's
    // document name, filled with its values, saved, and drawn and kept as
    // the run's delivery wants.
    Result<platform::RecordJob> forRecord(const OutputPolicy& output, const QString& templatePath, const QString& documentName,
                                          const QStringList& values, bool addPhoto);
    // A copy saved before (the one a preview shows) drawn as a PDF as it is.
    Result<platform::RecordJob> forSavedCopy(const QString& copyPath) const;

    // The print-record folder with a trailing "/", from 打印记录/历史文档.
    QString printRecordFolder() const;

private:
    std::optional<platform::PictureShape> photoFor(const QStringList& values) const;

    SettingsFile& m_settings;
};

}  // namespace vorvel
