#include <kelvanor/common/json_record.hpp>

#include <charconv>
#include <cmath>

#include <fmt/format.h>

namespace kelvanor::common::json {

namespace {

std::string integer_name(int bits, bool is_signed) {
  return fmt::format("{} {}-bit integer", is_signed ? "a signed" : "an unsigned", bits);
}

std::uint64_t unsigned_max(int bits) {
  return bits >= 64 ? std::numeric_limits<std::uint64_t>::max() : (std::uint64_t{1} << bits) - 1;
}

// Whether the magnitude of a valid JSON number text is at least 1.
bool at_least_one(std::string_view text) {
  if (text.starts_with('-')) text.remove_prefix(1);
  const std::size_t e_at = text.find_first_of("eE");
  const std::string_view mantissa = text.substr(0, e_at);
  std::int64_t exponent = 0;
  if (e_at != std::string_view::npos) {
    std::string_view digits = text.substr(e_at + 1);
    const bool negative = digits.starts_with('-');
    if (digits.starts_with('-') || digits.starts_with('+')) digits.remove_prefix(1);
    // Saturate: anything this large is far past either end of the range.
    for (const char c : digits)
      exponent = std::min<std::int64_t>(exponent * 10 + (c - '0'), 1'000'000'000);
    if (negative) exponent = -exponent;
  }
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  // The power of ten of the first significant digit, plus one.
  std::int64_t order = 0;
  bool found = false;
  for (std::size_t i = 0; i < mantissa.size() && !found; ++i) {
    if (mantissa[i] == '.' || mantissa[i] == '0') continue;
    order = i < point ? static_cast<std::int64_t>(point - i)
                      : -static_cast<std::int64_t>(i - point - 1);
    found = true;
  }
  return found && order + exponent >= 1;
}

bool has_fraction_or_exponent(std::string_view text) {
  return text.find_first_of(".eE") != std::string_view::npos;
}

}  // namespace

JsonError error_at(TextPosition position, std::string problem) {
  return JsonError{std::move(problem), position, {}, {}};
}

JsonError type_error(const JsonValue& value, std::string_view expected) {
  return error_at(value.position,
                  fmt::format("expected {}, found {}", expected, describe_json(value)));
}

ReadResult read_bool(const JsonValue& value, bool& out) {
  if (value.type != JsonType::Boolean) return tl::make_unexpected(type_error(value, "a boolean"));
  out = value.boolean;
  return {};
}

ReadResult read_unsigned(const JsonValue& value, int bits, std::uint64_t& out) {
  const std::string name = integer_name(bits, false);
  if (value.type != JsonType::Number || has_fraction_or_exponent(value.text)) {
    return tl::make_unexpected(type_error(value, name));
  }
  std::string_view digits = value.text;
  const bool negative = digits.starts_with('-');
  if (negative) digits.remove_prefix(1);
  std::uint64_t parsed = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
  if (ec != std::errc{} || parsed > unsigned_max(bits) || (negative && parsed != 0)) {
    return tl::make_unexpected(error_at(
        value.position,
        fmt::format("{} is out of range for {} (0 to {})", value.text, name, unsigned_max(bits))));
  }
  out = parsed;
  return {};
}

ReadResult read_signed(const JsonValue& value, int bits, std::int64_t& out) {
  const std::string name = integer_name(bits, true);
  if (value.type != JsonType::Number || has_fraction_or_exponent(value.text)) {
    return tl::make_unexpected(type_error(value, name));
  }
  const std::int64_t max = static_cast<std::int64_t>(unsigned_max(bits - 1));
  const std::int64_t min = -max - 1;
  std::int64_t parsed = 0;
  const auto [end, ec] =
      std::from_chars(value.text.data(), value.text.data() + value.text.size(), parsed);
  if (ec != std::errc{} || parsed < min || parsed > max) {
    return tl::make_unexpected(
        error_at(value.position,
                 fmt::format("{} is out of range for {} ({} to {})", value.text, name, min, max)));
  }
  out = parsed;
  return {};
}

ReadResult read_f32(const JsonValue& value, float& out) {
  if (value.type != JsonType::Number) return tl::make_unexpected(type_error(value, "a number"));
  float parsed = 0;
  const auto [end, ec] =
      std::from_chars(value.text.data(), value.text.data() + value.text.size(), parsed);
  if (ec == std::errc::result_out_of_range) {
    if (at_least_one(value.text)) {
      return tl::make_unexpected(error_at(
          value.position, fmt::format("{} is out of range for a 32-bit float", value.text)));
    }
    // Too small to tell from zero.
    parsed = value.text.starts_with('-') ? -0.0f : 0.0f;
  } else if (ec != std::errc{}) {
    return tl::make_unexpected(type_error(value, "a number"));
  }
  out = parsed;
  return {};
}

ReadResult read_string(const JsonValue& value, std::string& out) {
  if (value.type != JsonType::String) return tl::make_unexpected(type_error(value, "a string"));
  out = value.text;
  return {};
}

std::optional<std::uint64_t> parse_unsigned_key(std::string_view text, int bits) {
  if (text.empty()) return std::nullopt;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  std::uint64_t parsed = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (ec != std::errc{} || parsed > unsigned_max(bits)) return std::nullopt;
  return parsed;
}

std::optional<std::size_t> find_name(const std::string_view* names, std::size_t count,
                                     std::string_view name) {
  for (std::size_t i = 0; i < count; ++i) {
    if (names[i] == name) return i;
  }
  return std::nullopt;
}

namespace detail {

JsonError in_record(JsonError error, std::string_view record, std::string_view key) {
  if (error.record.empty()) {
    error.record = record;
    error.key = key;
  }
  return error;
}

JsonError duplicate_key_error(const JsonMember& member, std::string_view record) {
  return {
      fmt::format("duplicate key \"{}\"", member.name), member.position, std::string(record), {}};
}

JsonError missing_key_error(const JsonValue& value, std::string_view record, std::string_view key) {
  return {fmt::format("missing key \"{}\"", key), value.position, std::string(record), {}};
}

JsonError too_many_values_error(const JsonValue& value, std::string_view record,
                                std::size_t count) {
  return {fmt::format("expected at most {} values, found {}", count, value.elements.size()),
          value.elements[count].position,
          std::string(record),
          {}};
}

JsonError too_few_values_error(const JsonValue& value, std::string_view record, std::size_t count) {
  return {fmt::format("expected {} values, found {}", count, value.elements.size()),
          value.position,
          std::string(record),
          {}};
}

JsonError record_type_error(const JsonValue& value, std::string_view record) {
  JsonError error = type_error(value, "an object or an array");
  error.record = record;
  return error;
}

}  // namespace detail

}  // namespace kelvanor::common::json
