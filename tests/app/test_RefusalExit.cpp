// The exit status of a command-line run that did not start, by why it did
// not: what it was given cannot work (2), or its records did not go through (1).

#include "app/RefusalExit.h"

#include <gtest/gtest.h>

using namespace vorvel;

TEST(RefusalExitTest, EveryKindOfRefusalHasItsExitStatus)
{
    using Kind = RunRefusal::Kind;
    const struct {
        Kind kind;
        int status;
    } table[] = {
        {Kind::TemplateRefused, batchExit::badArguments},  {Kind::OutputUnusable, batchExit::badArguments},
        {Kind::TemplateUnusable, batchExit::badArguments}, {Kind::OfficeDown, batchExit::someFailed},
        {Kind::PrinterUnusable, batchExit::someFailed},    {Kind::PrinterNotSwitched, batchExit::someFailed},
        {Kind::Declined, batchExit::someFailed},           {Kind::Stopped, batchExit::someFailed},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(int(row.kind));
        EXPECT_EQ(refusalExitStatus(row.kind), row.status);
    }
}
