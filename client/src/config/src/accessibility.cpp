#include <kelvanor/client/config/accessibility.hpp>

#include <kelvanor/common/text.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kelvanor::client::config {

namespace {

std::uint8_t to_byte(float component) {
  const float scaled = std::round(std::clamp(component, 0.0f, 1.0f) * 255.0f);
  // NaN fails both comparisons of the clamp; it is written as 0.
  if (!(scaled >= 0.0f)) return 0;
  return static_cast<std::uint8_t>(std::min(scaled, 255.0f));
}

}  // namespace

std::string HexColor::to_text() const {
  const std::uint8_t alpha = to_byte(a);
  if (alpha == 255) return fmt::format("#{:02X}{:02X}{:02X}", to_byte(r), to_byte(g), to_byte(b));
  return fmt::format("#{:02X}{:02X}{:02X}{:02X}", to_byte(r), to_byte(g), to_byte(b), alpha);
}

}  // namespace kelvanor::client::config

namespace kelvanor::common::json {

using client::config::HexColor;

ReadResult JsonCodec<HexColor>::read(const JsonValue& value, HexColor& out) {
  if (value.type != JsonType::String) return tl::make_unexpected(type_error(value, "a string"));
  std::string_view digits = value.text;
  if (digits.starts_with('#')) digits.remove_prefix(1);
  const bool ascii = std::all_of(digits.begin(), digits.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (!ascii || (digits.size() != 6 && digits.size() != 8)) {
    std::string quoted = "\"";
    text::append_json_text(quoted, value.text);
    quoted += '"';
    return tl::make_unexpected(
        error_at(value.position, "expected #RRGGBB or #RRGGBBAA, got " + quoted));
  }
  float components[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  for (std::size_t i = 0; i * 2 < digits.size(); ++i) {
    const char* first = digits.data() + i * 2;
    unsigned pair = 0;
    const auto [end, ec] = std::from_chars(first, first + 2, pair, 16);
    if (ec != std::errc{} || end != first + 2) {
      return tl::make_unexpected(
          error_at(value.position, "invalid hex color invalid digit found in string"));
    }
    components[i] = static_cast<float>(pair) / 255.0f;
  }
  out = HexColor{components[0], components[1], components[2], components[3]};
  return {};
}

JsonValue JsonCodec<HexColor>::write(const HexColor& value) {
  return JsonValue::string(value.to_text());
}

}  // namespace kelvanor::common::json
