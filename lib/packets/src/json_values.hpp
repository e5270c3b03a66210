// Conversions between the value texts of the flat JSON reader and message
// field values: decimal integers, booleans, character arrays and packed map
// positions, with the error texts that `from_json` returns. Internal.
//
// Pure functions; nothing throws.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include <tl/expected.hpp>

#include <kelvanor/packets/cell.hpp>
#include <kelvanor/packets/flat_json.hpp>

namespace kelvanor::packets::json {

// "Invalid value <text> for <field>".
[[nodiscard]] std::string invalid_value(std::string_view text, std::string_view field);

// A decimal integer text: an optional "+" (or "-" for signed types), then one
// or more ASCII digits, within T's range. Anything else gives nothing.
template <class T>
[[nodiscard]] std::optional<T> parse_decimal(std::string_view text) {
  static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
  bool negative = false;
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
  } else if (std::is_signed_v<T> && !text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  using U = std::make_unsigned_t<T>;
  // The largest magnitude allowed: one more than the maximum for a negative
  // signed value.
  const std::uint64_t limit =
      static_cast<std::uint64_t>(std::numeric_limits<T>::max()) + (negative ? 1u : 0u);
  std::uint64_t magnitude = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (magnitude > (limit - digit) / 10) return std::nullopt;
    magnitude = magnitude * 10 + digit;
  }
  if (!negative) return static_cast<T>(magnitude);
  // Two's complement negation in the unsigned type, defined for the minimum.
  return static_cast<T>(static_cast<U>(0u - static_cast<U>(magnitude)));
}

// Exactly "true" or "false".
[[nodiscard]] std::optional<bool> parse_bool(std::string_view text);

// Clears `chars` to NUL, then fills it from the start with the code points of
// UTF-8 `text` (invalid sequences read as U+FFFD); extra characters are
// dropped.
void fill_chars(std::span<char32_t> chars, std::string_view text);

// A packed position as the JSON form shows it: the cell and direction of
// <kelvanor/packets/cell.hpp>.
using packets::Cell;
using packets::pack_cell;
using packets::unpack_cell;
// The wide form's packing into three 16-bit numbers, which keeps the bits the
// byte form drops: x / 4, x * 64 + (y / 16) % 64, y * 16 + dir % 16, each
// modulo 65536.
[[nodiscard]] std::array<std::uint16_t, 3> pack_cell_wide(Cell cell);

// Reads "/<field>/x", "/<field>/y" and "/<field>/dir" as unsigned 16-bit
// decimals, in that order. A member that is missing, has no value text or does
// not read fails with "Invalid value x for <field>" (y, dir likewise): a
// position has no meaningful default.
[[nodiscard]] tl::expected<Cell, std::string> read_cell(const JsonEntries& entries,
                                                        std::string_view field);

}  // namespace kelvanor::packets::json
