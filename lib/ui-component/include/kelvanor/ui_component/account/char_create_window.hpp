// The character creation screen, in one of two layouts chosen when it is
// made: the stats layout (576 × 342: name, hair, and the six base stats on
// a hexagonal chart with a "+" button each) for servers whose creation
// message carries the stats, and the compact layout (150 × 286: name and
// hair only). Stats come in opposite pairs (STR and INT, AGI and LUK, VIT
// and DEX): raising one lowers the other, so each pair keeps 10 and the six
// keep 30. The client core draws the preview character beside the window
// at `position` + (94, 235) or + (72, 122).
//
// Threads: main thread only, while the frame is built.
// Failure: nothing fails; a blank name sets the error line and sends
// nothing, and a stat button at its bound does nothing.
#pragma once

#include <kelvanor/game/event.hpp>
#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/draw.hpp>
#include <kelvanor/ui_core/frame.hpp>
#include <kelvanor/ui_core/text_input.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::account {

namespace char_create_id {
inline constexpr ui_core::WidgetId kWindow = 4500;
inline constexpr ui_core::WidgetId kName = 4501;
inline constexpr ui_core::WidgetId kHairStylePrevious = 4502;
inline constexpr ui_core::WidgetId kHairStyleNext = 4503;
// "^" in the stats layout, "<" in the compact one.
inline constexpr ui_core::WidgetId kHairColor = 4504;
inline constexpr ui_core::WidgetId kCreate = 4505;
inline constexpr ui_core::WidgetId kBack = 4506;
inline constexpr ui_core::WidgetId kHairColorNext = 4507;  // compact layout only
inline constexpr ui_core::WidgetId kFirstStat = 4520;      // STR; + k for stat k
}  // namespace char_create_id

// The name field: any characters, up to 23 bytes.
[[nodiscard]] inline ui_core::TextInput char_name_field() {
  ui_core::TextInput field;
  field.max_len = 23;
  return field;
}

// Indices into `CharCreateWindow::stats`.
enum class BaseStat : std::uint8_t { Str, Agi, Vit, Int, Dex, Luk };

struct CharCreateWindow final : Window {
  // Draws the window in its layout and returns its intents: the creation
  // (`CreateCharacter`) first, then leaving (`CancelCharCreate`).
  std::vector<::kelvanor::game::event::GameEvent> build(ui_core::UiFrame& frame);

  // With `submit` set: the error line for a blank name, else the creation
  // request with the name as typed, appended to `out`.
  void try_submit(bool submit, std::vector<::kelvanor::game::event::GameEvent>& out);

  // Raises stat k by one and lowers its opposite, when k is at most 8 and
  // the opposite at least 2.
  void raise_stat(BaseStat stat);

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  // The window reads no bitmap sizes.
  static constexpr bool kTextureSizeStep = false;
  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }

  // The stat chart for a window at `origin`: centre and six corners
  // (STR, VIT, LUK, INT, DEX, AGI) as a fan of six triangles.
  [[nodiscard]] ui_core::UiDrawCall stat_chart(ui_core::Vec2 origin) const;

  ui_core::TextInput name = char_name_field();
  std::optional<std::string> error;
  ui_core::Vec2 position;        // the window's top-left in the last frame
  std::uint16_t hair_style = 1;  // 1 to 25
  std::uint16_t hair_color = 0;  // 0 to 8
  // STR, AGI, VIT, INT, DEX, LUK, each 1 to 9.
  std::array<std::uint8_t, 6> stats = {5, 5, 5, 5, 5, 5};
  bool with_stats = true;
  bool has_textures = false;
  std::uint8_t slot = 0;

 private:
  void build_stats_layout(ui_core::UiFrame& frame);
  void build_compact_layout(ui_core::UiFrame& frame);
};

}  // namespace kelvanor::ui_component::account
