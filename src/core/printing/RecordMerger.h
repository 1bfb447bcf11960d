#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace vorvel {

class PreviewPresenter;
class SettingsFile;
class WordSession;

// What became of one record.
struct MergeResult {
    bool done = false;  // the finished copy was saved (and printed, or shown)
    QString copyPath;
    QString failure;    // why not, in the operator's words
    bool officeDown = false;  // the office could not be reached or started
};

// Turns one roster record into one finished certificate: a copy of the
// template in the print-record folder with every placeholder filled, printed
// and closed, or shown as a preview with the person's photo.
class RecordMerger {
public:
    using TemplatePath = std::function<QString()>;

    RecordMerger(SettingsFile& settings, WordSession& session, TemplatePath templatePath,
                 PreviewPresenter& preview);

    MergeResult mergeRecord(bool print, const QString& documentName, const QStringList& values,
                            bool addPhoto = false);

    // The print-record folder with a trailing "/", from 打印记录/历史文档.
    QString printRecordFolder() const;

private:
    MergeResult fail(const QString& copyPath, const QString& why) const;
    void addPhoto(const QStringList& values);

    SettingsFile& m_settings;
    WordSession& m_session;
    TemplatePath m_templatePath;
    PreviewPresenter& m_preview;
};

}  // namespace vorvel
