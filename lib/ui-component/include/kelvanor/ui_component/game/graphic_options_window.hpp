// The graphics options window. This form holds the open flag and the values
// loaded into it before it opens; the switches join it with the window
// itself.
// It lists the archive bitmaps it draws with, keeps the sizes it lays out
// with, and, open, takes its place on the screen.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <span>
#include <string_view>
#include <vector>

#include <kelvanor/game/cursor.hpp>
#include <kelvanor/game/display.hpp>

namespace kelvanor::ui_component::game {

// The graphics and accessibility settings the window shows.
struct GraphicValues {
  float dpi_scale = 0.0F;
  bool fullscreen = false;
  bool fog = false;
  bool show_skill_effects = false;
  ::kelvanor::game::display::DisplayOptions display;
  ::kelvanor::game::cursor::MouseSnapPrefs snap;
  bool refuse_trade = false;
  bool refuse_party_invite = false;
  bool bold_name_plates = false;
  bool filter_world = false;
  bool filter_effects = false;
  bool filter_sprites = false;
  bool sprite_upscale = false;

  friend bool operator==(const GraphicValues&, const GraphicValues&) = default;
};

class GraphicOptionsWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 4200;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = false;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  [[nodiscard]] ui_core::Vec2 window_size() const override { return {280.0F, 300.0F}; }
  // Closed: nothing. Open: takes its place on the screen.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override {
    (void)data;
    return {};
  }

  bool has_textures = false;

  // Loads the current settings into the window before it opens.
  void set_values(const GraphicValues& current) { values = current; }

  bool open = false;
  GraphicValues values;
};

}  // namespace kelvanor::ui_component::game
