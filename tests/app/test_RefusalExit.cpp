// The exit status of a command-line run that did not start, by why it did
// not and by command.

#include "app/RefusalExit.h"

#include <gtest/gtest.h>

using namespace vorvel;

TEST(RefusalExitTest, EveryKindOfRefusalHasItsExitStatus)
{
    using Kind = RunRefusal::Kind;
    const struct {
        Kind kind;
        int print;
        int exportRun;
    } table[] = {
        {Kind::TemplateRefused, batchExit::badArguments, batchExit::badArguments},
        {Kind::OutputUnusable, batchExit::badArguments, batchExit::badArguments},
        {Kind::TemplateUnusable, batchExit::someFailed, batchExit::badArguments},
        {Kind::OfficeDown, batchExit::someFailed, batchExit::badArguments},
        {Kind::PrinterUnusable, batchExit::someFailed, batchExit::badArguments},
        {Kind::PrinterNotSwitched, batchExit::someFailed, batchExit::badArguments},
        {Kind::Declined, batchExit::someFailed, batchExit::badArguments},
        {Kind::Stopped, batchExit::someFailed, batchExit::badArguments},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(int(row.kind));
        EXPECT_EQ(refusalExitStatus(row.kind, BatchArguments::Command::Print), row.print);
        EXPECT_EQ(refusalExitStatus(row.kind, BatchArguments::Command::Export), row.exportRun);
    }
}
