#pragma once

#include "core/printing/merge/RecordJobs.h"
#include "core/printing/merge/RecordProducer.h"
#include "core/printing/outputs/PrintJobQueue.h"
#include "core/printing/run/PrintCommands.h"
#include "core/roster/PrintRange.h"
#include "core/roster/RosterModel.h"
#include "core/roster/RosterText.h"
#include "core/settings/SettingsFile.h"
#include "core/word/TemplateBinding.h"
#include "core/word/WordSession.h"
#include "core/worker/OfficeThread.h"
#include "fakes/FakeDialogs.h"
#include "fakes/FakeDocumentEngine.h"
#include "fakes/FakePdfSplitter.h"
#include "fakes/FakePreview.h"
#include "fakes/FakePrinters.h"
#include "fakes/FakeProgress.h"
#include "fakes/FakeShell.h"
#include "support/SteppedTime.h"
#include "support/TempProgramFolder.h"

namespace vorvel::test {

// The print commands on fakes, with the printers 办公室 (the default) and
// 证书打印机 (the template's, once prepared); the office's watchdog keeps
// officeTime.
struct CommandsRig {
    TempProgramFolder folder;
    SettingsFile settings{folder.path()};
    FakeDialogs dialogs;
    FakePrinters printers;
    FakeShell shell;
    FakeDocumentEngine engine;
    FakePreview preview;
    FakeProgress progress;
    RosterModel roster;
    PrintRange range;
    WordSession session{engine};
    TemplateBinding binding{settings, printers, dialogs, shell};
    RecordJobs recordJobs{settings};
    // As in the program, fresh copies of a crossing are drawn together.
    FakePdfSplitter splitter;
    RecordProducer producer{session, &splitter};
    SteppedTime officeTime;
    OfficeThread office;
    PrintJobQueue printJobs{printers};
    PrintCommands commands{{roster, range, binding, recordJobs, producer, settings, dialogs, progress, office, printJobs}};

    CommandsRig()
    {
        printers.installed = {QStringLiteral("办公室"), QStringLiteral("证书打印机")};
        printers.current = QStringLiteral("办公室");
        commands.setPreviewPresenter(&preview);
        // The short runs of these tests take the batched path as long ones do.
        commands.setBatchesFrom(0);
        office.watchdog().setTiming(officeTime.timing());
        office.watchdog().setEndOffice([this] { engine.abort(); });
    }

    // A template printing "|2|" and the roster with the given 姓名 cells.
    void prepare(const QStringList& names, bool withTemplate = true)
    {
        folder.writeBytes(QStringLiteral("t.doc"), QByteArrayLiteral("|1|:|2|"));
        if (withTemplate)
            settings.write(QStringLiteral("模板"), QStringLiteral("路径"), folder.file(QStringLiteral("t.doc")));
        binding.readStartupDefaultPrinter();
        binding.loadTemplateBinding();
        if (withTemplate)
            binding.rememberPrinter(1);
        QString text;
        for (int i = 0; i < names.size(); ++i)
            text += QStringLiteral("%1班\t%2\r\n").arg(i + 1).arg(names.at(i));
        appendRosterRows(roster, text);
        dialogs.messages.clear();
    }
    void printRecords(int first, int last)
    {
        range.setFirstText(QString::number(first));
        range.setLastText(QString::number(last));
        commands.printRange();
    }
};

}  // namespace vorvel::test
