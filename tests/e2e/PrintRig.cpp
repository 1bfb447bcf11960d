/*
 * Builds the rig for end-to-end print runs. It provides a test-owned CUPS user home, a certificate
 * template built by the office, and a PrintRig that wires settings, printers, office engine and
 * session, template binding, roster and print commands together. The print queue's send step is
 * wrapped so that each PDF the office draws can be copied aside before it is printed. useTemplate
 * belongs between construction and a print, since it binds the printer chosen for the template.
 */
#include "PrintRig.h"

#include "app/ProgramTiming.h"
#include "backends/office/Fixtures.h"
#include "backends/office/OfficeTestRun.h"
#include "core/roster/RosterText.h"

#include <QDir>
#include <QFile>

namespace vorvel::test {

void isolateCupsUser(const QString& home)
{
    // The .cups folder is made under the new HOME. PRINTER and LPDEST are cleared so that no
    // inherited default destination applies.
    QDir().mkpath(home + QStringLiteral("/.cups"));
    qputenv("HOME", QFile::encodeName(home));
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
}

namespace {

// Sends through the printers, first keeping a copy of each PDF in `folder`
// (when one is given), as the office drew it.
PrintJobQueue::Send keepingCopies(platform::Printers& printers, const QString& folder, QStringList& kept)
{
    // printers and kept are captured by reference, so the rig must outlive the queue's use of this
    // function; folder is copied.
    return [&printers, folder, &kept](const QString& printer, const QString& pdf, const QString& title, QString* error) {
        if (!folder.isEmpty()) {
            // Copies are numbered from the kept count, so the first is office-1.pdf. A copy that
            // fails is not appended, so the next one reuses its number.
            const QString copy = QStringLiteral("%1/office-%2.pdf").arg(folder).arg(kept.size() + 1);
            // An old file of that name is removed first, because QFile::copy does not overwrite.
            QFile::remove(copy);
            if (QFile::copy(pdf, copy))
                kept.append(copy);
        }
        const Result<> sent = printers.printFile(printer, pdf, title, {});
        // On failure the reason is written through error, and false is returned.
        if (!sent)
            *error = sent.error().reason;
        return sent.has_value();
    };
}

// One user home for the whole program, set before libcups first looks.
class IsolatedCupsUser : public ::testing::Environment {
public:
    // The temporary home lives as long as this environment object.
    void SetUp() override { isolateCupsUser(m_home.path()); }

private:
    QTemporaryDir m_home;
};

QString certificateFodt()
{
    // This is a flat ODT whose body holds the placeholders |1| and |2| and the full-width ｜３｜.
    return QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
        "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
        "office:version=\"1.2\" office:mimetype=\"application/vnd.oasis.opendocument.text\">"
        "<office:body><office:text>"
        "<text:p>奖状</text:p><text:p>|1| 的 |2| 同学荣获 ｜３｜。</text:p>"
        "</office:text></office:body></office:document>");
}

}  // namespace

::testing::Environment* isolatedCupsUser() { return new IsolatedCupsUser; }

QString certificateTemplate()
{
    // The lambda writes the flat ODT beside the target path, and the office converts it to .doc
    // there.
    return OfficeTestRun::instance().fixture(QStringLiteral("certificate.doc"), [](const QString& path) {
        const QString fodt = path + QStringLiteral(".fodt");
        writeText(fodt, certificateFodt());
        OfficeTestRun::convertToDoc(fodt, path);
    });
}

// Members are built in header order, so queuePrinters and officePdfs exist before printJobs, and
// engine exists before session. The queue sends through queuePrinters, separate from the printers
// the binding uses.
PrintRig::PrintRig(const QString& programFolder, const office::OfficeSettings& officeSettings, const QString& keepOfficePdfsIn)
    : settings(programFolder)
    , printJobs(keepingCopies(queuePrinters, keepOfficePdfsIn, officePdfs))
    , engine(officeSettings)
    , session(engine)
    , binding(settings, printers, dialogs, shell)
    , recordJobs(settings)
    , producer(session, &splitter)
    , commands({roster, range, binding, recordJobs, producer, settings, dialogs, progress, office, printJobs})
{
    commands.setPreviewPresenter(&preview);
    // A real office takes real time: the program's clock and timers.
    office.watchdog().setTiming(programTiming());
}

void PrintRig::useTemplate(const QString& path, const QString& printer)
{
    // The template path goes into the settings first. The startup default printer is read before
    // the binding loads, and the printer is then picked by its index in the binding's list; a name
    // not in the list gives an index of -1.
    settings.write(QStringLiteral("模板"), QStringLiteral("路径"), path);
    binding.readStartupDefaultPrinter();
    binding.loadTemplateBinding();
    binding.rememberPrinter(binding.printerList().indexOf(printer));
}

void PrintRig::setRoster(const QString& text) { appendRosterRows(roster, text); }

}  // namespace vorvel::test
