// The character creation screen. This form holds the refusal text the
// character server's answer sets; the fields, the hair and stat choices and
// the drawing join it with the window itself.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kelvanor::ui_component::account {

struct CharCreateWindow {
  std::uint8_t slot = 0;
  // Why the server refused the last creation.
  std::optional<std::string> error;
};

}  // namespace kelvanor::ui_component::account
