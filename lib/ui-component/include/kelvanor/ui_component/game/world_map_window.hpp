// The world map window: the whole world picture scaled to the screen, the
// player's map outlined in gold with the player's arrow in it, the party's
// members as coloured dots, the map under the pointer outlined and named,
// and a preview of the minimap of the map clicked last. The world picture
// and the previews are large, so they are not preloaded: each is asked of
// the client once per run through the world-map texture intent, and the
// client answers through `texture_loaded`.
//
// Threads: main thread only. Failure: nothing fails; a picture that did not
// load leaves its dark fill (or "no minimap") in its place.
#pragma once

#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/draw.hpp>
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
  static constexpr ui_core::WidgetId kCloseId = 5801;
  static constexpr ui_core::WidgetId kImageAreaId = 5802;
  static constexpr std::string_view kWorldImage = "data/texture/유저인터페이스/worldmap.bmp";
  static constexpr float kTitleHeight = 20.0F;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  // The colour of a party member's dot, by the member's id.
  [[nodiscard]] static ui_core::Color party_dot_color(std::uint32_t member_id);

  [[nodiscard]] bool has_grf_textures() const override { return textures_loaded; }
  void set_has_grf_textures(bool loaded) override { textures_loaded = loaded; }
  // Takes the world picture's real size, known only once the picture is in
  // the texture cache; otherwise keeps the size it has.
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;
  [[nodiscard]] ui_core::Vec2 window_size() const override { return outer_size; }
  // Closed: nothing. Open: the window, and the picture requests of this
  // frame (none, one or two).
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] bool wants_escape(const WindowData& data) const override {
    (void)data;
    return open;
  }
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override {
    (void)data;
    close();
    return {};
  }

  void toggle() {
    if (open) {
      close();
    } else {
      open = true;
    }
  }
  // Closes the map and drops its preview.
  void close() {
    open = false;
    selected_map.reset();
  }
  // A new map: the preview goes; open or closed stays.
  void on_map_changed() { selected_map.reset(); }

  // Asks for the picture at `path` once per run: the first call appends the
  // request to `intents`, later ones do nothing.
  void request(const std::string& path, std::vector<::kelvanor::game::event::GameEvent>& intents);
  // The client's answer to a picture the map asked for: the path counts as
  // requested, and as loaded when the load succeeded (each path once).
  void texture_loaded(const std::string& path, bool loaded);

  bool open = false;
  bool textures_loaded = false;
  // Written by the in-game assembly every frame while open.
  std::optional<std::string> current_map;
  std::array<std::int32_t, 2> map_size{1, 1};           // cells; below 1 counts as 1
  std::optional<std::array<float, 2>> player_position;  // map cells
  std::uint8_t player_direction = 0;                    // 0 to 7
  // The map clicked last, whose preview is shown.
  std::optional<std::string> selected_map;
  // Only grow: a picture is asked for once per run, even when it failed.
  std::vector<std::string> requested_textures;
  std::vector<std::string> loaded_textures;
  ui_core::Vec2 texture_size{1280.0F, 1024.0F};  // of the world picture
  ui_core::Vec2 outer_size{640.0F, 532.0F};      // of the last build
};

}  // namespace kelvanor::ui_component::game
