// The companion AI settings window (id 3200). This form holds its open flag, and the
// archive bitmaps it draws with; open, it takes its place on the screen and draws nothing yet.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

class CompanionAiConfigWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 3200;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = false;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  [[nodiscard]] ui_core::Vec2 window_size() const override { return {384.0F, 340.0F}; }
  // Closed: nothing. Open: takes its place on the screen.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override {
    (void)data;
    return {};
  }

  // Opens the window on tab `index` (0 the homunculus, 1 the mercenary).
  void open_at_tab(std::uint8_t index) {
    open = true;
    tab = index;
  }

  bool open = false;
  std::uint8_t tab = 0;
  bool has_textures = false;
};

}  // namespace kelvanor::ui_component::game
