// The graphics options window ("Configuracoes graficas"): the interface
// scale list and the check boxes of full screen, filtering, sprite
// upscaling, fog, skill effects, level auras, other players' damage and
// casts, name plates, refusals, cursor snapping and the accessibility
// style. It edits copies of the settings, loaded before each opening, and
// returns one apply-graphics intent (261) with every value in a frame that
// changed any of them. There is no confirm or cancel button.
//
// Threads: main thread only. Failure: nothing fails; a scale that is not a
// number selects the first step.
#pragma once

#include <kelvanor/ui_component/helper/dropdown.hpp>
#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <array>
#include <cstddef>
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

namespace graphic_options_window {
// The interface scales the list offers, in percent, in list order.
inline constexpr std::array<float, 6> kScaleSteps = {75.0F, 100.0F, 125.0F, 150.0F, 175.0F, 200.0F};
// The list entry of a scale: the step with the smallest distance counted in
// whole numbers (the fraction dropped, a value that is not a number as 0,
// larger values saturated), the earlier step on ties.
[[nodiscard]] std::size_t scale_index_for(float scale);
}  // namespace graphic_options_window

class GraphicOptionsWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 4200;
  static constexpr ui_core::WidgetId kClose = 4201;
  static constexpr ui_core::WidgetId kScaleBox = 4202;
  static constexpr ui_core::WidgetId kScaleRow0 = 4230;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = false;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  [[nodiscard]] ui_core::Vec2 window_size() const override { return {280.0F, 300.0F}; }
  // Closed: nothing. Open: the form, and at most one intent 261.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] bool wants_escape(const WindowData& data) const override {
    (void)data;
    return open;
  }
  // Closes the window and its scale list.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override {
    (void)data;
    open = false;
    scale_dropdown.open = false;
    return {};
  }

  bool has_textures = false;

  // Loads the current settings into the window before it opens; the scale
  // selects its list entry. The open flag and the list stay as they are.
  void set_values(const GraphicValues& current) {
    values = current;
    scale_index = graphic_options_window::scale_index_for(current.dpi_scale);
  }

  bool open = false;
  GraphicValues values;
  std::size_t scale_index = 1;
  helper::Dropdown scale_dropdown;
};

}  // namespace kelvanor::ui_component::game
