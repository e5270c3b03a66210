// Unicode text helpers shared by the readers, the archive and the
// enumerations: lower-casing and white space by the Unicode tables.
//
// Texts are UTF-8; invalid bytes become U+FFFD. Pure functions: any thread.
#pragma once

#include <string>
#include <string_view>

namespace kelvanor::formats {

// The full Unicode lower-case mapping of a text (not locale-specific).
[[nodiscard]] std::string unicode_lower(std::string_view utf8);

// Whether a code point has the Unicode White_Space property.
[[nodiscard]] bool is_unicode_white_space(char32_t code_point);

// The text without leading and trailing White_Space characters.
[[nodiscard]] std::string_view trim_unicode_white_space(std::string_view utf8);

}  // namespace kelvanor::formats
