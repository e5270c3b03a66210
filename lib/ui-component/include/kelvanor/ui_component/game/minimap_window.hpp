// The minimap window. This form holds the display mode the key action
// cycles, the map picture's path, and how often the map changed under it;
// the marks and the drawing join it with the window itself.
// It lists the archive bitmaps it draws with and keeps their look flag.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace kelvanor::ui_component::game {

class MinimapWindow final : public Window {
 public:
  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = false;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }

  bool has_textures = false;

  // 0, 1 or 2; the key action steps through them in turn.
  std::uint8_t mode = 0;
  // The archive path of the map's picture; none shows no picture.
  std::optional<std::string> map_texture;
  // Map changes seen since start; each drops the markers of the old map.
  std::uint32_t map_changes = 0;

  void set_map_texture(std::optional<std::string> path) { map_texture = std::move(path); }
  // The markers go; the picture's path stays.
  void on_map_changed() { ++map_changes; }
};

}  // namespace kelvanor::ui_component::game
