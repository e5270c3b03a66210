// The status window: the six base stats with their bonuses and raise costs,
// the derived combat values and the remaining status points, with a raise
// box beside each stat the points can pay for. Shown while `open` (the key
// actions, the menu button and the base level-up icon set it; its close box
// and Escape clear it); the title bar's second box collapses it to the bar.
// A click on a raise box only asks: the values change when the server says.
//
// Threads: main thread only. Failure: nothing fails; a missing bitmap keeps
// its starting size, a failed preload the drawn look.
#pragma once

#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

namespace status_window {
// The signed part of a two-part value: "+ 5", "+ 0", "- 3".
[[nodiscard]] std::string signed_part(std::int64_t value);
// The attack speed as shown: floor(max(0, 200 - aspd / 10)).
[[nodiscard]] std::int64_t displayed_aspd(std::int32_t aspd);
}  // namespace status_window

class StatusWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 1500;
  static constexpr ui_core::WidgetId kCloseBox = 1501;
  static constexpr ui_core::WidgetId kCollapseBox = 1502;
  static constexpr ui_core::WidgetId kFirstRaiseBox = 1510;  // STR; to 1515, LUK
  // The status parameter of STR; AGI to LUK follow.
  static constexpr std::uint16_t kFirstStatParameter = 13;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;
  [[nodiscard]] ui_core::Vec2 window_size() const override { return {280.0F, 120.0F}; }
  // Closed: nothing. Open: the window and a raise request per raise box
  // clicked, in stat order.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] bool wants_escape(const WindowData& data) const override {
    (void)data;
    return open;
  }
  // Closes the window; no intent.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override {
    (void)data;
    open = false;
    return {};
  }

  ui_core::Vec2 close_size{11.0F, 11.0F};  // of "basic_interface/sys_close_off.bmp"
  ui_core::Vec2 arrow_size{11.0F, 11.0F};  // of "basic_interface/arw_right.bmp"
  bool has_textures = false;
  bool open = false;
  bool collapsed = false;
};

}  // namespace kelvanor::ui_component::game
