#pragma once

#include "backends/office/connection/UnoBridge.h"

#include <vector>

namespace vorvel::office {

// How every file is loaded into the office: hidden, without running macros or
// updating links, with the caller's extra arguments after these.
css::uno::Sequence<css::beans::PropertyValue> loadArguments(const std::vector<css::beans::PropertyValue>& extra = {});

}  // namespace vorvel::office
