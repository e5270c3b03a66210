// Unicode text helpers shared by the readers, the archive and the
// enumerations: lower-casing and white space by the Unicode tables, and the
// decoders and encoders of the game's text encodings (EUC-KR as the WHATWG
// Encoding Standard defines it, UTF-8, UTF-16).
//
// Texts are UTF-8; invalid bytes become U+FFFD. Strict decoders report
// failure by an empty optional; nothing throws. Pure functions: any thread.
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

#include <cstdint>
#include <optional>
#include <span>

namespace kelvanor::formats {

// Strict decoders: nullopt on any malformed or unmappable sequence (for
// UTF-16 also a trailing odd byte). EUC-KR is the WHATWG encoding (code page
// 949 superset): its user-defined areas are unmapped, and an invalid trail
// byte that is ASCII is not swallowed (the lossy form keeps it after U+FFFD).
[[nodiscard]] std::optional<std::string> decode_euc_kr_strict(std::span<const std::uint8_t> bytes);
[[nodiscard]] std::optional<std::string> decode_utf16le_strict(std::span<const std::uint8_t> bytes);
[[nodiscard]] std::optional<std::string> decode_utf16be_strict(std::span<const std::uint8_t> bytes);

// Lossy decoders: malformed input becomes U+FFFD; never fail.
[[nodiscard]] std::string decode_euc_kr_lossy(std::span<const std::uint8_t> bytes);
[[nodiscard]] std::string decode_utf8_lossy(std::span<const std::uint8_t> bytes);
[[nodiscard]] std::string decode_utf16le_lossy(std::span<const std::uint8_t> bytes);
[[nodiscard]] std::string decode_utf16be_lossy(std::span<const std::uint8_t> bytes);

[[nodiscard]] bool is_valid_utf8(std::span<const std::uint8_t> bytes);

// EUC-KR encoding of a UTF-8 text. The plain form writes a character EUC-KR
// cannot represent as a decimal numeric character reference ("&#8364;");
// the strict form answers nullopt for such a text. Invalid UTF-8 counts as
// U+FFFD, which EUC-KR cannot represent.
[[nodiscard]] std::string encode_euc_kr(std::string_view utf8);
[[nodiscard]] std::optional<std::string> encode_euc_kr_strict(std::string_view utf8);

}  // namespace kelvanor::formats
