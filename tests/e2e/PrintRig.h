#pragma once

#include "backends/cups/CupsPrinters.h"
#include "backends/office/documents/OfficeDocumentEngine.h"
#include "backends/pdf/QpdfSplitter.h"
#include "core/printing/merge/RecordJobs.h"
#include "core/printing/merge/RecordProducer.h"
#include "core/printing/outputs/PrintJobQueue.h"
#include "core/printing/run/PrintCommands.h"
#include "core/roster/PrintRange.h"
#include "core/roster/RosterModel.h"
#include "core/settings/SettingsFile.h"
#include "core/word/TemplateBinding.h"
#include "core/word/WordSession.h"
#include "core/worker/OfficeThread.h"
#include "fakes/FakeDialogs.h"
#include "fakes/FakePreview.h"
#include "fakes/FakeProgress.h"
#include "fakes/FakeShell.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vorvel::test {

// Points HOME (and the user's CUPS settings in it) at a folder of the test's
// own before libcups first reads it, so that switching the default printer
// never touches the machine's own default.
void isolateCupsUser(const QString& home);
// A gtest environment that does that, for the whole test program, with a
// home folder of its own.
::testing::Environment* isolatedCupsUser();

// The certificate template of the print runs (made once per test run): class
// |1| and name |2| in the body, the prize as ｜３｜.
QString certificateTemplate();

// Everything a print run of the program uses, on the real office (a test
// office of its own) and the real printers; only the operator's boxes and
// the preview window are fakes.
struct PrintRig {
    // With keepOfficePdfsIn, a copy of each PDF the office draws is kept
    // there (officePdfs) before it goes to the printer.
    PrintRig(const QString& programFolder, const office::OfficeSettings& officeSettings, const QString& keepOfficePdfsIn = {});

    // The template, and the printer bound to it picked as the operator would.
    void useTemplate(const QString& path, const QString& printer);
    // A pasted roster.
    void setRoster(const QString& text);

    QStringList officePdfs;
    SettingsFile settings;
    FakeDialogs dialogs;
    FakeShell shell;
    FakePreview preview;
    FakeProgress progress;
    platform::CupsPrinters printers;
    platform::CupsPrinters queuePrinters;
    PrintJobQueue printJobs;
    office::OfficeDocumentEngine engine;
    WordSession session;
    OfficeThread office;
    TemplateBinding binding;
    RosterModel roster;
    PrintRange range;
    RecordJobs recordJobs;
    // The program's: copies drawn together are cut apart with qpdf.
    platform::QpdfSplitter splitter;
    RecordProducer producer;
    PrintCommands commands;
};

}  // namespace vorvel::test
