#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace vorvel {

class OfficeThread;
class WordSession;
namespace platform {
class Progress;
}

// Whether a template's placeholders fit the roster: the line of
// placeholderProblems() for it. Reading a template's text takes the office,
// so it is read on the office thread, from a copy (the template's own folder
// is not touched), and kept until the file changes.
class PlaceholderReview {
public:
    PlaceholderReview(OfficeThread& office, WordSession& session, platform::Progress& progress);

    // The problems line for the template and a roster of `recordColumns`
    // columns after 序号; empty when all fit, and when the text cannot be
    // read (a run then says why it cannot print).
    QString problems(const QString& templatePath, int recordColumns);
    // The template's text as last read, while the file is unchanged.
    std::optional<QString> knownText(const QString& templatePath) const;

private:
    std::optional<QString> templateText(const QString& templatePath);
    std::optional<QString> readText(const QString& templatePath);

    OfficeThread& m_office;
    WordSession& m_session;
    platform::Progress& m_progress;

    struct Read {
        QString path;
        qint64 size = -1;
        QDateTime modified;
        QString text;
    };
    std::optional<Read> m_read;
};

}  // namespace vorvel
