// Every way a run may refuse to start gives its kind, which the command line
// turns into its exit status; the operator has been told by then.

#include "CommandsTest.h"

#include <functional>

using namespace vorvel;
using namespace vorvel::test;

namespace {

using Kind = RunRefusal::Kind;

const QString kCert = QStringLiteral("证书打印机");

// One way a run may be refused: exportRun picks batchExport over batchPrint, arrange sets up the
// fault on a fresh rig, and kind is the refusal expected.
struct Refusal {
    const char* name;
    bool exportRun;
    std::function<void(CommandsRig&)> arrange;
    Kind kind;
};

// A gate that tells the operator something and returns false, so the run is refused as
// TemplateRefused and the message check below still holds.
void gateRefuses(CommandsRig& rig)
{
    rig.commands.setBatchTemplateGate([&rig] {
        rig.dialogs.information(QStringLiteral("the gate said no"));
        return false;
    });
}

// Zero bytes in the template, which the run refuses as TemplateUnusable.
void emptyTemplate(CommandsRig& rig) { rig.folder.writeBytes(QStringLiteral("t.doc"), ""); }

}  // namespace

TEST(RunRefusalTest, EachRefusalGivesItsKindAndRunsNoRecord)
{
    const Refusal refusals[] = {
        {"print: the command line's look at the template", false, gateRefuses, Kind::TemplateRefused},
        {"export: the command line's look at the template", true, gateRefuses, Kind::TemplateRefused},
        {"print: an empty template", false, emptyTemplate, Kind::TemplateUnusable},
        {"export: an empty template", true, emptyTemplate, Kind::TemplateUnusable},
        {"export: the office refuses the template", true,
         [](CommandsRig& rig) { rig.engine.failCall(QStringLiteral("openDocument"), -1); }, Kind::TemplateUnusable},
        {"print: no office starts", false, [](CommandsRig& rig) { rig.engine.failCall(QStringLiteral("connect"), -1); },
         Kind::OfficeDown},
        {"export: no office starts", true, [](CommandsRig& rig) { rig.engine.failCall(QStringLiteral("connect"), -1); },
         Kind::OfficeDown},
        {"print: stopped during the checks", false, [](CommandsRig& rig) { rig.progress.stopped = true; }, Kind::Stopped},
        {"print: the printer is gone", false, [](CommandsRig& rig) { rig.printers.removed = {kCert}; }, Kind::PrinterUnusable},
        {"print: No to a paused printer", false,
         [](CommandsRig& rig) {
             rig.printers.stopped = {kCert};
             rig.dialogs.answers = {false};
         },
         Kind::Declined},
        {"print: No to a template without placeholders", false,
         [](CommandsRig& rig) {
             rig.folder.writeBytes(QStringLiteral("t.doc"), "优秀学生");
             rig.dialogs.answers = {false};
         },
         Kind::Declined},
        {"print: the printer cannot be made the default", false, [](CommandsRig& rig) { rig.printers.refused = {kCert}; },
         Kind::PrinterNotSwitched},
        {"export: the folder is a file", true, [](CommandsRig& rig) { rig.folder.writeBytes(QStringLiteral("pdf"), "a file"); },
         Kind::OutputUnusable},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        // A fresh rig for each refusal, so one case's fault cannot reach the next.
        CommandsRig rig;
        rig.prepare(kEight);
        r.arrange(rig);
        // The export writes into the folder named pdf; the last case puts a file under that name
        // to make the folder unusable.
        const Refusable<RunOutcome> outcome = r.exportRun
                                                  ? rig.commands.batchExport({1, 2}, {rig.folder.file(QStringLiteral("pdf")), {}})
                                                  : rig.commands.batchPrint({1, 2});
        // The result holds either a RunOutcome or a refusal; no value means the run was refused,
        // and error() gives the refusal with its kind.
        ASSERT_FALSE(outcome.has_value());
        EXPECT_EQ(outcome.error().kind, r.kind);
        EXPECT_TRUE(rig.printers.jobs.isEmpty());
        // progress.totals stays empty because the refusal comes before any record is begun.
        EXPECT_TRUE(rig.progress.totals.isEmpty()) << "no record was begun";
        // Stopped and Declined are left out: the operator pressed stop or answered No, so nothing
        // more has to be shown to them.
        if (r.kind != Kind::Stopped && r.kind != Kind::Declined) {
            EXPECT_FALSE(rig.dialogs.messages.isEmpty()) << "the operator is told why";
        }
    }
}

// A run that starts gives a RunOutcome: both printed records are done, and the single exported
// record is the one in done.
TEST(RunRefusalTest, ARunThatStartsGivesItsOutcome)
{
    CommandsRig rig;
    rig.prepare(kEight);
    const Refusable<RunOutcome> printed = rig.commands.batchPrint({1, 2});
    ASSERT_TRUE(printed.has_value());
    EXPECT_TRUE(printed->allDone());
    const Refusable<RunOutcome> exported = rig.commands.batchExport({3}, {rig.folder.file(QStringLiteral("pdf")), {}});
    ASSERT_TRUE(exported.has_value());
    EXPECT_EQ(exported->done.size(), 1);
}
