#include "PrintRig.h"

#include "core/roster/RosterText.h"

#include <QDir>
#include <QFile>

namespace vorvel::test {

void isolateCupsUser(const QString& home)
{
    QDir().mkpath(home + QStringLiteral("/.cups"));
    qputenv("HOME", QFile::encodeName(home));
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
}

PrintRig::PrintRig(const QString& programFolder, const office::OfficeSettings& officeSettings)
    : settings(programFolder)
    , printJobs(queuePrinters)
    , engine(officeSettings)
    , session(engine)
    , binding(settings, printers, dialogs, shell)
    , merger(settings, session, [this] { return binding.templatePath(); })
    , commands({roster, range, binding, merger, settings, dialogs, progress, office, printJobs})
{
    commands.setPreviewPresenter(&preview);
}

void PrintRig::useTemplate(const QString& path, const QString& printer)
{
    settings.write(QStringLiteral("模板"), QStringLiteral("路径"), path);
    binding.readStartupDefaultPrinter();
    binding.loadTemplateBinding();
    binding.rememberPrinter(binding.printerList().indexOf(printer));
}

void PrintRig::setRoster(const QString& text)
{
    appendRosterRows(roster, text);
}

}  // namespace vorvel::test
