// The debug form of a text: quoted as a string literal, with quotes,
// backslashes and control characters escaped, so an error or a log line
// shows exactly what the text holds. Pure function: any thread; nothing
// fails.
#pragma once

#include <string>
#include <string_view>

namespace kelvanor::formats {

// `text` between double quotes; '"', '\\', newline, carriage return, tab
// and NUL as their backslash escapes, other control characters as \u{hex}.
[[nodiscard]] std::string quoted(std::string_view text);

}  // namespace kelvanor::formats
