// The rows of the in-game command help: each entry is the command, a tab,
// then its description, in the order "/help" lists them.
//
// Threads: any. Failure: none.
#pragma once

#include <span>
#include <string_view>

namespace kelvanor::client_core::events {

[[nodiscard]] std::span<const std::string_view> chat_help_rows();

}  // namespace kelvanor::client_core::events
