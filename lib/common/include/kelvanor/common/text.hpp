// Text helpers shared by the message forms and the settings file: UTF-8 from
// bytes and code points, and JSON string escaping. Pure functions, callable
// from any thread; nothing fails.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kelvanor::common::text {

// Appends `c` in UTF-8; a value that is no Unicode scalar value (a surrogate
// or above U+10FFFF) is appended as U+FFFD.
void append_utf8(std::string& out, char32_t c);

// One step of UTF-8 decoding at `s[i]`, a byte of 0x80 or more: the length
// of the well-formed sequence that starts there, or, when it is not one, of
// its maximal invalid subpart (at least 1).
struct Utf8Step {
  std::size_t length;
  bool valid;
};
[[nodiscard]] Utf8Step utf8_step(std::span<const std::uint8_t> s, std::size_t i);

// Decodes UTF-8, replacing every maximal invalid subpart by one U+FFFD.
[[nodiscard]] std::string utf8_lossy(std::span<const std::uint8_t> bytes);

// Appends `c` as the inside of a JSON string: '"' and '\' escaped, U+0000 to
// U+001F as \u00xx, everything else in UTF-8.
void append_json_char(std::string& out, char32_t c);
// Appends UTF-8 `s` (invalid sequences become U+FFFD) as the inside of a JSON
// string.
void append_json_text(std::string& out, std::string_view s);

// `s` with every control character written out, so that text from outside
// cannot move the cursor, clear a terminal or forge a line of its own: line
// feed, carriage return and tab as \n, \r and \t, the other C0 controls and
// DEL as \xNN, the C1 controls (U+0080 to U+009F) as \u{NN}. Everything else,
// invalid UTF-8 included, is kept as it is.
[[nodiscard]] std::string escape_controls(std::string_view s);
// Whether `escape_controls` would change `s`.
[[nodiscard]] bool has_controls(std::string_view s);

// Overwrites a secret (a password as typed) with zero bytes before its
// memory is given back, then empties it.
void wipe_secret(std::string& secret);

}  // namespace kelvanor::common::text
