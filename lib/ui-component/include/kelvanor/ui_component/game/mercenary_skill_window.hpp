// The mercenary's skill window (id 3100). This form holds its open flag and the starting values it
// lays out with, and the archive bitmaps it draws with; open, it takes its place on the screen and
// draws nothing yet.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <span>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

class MercenarySkillWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 3100;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;
  [[nodiscard]] ui_core::Vec2 window_size() const override { return {232.0F, 221.0F}; }
  // Closed: nothing. Open: takes its place on the screen.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override {
    (void)data;
    return {};
  }

  bool open = false;
  ui_core::Vec2 use_button_size{42.0F, 20.0F};    // of "btn_use.bmp"
  ui_core::Vec2 close_button_size{42.0F, 20.0F};  // of "basic_interface/btn_close.bmp"
  bool has_textures = false;
};

}  // namespace kelvanor::ui_component::game
