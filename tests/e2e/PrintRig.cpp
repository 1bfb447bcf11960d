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

namespace {

office::OfficeDocumentEngine::PdfSubmitter keepingCopies(office::OfficeDocumentEngine::PdfSubmitter submit, const QString& folder,
                                                         QStringList& kept)
{
    if (folder.isEmpty())
        return submit;
    return [submit, folder, &kept](const QString& printer, const QString& pdf, const QString& title, QString* error) {
        const QString copy = QStringLiteral("%1/office-%2.pdf").arg(folder).arg(kept.size() + 1);
        QFile::remove(copy);
        if (QFile::copy(pdf, copy))
            kept.append(copy);
        return submit(printer, pdf, title, error);
    };
}

}  // namespace

PrintRig::PrintRig(const QString& programFolder, const office::OfficeSettings& officeSettings, const QString& keepOfficePdfsIn)
    : settings(programFolder)
    , printJobs(office::sendWith(queuePrinters))
    , engine(officeSettings, [this] { return printers.defaultPrinter(); },
             keepingCopies(office::submitThrough(printJobs), keepOfficePdfsIn, officePdfs))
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
