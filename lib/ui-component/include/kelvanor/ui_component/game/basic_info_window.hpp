// The basic information window: the character's permanent summary panel
// (name, job, levels, HP and SP gauges, experience bars, weight, zeny) with
// eight menu buttons that toggle other windows. A full form of 280 x 120 and
// a compact one-line form of 280 x 33, switched by the box in its title
// band; drawn every frame unless `hidden` (the key actions toggle that).
// It only reads the character and returns the menu buttons' intents.
//
// Threads: main thread only. Failure: nothing fails; a zero maximum gives
// an empty gauge or bar, a missing bitmap keeps its starting size and a
// missing background (or preload) the drawn look.
#pragma once

#include <kelvanor/ui_component/game/first_places.hpp>
#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/draw.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

namespace basic_info_window {
// The amount with "," between groups of three digits and "-" before a
// negative one ("-2,147,483,648" for the smallest).
[[nodiscard]] std::string format_zeny(std::int32_t amount);
}  // namespace basic_info_window

class BasicInfoWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 1400;
  static constexpr ui_core::WidgetId kCompactBox = 1401;  // also the expand box
  static constexpr ui_core::WidgetId kCornerBox = 1402;
  static constexpr ui_core::WidgetId kFirstMenuButton = 1410;  // to 1417
  // Where the full form stands until the player moves it: the top-left
  // corner.
  static constexpr ui_core::Rect kDefaultRect = first_places::kBasicInfo;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;
  [[nodiscard]] ui_core::Vec2 window_size() const override {
    return {kDefaultRect.width, kDefaultRect.height};
  }
  // Hidden: nothing. Otherwise the full or compact form and the menu
  // buttons clicked this frame, in button order.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  // Escape never closes this window.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override {
    (void)data;
    return {};
  }

  // The textured gauge at (x, y): left cap, a middle of floor(min(1, f) x
  // 77) pixels and the right cap after it, red or blue; nothing when f is
  // not above 0.
  static void draw_bar_grf(ui_core::UiFrame& frame, float x, float y, float fraction, bool red,
                           float cap_width, float height);
  // The drawn gauge, 85 x 8 at (x, y): dark track, the trail band, then the
  // fill over it.
  static void draw_bar_fallback(ui_core::UiFrame& frame, float x, float y, float fraction,
                                float trail, const ui_core::Color& fill,
                                const ui_core::Color& trail_color);

  ui_core::Vec2 bg_size;                         // of "basic_interface/basewin_bg.bmp"
  ui_core::Vec2 compact_bg_size;                 // of "basic_interface/basewin_mini.bmp"
  ui_core::Vec2 gauge_cap_size{4.0F, 8.0F};      // of "basic_interface/gzeblue_left.bmp"
  ui_core::Vec2 menu_button_size{30.0F, 20.0F};  // of "basic_interface/btn_equip_off.bmp"
  ui_core::Vec2 sys_button_size{11.0F, 11.0F};   // of "basic_interface/sys_mini_off.bmp"
  // The HP and SP fractions the drawn gauges trail behind after a loss.
  float hp_trail = 1.0F;
  float sp_trail = 1.0F;
  bool has_textures = false;
  bool hidden = false;
  bool compact = false;
  // The frame clock of the last full-form frame, from which the trails
  // take their time step; none before the first.
  std::optional<float> last_frame_time;

 private:
  void build_full(ui_core::UiFrame& frame, const WindowData& data, float x, float y,
                  std::vector<::kelvanor::game::event::GameEvent>& out);
  void build_compact(ui_core::UiFrame& frame, const WindowData& data, float x, float y);
  // The compact box of the full form and the expand box of the compact one
  // share their place.
  [[nodiscard]] ui_core::Rect compact_box_rect(float x, float y) const;
};

}  // namespace kelvanor::ui_component::game
