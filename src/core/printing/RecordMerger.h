#pragma once

#include "TemplateCheck.h"
#include "core/platform/DocumentEngine.h"
#include "core/platform/Result.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace vorvel {

class SettingsFile;
class WordSession;

// What a merged record is for: printing (the copy is drawn as a PDF for the
// printer, then closed), a preview (the copy stays open and a picture of
// its first page is drawn) or an export (drawn as a PDF like a print, for a
// folder instead of a printer).
enum class MergeMode { Print, Preview, Export };

// One finished copy of the template.
struct MergedCopy {
    QString copyPath;
    // Print and export: the certificate drawn as a PDF; the caller owns the file.
    QString pdfPath;
    // Preview: a picture of the first page; empty when it could not be drawn.
    QString pageImage;
};

// Turns one roster record into one finished certificate: a copy of the
// template in the print-record folder with every placeholder filled, saved,
// and drawn for the printer or kept open as a preview. Runs on the office
// thread.
class RecordMerger {
public:
    using TemplatePath = std::function<QString()>;

    RecordMerger(SettingsFile& settings, WordSession& session, TemplatePath templatePath);

    Result<MergedCopy> mergeRecord(MergeMode mode, const QString& documentName, const QStringList& values,
                                   bool addPhoto = false);
    // Closes the copy the last preview left open, if there is one.
    void closePreview();
    // What the office has to tell the operator, once (WordSession::takeNotice).
    QString takeNotice();
    // The template as it is now, looked at before a run (checkTemplate).
    TemplateCheck checkTemplate(int valueColumns);
    // A copy saved before (the one a preview shows) drawn as a PDF for the
    // printer, as it is, photo and all.
    Result<MergedCopy> drawSavedCopy(const QString& copyPath);

    // The print-record folder with a trailing "/", from 打印记录/历史文档.
    QString printRecordFolder() const;

private:
    Result<MergedCopy> fill(MergeMode mode, const QString& copyPath, platform::DocumentRef document,
                            const QStringList& values, bool addPhoto);
    void addPhoto(const QStringList& values);
    static Result<QString> temporaryFile(const QString& pattern);

    SettingsFile& m_settings;
    WordSession& m_session;
    TemplatePath m_templatePath;
    platform::DocumentRef m_preview;
    QString m_pageImage;  // the last preview's picture
};

}  // namespace vorvel
