#include "PrintRig.h"

#include "app/SubmitToPrinters.h"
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
    , printJobs(office::sendWith(queuePrinters))
    , engine(officeSettings, [this] { return printers.defaultPrinter(); }, office::submitThrough(printJobs))
    , session(engine)
    , binding(settings, printers, dialogs, shell)
    , merger(settings, session, [this] { return binding.templatePath(); }, preview)
    , commands({roster, range, binding, merger, session, settings, dialogs, progress, &printJobs})
{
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
