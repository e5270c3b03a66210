// The inventory window (id 800). This form holds the open and collapsed
// flags that the saved layout restores and captures, the grid size and the
// tab bitmap size it lays out with; open, it takes its place on the screen.
// The item grid and its tabs join it with the window itself.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <cstddef>
#include <span>
#include <string_view>

namespace kelvanor::ui_component::game {

class InventoryWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 800;

  // Its own bitmaps, then the amount prompt's.
  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  // The tab size from "tab_itm_01.bmp" when found.
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;
  [[nodiscard]] ui_core::Vec2 window_size() const override;
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override {
    (void)data;
    return {};
  }

  bool open = false;
  bool collapsed = false;
  std::size_t columns = 7;  // cells per grid row
  std::size_t rows = 2;     // visible grid rows
  ui_core::Vec2 tab_size;   // of "tab_itm_01.bmp"; 0 until known
  bool has_textures = false;
};

}  // namespace kelvanor::ui_component::game
