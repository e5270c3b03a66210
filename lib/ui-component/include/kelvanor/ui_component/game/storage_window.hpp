// The storage window (id 3800). This form holds its open flag and the starting values it lays out
// with, and the archive bitmaps it draws with; open, it takes its place on the screen and draws
// nothing yet.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

class StorageWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 3800;

  // Its own bitmaps, then the amount prompt's.
  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;
  [[nodiscard]] ui_core::Vec2 window_size() const override {
    return {280.0F, static_cast<float>(rows) * 32.0F + 44.0F};
  }
  // Closed: nothing. Open: takes its place on the screen.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override {
    (void)data;
    return {};
  }

  bool open = false;
  std::size_t rows = 8;                    // visible grid rows
  ui_core::Vec2 tab_size{20.0F, 96.0F};    // of "basic_interface/tab_itm_01.bmp"
  ui_core::Vec2 close_size{42.0F, 20.0F};  // of "basic_interface/btn_close.bmp"
  bool has_textures = false;
};

}  // namespace kelvanor::ui_component::game
