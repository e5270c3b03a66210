// The world map window. This form holds the open flag, the pending map
// picture that a session change forgets, the pictures the client reported
// requested and loaded, and where the player is, which
// the in-game assembly copies in while it is open; the map and its markers
// join it with the window itself.
// It lists the archive bitmaps it draws with, keeps the sizes it lays out
// with, and, open, takes its place on the screen.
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
#include <vector>

namespace kelvanor::ui_component::game {

class WorldMapWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 5800;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  [[nodiscard]] ui_core::Vec2 window_size() const override { return outer_size; }
  // Closed: nothing. Open: takes its place on the screen.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override {
    (void)data;
    return {};
  }

  ui_core::Vec2 outer_size{640.0F, 532.0F};  // the window
  ui_core::Vec2 map_size{1280.0F, 1024.0F};  // of the map picture "worldmap.bmp"
  bool has_textures = false;

  void toggle() { open = !open; }
  // Closes the map and forgets its pending picture.
  void close() {
    open = false;
    pending_texture.reset();
  }

  // A new map: the picture asked for the old one is no longer wanted.
  void on_map_changed() { pending_texture.reset(); }

  // The client's answer to a picture the map asked for: the path counts as
  // requested, and as loaded when the load succeeded (each path once).
  void texture_loaded(const std::string& path, bool loaded) {
    const auto add = [&path](std::vector<std::string>& list) {
      for (const auto& known : list) {
        if (known == path) return;
      }
      list.push_back(path);
    };
    add(requested_textures);
    if (loaded) add(loaded_textures);
  }

  bool open = false;
  std::optional<std::string> pending_texture;
  std::vector<std::string> requested_textures;
  std::vector<std::string> loaded_textures;
  // Copied in every frame while open.
  std::optional<std::string> map_name;
  std::optional<std::array<std::int32_t, 2>> map_dimensions;  // cells
  std::optional<std::array<float, 2>> player_position;        // map cells
  std::uint8_t player_direction = 0;                          // 0 to 7
};

}  // namespace kelvanor::ui_component::game
