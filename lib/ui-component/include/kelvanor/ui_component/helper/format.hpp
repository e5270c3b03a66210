// Numbers as the shop windows show them.
//
// Threads: pure functions; any thread.
// Failure: nothing fails.
#pragma once

#include <cstdint>
#include <string>

namespace kelvanor::ui_component::helper::format {

// Decimal digits with "," between groups of three, "-" before a negative
// value ("-9,223,372,036,854,775,808" for the smallest).
[[nodiscard]] std::string format_thousands(std::int64_t value);

}  // namespace kelvanor::ui_component::helper::format
