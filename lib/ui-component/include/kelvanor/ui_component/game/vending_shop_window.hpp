// The window of another player's vending shop (id 2400). This form holds its open flag and the
// starting values it lays out with, and the archive bitmaps it draws with; open, it takes its place
// on the screen and draws nothing yet.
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

class VendingShopWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 2400;

  // Its own bitmaps, then the amount prompt's.
  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  [[nodiscard]] ui_core::Vec2 window_size() const override {
    return {280.0F, 30.0F * static_cast<float>(shop_rows) + 57.0F};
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
  std::size_t shop_rows = 0;  // the rows the shop offers
  bool has_textures = false;
};

}  // namespace kelvanor::ui_component::game
