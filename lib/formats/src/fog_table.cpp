#include <kelvanor/formats/fog_table.hpp>
#include <kelvanor/formats/text.hpp>

#include "text_syntax.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace kelvanor::formats {

namespace {

using detail::is_comment_line;
using detail::split_fields;
using detail::split_lines;
using detail::trim;

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (auto& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ascii_lower(a) == ascii_lower(b);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A decimal floating-point number: optional sign, digits with an optional
// decimal point (at least one digit), optional exponent; or inf, infinity,
// nan in any letter case. Rounded to the nearest float; values beyond the
// float range become an infinity, values too small for it zero.
std::optional<float> parse_float(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  const float sign = negative ? -1.0F : 1.0F;
  if (equals_ignoring_ascii_case(text, "inf") || equals_ignoring_ascii_case(text, "infinity")) {
    return sign * std::numeric_limits<float>::infinity();
  }
  if (equals_ignoring_ascii_case(text, "nan")) {
    return std::copysign(std::numeric_limits<float>::quiet_NaN(), sign);
  }

  // Check the syntax ourselves: from_chars would also take hexadecimal and
  // "nan(...)" forms. Meanwhile find the decimal exponent of the leading
  // non-zero digit, which tells overflow from underflow.
  std::size_t i = 0;
  std::size_t digits = 0;
  std::int64_t lead_exponent = 0;  // of the first non-zero digit, without the exponent part
  bool seen_nonzero = false;
  std::int64_t integer_digits_after_lead = 0;
  for (; i < text.size() && is_digit(text[i]); ++i, ++digits) {
    if (seen_nonzero) {
      ++integer_digits_after_lead;
    } else if (text[i] != '0') {
      seen_nonzero = true;
    }
  }
  if (seen_nonzero) lead_exponent = integer_digits_after_lead;
  if (i < text.size() && text[i] == '.') {
    ++i;
    std::int64_t position = 0;
    for (; i < text.size() && is_digit(text[i]); ++i, ++digits) {
      --position;
      if (!seen_nonzero && text[i] != '0') {
        seen_nonzero = true;
        lead_exponent = position;
      }
    }
  }
  if (digits == 0) return std::nullopt;
  std::int64_t exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool exponent_negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      exponent_negative = text[i] == '-';
      ++i;
    }
    if (i == text.size()) return std::nullopt;
    for (; i < text.size(); ++i) {
      if (!is_digit(text[i])) return std::nullopt;
      if (exponent < 1'000'000'000) exponent = exponent * 10 + (text[i] - '0');
    }
    if (exponent_negative) exponent = -exponent;
  }
  if (i != text.size()) return std::nullopt;
  if (!seen_nonzero) return sign * 0.0F;

  float value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    return lead_exponent + exponent > 0 ? sign * std::numeric_limits<float>::infinity()
                                        : sign * 0.0F;
  }
  if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) return std::nullopt;
  return sign * value;
}

// A colour: an optional "0x" or "0X", then an optional '+', then one or more
// hexadecimal digits making an unsigned 64-bit number.
std::optional<std::uint64_t> parse_color(std::string_view text) {
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
  }
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

float channel(std::uint64_t color, int shift) {
  return static_cast<float>((color >> shift) & 0xFF) / 255.0F;
}

}  // namespace

FormatResult<FogTable> FogTable::parse(std::span<const std::uint8_t> bytes) {
  if (!is_valid_utf8(bytes)) return tl::make_unexpected(FormatError::invalid_string());
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());

  std::vector<std::string_view> tokens;
  for (const auto line : split_lines(text)) {
    const auto trimmed = trim(line);
    if (trimmed.empty() || is_comment_line(trimmed)) continue;
    for (const auto piece : split_fields(trimmed)) {
      const auto token = trim(piece);
      if (!token.empty()) tokens.push_back(token);
    }
  }

  FogTable table;
  // Groups of five from the first token; a missing field shifts every later
  // group, as the file format has no way to resynchronise.
  for (std::size_t i = 0; i + 5 <= tokens.size(); i += 5) {
    const auto near = parse_float(tokens[i + 1]);
    const auto far = parse_float(tokens[i + 2]);
    const auto color = parse_color(tokens[i + 3]);
    const auto factor = parse_float(tokens[i + 4]);
    if (!near || !far || !color || !factor) continue;
    table.entries_[ascii_lower(tokens[i])] = FogEntry{
        *near, *far, {channel(*color, 16), channel(*color, 8), channel(*color, 0)}, *factor};
  }
  return table;
}

std::optional<FogEntry> FogTable::get(std::string_view name) const {
  const auto it = entries_.find(ascii_lower(name));
  if (it == entries_.end()) return std::nullopt;
  return it->second;
}

}  // namespace kelvanor::formats
