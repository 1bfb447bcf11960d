#pragma once

#include "core/platform/JobOptions.h"

#include <QString>
#include <QStringList>

namespace vorvel {

class SettingsFile;

// The copies and sides each template is printed with, remembered next to its
// printer: set.ini section 模板打印选项, key templateKey of the template's path
// (as for the printer binding), value "<copies>,<sides>" such as "2,双面长边".
// A section of its own, so the Windows program, which does not know it,
// leaves it alone.
class TemplatePrintOptions {
public:
    static constexpr int kMaxCopies = 999;

    explicit TemplatePrintOptions(SettingsFile& settings);

    // One copy, one-sided, for a template never set; a value that does not
    // read as a whole number of copies gives one copy, an unknown side one side.
    platform::JobOptions forTemplate(const QString& templatePath) const;
    // Written only when they differ from what set.ini holds, so a template
    // never set up keeps no entry, and never without a template, which no
    // run would read. False (SettingsFile::writeFailedMessage() says why)
    // when set.ini cannot be written.
    bool store(const QString& templatePath, const platform::JobOptions& options);

    // The operator's names of the sides, in the order of JobOptions::Sides.
    static QStringList sidesCaptions();
    static QString toText(const platform::JobOptions& options);
    static platform::JobOptions fromText(const QString& text);

private:
    SettingsFile& m_settings;
};

}  // namespace vorvel
