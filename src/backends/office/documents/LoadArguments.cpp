/*
 * Assembles the property sequence for every load into the office: hidden, macros never executed,
 * links not updated. The caller's extra properties are appended after these three in their given
 * order.
 */
#include "LoadArguments.h"

#include <com/sun/star/document/MacroExecMode.hpp>
#include <com/sun/star/document/UpdateDocMode.hpp>

using namespace css;
using css::uno::Any;

namespace vorvel::office {

uno::Sequence<beans::PropertyValue> loadArguments(const std::vector<beans::PropertyValue>& extra)
{
    std::vector<beans::PropertyValue> arguments = {
        property("Hidden", Any(true)),
        property("MacroExecutionMode", Any(document::MacroExecMode::NEVER_EXECUTE)),
        property("UpdateDocMode", Any(document::UpdateDocMode::NO_UPDATE)),
    };
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return properties(arguments);
}

}  // namespace vorvel::office
