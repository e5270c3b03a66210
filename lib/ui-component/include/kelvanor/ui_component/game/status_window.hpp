// The character status window. This form holds the open flag the key actions toggle; the window's
// contents join it with the window itself.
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

namespace kelvanor::ui_component::game {

class StatusWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 1500;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;
  [[nodiscard]] ui_core::Vec2 window_size() const override { return {280.0F, 120.0F}; }
  // Closed: nothing. Open: takes its place on the screen.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override {
    (void)data;
    return {};
  }

  ui_core::Vec2 bg_size{280.0F, 103.0F};      // of "basic_interface/statwin0_bg.bmp"
  ui_core::Vec2 titlebar_size{12.0F, 17.0F};  // of "basic_interface/titlebar_mid.bmp"
  ui_core::Vec2 close_size{11.0F, 11.0F};     // of "basic_interface/sys_close_off.bmp"
  ui_core::Vec2 arrow_size{11.0F, 11.0F};     // of "basic_interface/arw_right.bmp"
  bool has_textures = false;

  bool open = false;
};

}  // namespace kelvanor::ui_component::game
