// The mercenary window. This form holds the open flag the key actions toggle; the window's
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

class MercenaryWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 3000;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;
  [[nodiscard]] ui_core::Vec2 window_size() const override { return {236.0F, 190.0F}; }
  // Closed: nothing. Open: takes its place on the screen.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override {
    (void)data;
    return {};
  }

  float gauge_end_width = 4.0F;                   // of "basic_interface/gzeblue_left.bmp"
  ui_core::Vec2 fired_button_size{42.0F, 20.0F};  // of "btn_fired.bmp"
  ui_core::Vec2 skill_button_size{42.0F, 20.0F};  // of "btn_skill.bmp"
  bool has_textures = false;

  bool open = false;
};

}  // namespace kelvanor::ui_component::game
