#pragma once

#include "core/platform/Result.h"

#include <gtest/gtest.h>

namespace vorvel::test {

// Success, or a failed check that shows the failure's reason and detail:
// EXPECT_TRUE(succeeded(engine.saveActiveDocument())).
template <typename T>
::testing::AssertionResult succeeded(const Result<T>& result)
{
    if (result)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << result.error().fullText().toStdString();
}

// The value of a result a test goes on with; a failed check that shows the
// failure, and the empty value, when there is none.
template <typename T>
T reported(const Result<T>& result)
{
    if (result)
        return *result;
    ADD_FAILURE() << result.error().fullText().toStdString();
    return T();
}

}  // namespace vorvel::test
