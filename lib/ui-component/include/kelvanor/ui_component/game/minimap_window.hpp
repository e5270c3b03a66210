// The minimap: the fixed square in the top-right corner of the game screen
// showing the current map's picture zoomed around the player, the player's
// arrow, the markers the in-game assembly hands it every frame (party and
// guild members, quest and NPC marks, the announced boss), a party member's
// name under the pointer, and two zoom buttons. It is not in the window
// registry: the assembly builds it directly.
//
// Threads: main thread only. Failure: nothing fails; a map without a
// picture shows a dark square with the markers over it.
#pragma once

#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/draw.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvanor::ui_component::game {

// One marker in drawing order: 0 a party member's dot, 1 a guild member's
// triangle, 2 a coloured cross.
struct MinimapMarker {
  std::optional<std::string> label;  // the tooltip of a party member's dot
  std::uint8_t kind = 0;
  std::uint8_t is_leader = 0;       // 1: the party leader's dot
  std::array<float, 3> color{};     // of a cross, red, green, blue in 0..1
  std::array<float, 2> position{};  // map cell

  friend bool operator==(const MinimapMarker&, const MinimapMarker&) = default;
};

class MinimapWindow final : public Window {
 public:
  static constexpr ui_core::WidgetId kId = 1600;
  static constexpr ui_core::WidgetId kZoomInId = 1601;
  static constexpr ui_core::WidgetId kZoomOutId = 1602;
  static constexpr float kSize = 128.0F;
  // Magnification by `zoom_index`.
  static constexpr std::array<float, 5> kZoomTable{1.0F, 1.5F, 2.0F, 3.0F, 5.0F};

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = false;

  [[nodiscard]] bool has_grf_textures() const override { return textures_loaded; }
  void set_has_grf_textures(bool loaded) override { textures_loaded = loaded; }

  // Draws the map square in the top-right corner (nothing while hidden);
  // the zoom buttons step `zoom_index`. The list is always empty.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(ui_core::UiFrame& frame);

  // A flat square of side `size` centred on (x, y).
  static void draw_dot(ui_core::UiFrame& frame, float x, float y, float size,
                       const ui_core::Color& color);
  // A flat triangle.
  static void draw_triangle(ui_core::UiFrame& frame, ui_core::Vec2 a, ui_core::Vec2 b,
                            ui_core::Vec2 c, const ui_core::Color& color);

  // Preloading's record; the drawing does not consult it.
  bool textures_loaded = false;

  // 0 opaque, 1 half transparent, anything else hidden; the key action
  // steps through 0, 1 and 2 in turn.
  std::uint8_t mode = 0;
  // Into `kZoomTable`; kept across frames until the map changes.
  std::size_t zoom_index = 0;
  // The archive path of the map's picture; none shows a dark square.
  std::optional<std::string> map_texture;

  // Replaced by the in-game assembly every frame.
  std::vector<MinimapMarker> markers;
  std::optional<std::array<float, 2>> player_position;  // map cells
  std::uint8_t player_direction = 0;                    // 0 to 7
  std::array<std::int32_t, 2> map_size{1, 1};           // cells; below 1 counts as 1

  void set_map_texture(std::optional<std::string> path) { map_texture = std::move(path); }
  // A new map: back to the whole picture, and the old map's markers go.
  void on_map_changed() {
    zoom_index = 0;
    markers.clear();
  }
};

}  // namespace kelvanor::ui_component::game
