// The minimap window. This form holds the display mode the key action
// cycles, the map picture's path, how often the map changed under it, and
// what the in-game assembly hands it every frame (the player, the map and
// the markers); the drawing joins it with the window itself.
// It lists the archive bitmaps it draws with and keeps their look flag.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <array>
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
  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = false;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }

  // Draws the map square; the list is always empty. Draws nothing yet.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(ui_core::UiFrame& frame) {
    (void)frame;
    return {};
  }

  bool has_textures = false;

  // 0, 1 or 2; the key action steps through them in turn.
  std::uint8_t mode = 0;
  // The archive path of the map's picture; none shows no picture.
  std::optional<std::string> map_texture;
  // Map changes seen since start; each drops the markers of the old map.
  std::uint32_t map_changes = 0;

  // Replaced by the in-game assembly every frame.
  std::vector<MinimapMarker> markers;
  std::optional<std::array<float, 2>> player_position;  // map cells
  std::uint8_t player_direction = 0;                    // 0 to 7
  std::array<std::int32_t, 2> map_size{1, 1};           // cells
  std::optional<std::string> map_name;

  void set_map_texture(std::optional<std::string> path) { map_texture = std::move(path); }
  // The markers go; the picture's path stays.
  void on_map_changed() { ++map_changes; }
};

}  // namespace kelvanor::ui_component::game
