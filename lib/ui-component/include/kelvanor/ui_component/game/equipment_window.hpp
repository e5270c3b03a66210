// The equipment window (id 900). This form holds the open and collapsed
// flags that the saved layout restores and captures, the preview places the
// client core draws at, and the background size it lays out with; open, it
// takes its place on the screen. The slots join it with the window itself.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace kelvanor::ui_component::game {

class EquipmentWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 900;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  // The background size from "equipwin_bg.bmp" when found.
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
  // Sprite previews the client core draws among the window's calls: the
  // player and its cart, at these screen points, inserted where the frame's
  // window calls numbered `preview_index` when the window drew.
  std::optional<std::array<float, 2>> player_preview;
  std::optional<std::array<float, 2>> cart_preview;
  std::optional<std::size_t> preview_index;
  ui_core::Vec2 bg_size;  // of "equipwin_bg.bmp"; 0 until known
  bool has_textures = false;
};

}  // namespace kelvanor::ui_component::game
