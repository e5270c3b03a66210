// The mercenary window: the mercenary's combat values, name and level, HP
// and SP gauges, the end of its contract, loyalty, summons and kills, with
// the dismiss and skill window commands, which it returns as intents. It
// draws nothing while closed or while the player has no mercenary, but
// keeps its open flag, so Escape still closes it.
//
// Threads: main thread only. Failure: nothing fails; a contract end of 0
// or less reads "-".
#pragma once

#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

namespace mercenary_window {
// The end of a contract, in seconds since 1970 (UTC), as "MM/DD hh:mm" of
// its UTC date and time; "-" for 0 or less.
[[nodiscard]] std::string expiry_text(std::int32_t expiry);
}  // namespace mercenary_window

class MercenaryWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 3000;
  static constexpr ui_core::WidgetId kCloseBox = 3001;
  static constexpr ui_core::WidgetId kDismissButton = 3002;
  static constexpr ui_core::WidgetId kSkillButton = 3003;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;
  [[nodiscard]] ui_core::Vec2 window_size() const override { return {236.0F, 190.0F}; }
  // Closed, or without a mercenary: nothing. Open: the window and the
  // intents of its dismiss and skill buttons, in that order.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] bool wants_escape(const WindowData& data) const override {
    (void)data;
    return open;
  }
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override {
    (void)data;
    open = false;
    return {};
  }

  float gauge_cap_width = 4.0F;                     // of "basic_interface/gzeblue_left.bmp"
  ui_core::Vec2 dismiss_button_size{42.0F, 20.0F};  // of "btn_fired.bmp"
  ui_core::Vec2 skill_button_size{42.0F, 20.0F};    // of "btn_skill.bmp"
  bool has_textures = false;

  bool open = false;
};

}  // namespace kelvanor::ui_component::game
