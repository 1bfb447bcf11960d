#pragma once

#include "core/platform/FileStamp.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace vorvel {

class OfficeThread;
class WordSession;
namespace platform {
class FontResolver;
class Progress;
}  // namespace platform

// What a template holds that the operator should know before printing:
// placeholders the roster has no column for (placeholderProblems()) and
// fonts this computer lacks (fontSubstitutionLine()). Reading a template
// takes the office, so it is read on the office thread, from a copy (the
// template's own folder is not touched), once, and kept until the file
// changes.
class TemplateReview {
public:
    // Without `fonts` there is no font line.
    TemplateReview(OfficeThread& office, WordSession& session, platform::Progress& progress,
                   platform::FontResolver* fonts = nullptr);

    // The problems line for the template and a roster of `recordColumns`
    // columns after 序号; empty when all fit, and when the text cannot be
    // read (a run then says why it cannot print).
    QString problems(const QString& templatePath, int recordColumns);
    // "模板字体替换：华文行楷 → 霞鹜文楷" for the template's fonts that are not
    // installed; empty when all are, or the template cannot be read.
    QString fontLine(const QString& templatePath);
    // The template's text, read now unless known; nothing when it cannot be.
    std::optional<QString> textOf(const QString& templatePath);
    // The template's text as last read, while the file is unchanged.
    std::optional<QString> knownText(const QString& templatePath) const;

private:
    struct Read {
        QString path;
        platform::FileStamp stamp;
        QString text;
        QStringList fonts;
    };
    const Read* known(const QString& templatePath) const;
    const Read* review(const QString& templatePath);
    std::optional<Read> read(const QString& templatePath);

    OfficeThread& m_office;
    WordSession& m_session;
    platform::Progress& m_progress;
    platform::FontResolver* m_fonts;
    std::optional<Read> m_read;
};

}  // namespace vorvel
