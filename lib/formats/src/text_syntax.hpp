// The small pieces of syntax the game's text tables share: lines, "#"
// fields, White_Space trimming, comment lines and number texts.
//
// Views point into the caller's text. Pure: any thread.
#pragma once

#include <kelvanor/formats/text.hpp>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::formats::detail {

// The text split at each line feed; a carriage return directly before a line
// feed goes with it, and the text after the last line feed is a line only
// when it is not empty.
[[nodiscard]] inline std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto feed = text.find('\n', start);
    if (feed == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    auto end = feed;
    if (end > start && text[end - 1] == '\r') --end;
    lines.push_back(text.substr(start, end - start));
    start = feed + 1;
  }
  return lines;
}

// The text split at every '#', empty fields and the text after the last '#'
// included.
[[nodiscard]] inline std::vector<std::string_view> split_fields(std::string_view text) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    const auto hash = text.find('#', start);
    if (hash == std::string_view::npos) {
      fields.push_back(text.substr(start));
      return fields;
    }
    fields.push_back(text.substr(start, hash - start));
    start = hash + 1;
  }
}

[[nodiscard]] inline std::string_view trim(std::string_view text) {
  return trim_unicode_white_space(text);
}

// A trimmed line that starts with "//".
[[nodiscard]] inline bool is_comment_line(std::string_view trimmed) {
  return trimmed.size() >= 2 && trimmed[0] == '/' && trimmed[1] == '/';
}

// The whole text is an optional '+' (or '-' when `allow_minus`) and one or
// more ASCII digits; the magnitude, saturated far above any target width.
struct DecimalText {
  bool negative = false;
  std::uint64_t magnitude = 0;
};

[[nodiscard]] inline std::optional<DecimalText> read_decimal(std::string_view text,
                                                             bool allow_minus) {
  DecimalText out;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || (allow_minus && text[i] == '-'))) {
    out.negative = text[i] == '-';
    ++i;
  }
  if (i == text.size()) return std::nullopt;
  constexpr std::uint64_t kSaturated = std::uint64_t{1} << 40;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    out.magnitude = out.magnitude * 10 + static_cast<std::uint64_t>(c - '0');
    if (out.magnitude > kSaturated) out.magnitude = kSaturated;
  }
  return out;
}

// An unsigned number of type T: "+" allowed, no sign otherwise, no spaces,
// no overflow.
template <typename T>
[[nodiscard]] std::optional<T> parse_unsigned(std::string_view text) {
  static_assert(std::numeric_limits<T>::is_integer && !std::numeric_limits<T>::is_signed);
  static_assert(sizeof(T) <= 4);
  const auto d = read_decimal(text, false);
  if (!d || d->magnitude > std::numeric_limits<T>::max()) return std::nullopt;
  return static_cast<T>(d->magnitude);
}

// A signed 16-bit number: "+" or "-" allowed, within -32768..32767.
[[nodiscard]] inline std::optional<std::int16_t> parse_i16(std::string_view text) {
  const auto d = read_decimal(text, true);
  if (!d) return std::nullopt;
  if (d->negative) {
    if (d->magnitude > 32768) return std::nullopt;
    return static_cast<std::int16_t>(-static_cast<std::int32_t>(d->magnitude));
  }
  if (d->magnitude > 32767) return std::nullopt;
  return static_cast<std::int16_t>(d->magnitude);
}

[[nodiscard]] inline std::string replace_underscores(std::string_view text) {
  std::string out(text);
  for (auto& c : out) {
    if (c == '_') c = ' ';
  }
  return out;
}

}  // namespace kelvanor::formats::detail
