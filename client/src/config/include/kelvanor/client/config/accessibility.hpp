// The look of the bars drawn over units and the choice of bold name plates:
// the "accessibility" section of the settings file.
//
// Owns: `HexColor` (a colour written "#RRGGBB" or "#RRGGBBAA") with its
// stored form, `BarStyle`, `AccessibilityConfig`. Plain values: main thread,
// inside the settings record. Reading fails only through the settings
// reader: a colour text of the wrong length, with non-ASCII characters or a
// pair that is not hexadecimal, or a value of the wrong type.
#pragma once

#include <kelvanor/common/json_record.hpp>

#include <cstdint>
#include <string>
#include <type_traits>

namespace kelvanor::client::config {

// Components between 0 and 1 (a hexadecimal pair divided by 255).
struct HexColor {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  [[nodiscard]] static constexpr HexColor rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return HexColor{r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
  }

  // "#RRGGBB" when alpha comes out 255, else "#RRGGBBAA"; upper-case pairs of
  // each component clamped to 0..1 and rounded to the nearest of 0..255.
  [[nodiscard]] std::string to_text() const;

  friend bool operator==(const HexColor&, const HexColor&) = default;
};

}  // namespace kelvanor::client::config

namespace kelvanor::common::json {

// A string: one optional "#", then six or eight hexadecimal digits.
template <>
struct JsonCodec<client::config::HexColor> {
  static ReadResult read(const JsonValue& value, client::config::HexColor& out);
  static JsonValue write(const client::config::HexColor& value);
};

}  // namespace kelvanor::common::json

namespace kelvanor::client::config {

// One bar: its outer size in interface pixels and its four colours. A key
// missing from a present bar takes the value of the HP bar.
struct BarStyle {
  float width = 60.0f;
  float height = 5.0f;
  HexColor background_color = HexColor::rgb(0x42, 0x42, 0x42);
  HexColor border_color = HexColor::rgb(0x10, 0x18, 0x9C);
  HexColor fill_color = HexColor::rgb(0x10, 0xEF, 0x21);
  HexColor fill_color_low = HexColor::rgb(0xFF, 0x00, 0x00);

  friend bool operator==(const BarStyle&, const BarStyle&) = default;
};

// A bar missing altogether takes its own row here.
struct AccessibilityConfig {
  bool bold_name_plates = false;
  BarStyle hp_bar{};
  BarStyle monster_hp_bar{60.0f,
                          5.0f,
                          HexColor::rgb(0x42, 0x42, 0x42),
                          HexColor::rgb(0x10, 0x18, 0x9C),
                          HexColor::rgb(0xFF, 0x00, 0xE7),
                          HexColor::rgb(0xFF, 0xFF, 0x00)};
  BarStyle sp_bar{60.0f,
                  5.0f,
                  HexColor::rgb(0x42, 0x42, 0x42),
                  HexColor::rgb(0x10, 0x18, 0x9C),
                  HexColor::rgb(0x18, 0x63, 0xDE),
                  HexColor::rgb(0x18, 0x63, 0xDE)};
  // The bar over the head of a unit that casts, filling as the cast goes
  // on, and the player's progress bar, both ending 2 pixels above the head.
  BarStyle cast_bar{60.0f,
                    7.0f,
                    HexColor::rgb(0x42, 0x42, 0x42),
                    HexColor::rgb(0x10, 0x18, 0x9C),
                    HexColor::rgb(0x00, 0xCC, 0x00),
                    HexColor::rgb(0x00, 0xCC, 0x00)};

  friend bool operator==(const AccessibilityConfig&, const AccessibilityConfig&) = default;
};

constexpr auto json_record(std::type_identity<BarStyle>) {
  using namespace kelvanor::common::json;
  return record<BarStyle>(
      "BarStyle", field("width", &BarStyle::width), field("height", &BarStyle::height),
      field("background_color", &BarStyle::background_color),
      field("border_color", &BarStyle::border_color), field("fill_color", &BarStyle::fill_color),
      field("fill_color_low", &BarStyle::fill_color_low));
}

constexpr auto json_record(std::type_identity<AccessibilityConfig>) {
  using namespace kelvanor::common::json;
  return record<AccessibilityConfig>(
      "AccessibilityConfig", field("bold_name_plates", &AccessibilityConfig::bold_name_plates),
      field("hp_bar", &AccessibilityConfig::hp_bar),
      field("monster_hp_bar", &AccessibilityConfig::monster_hp_bar),
      field("sp_bar", &AccessibilityConfig::sp_bar),
      field("cast_bar", &AccessibilityConfig::cast_bar));
}

}  // namespace kelvanor::client::config
