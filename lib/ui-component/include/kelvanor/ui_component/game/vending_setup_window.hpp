// The vending setup window (id 2300) and, drawn by the same object, its side
// window of the cart items available for the shop (id 4900). This form
// holds its open flag, the starting values it lays out with, and the
// archive bitmaps it draws with; open, both windows take their places on
// the screen and draw nothing yet.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>
#include <kelvanor/ui_core/text_input.hpp>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

class VendingSetupWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 2300;
  static constexpr ui_core::WidgetId kAvailableId = 4900;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;
  [[nodiscard]] ui_core::Vec2 window_size() const override { return {440.0F, 215.0F}; }
  // Closed: nothing. Open: takes its place on the screen.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  // The side window of the cart items available for the shop (id 4900);
  // closed with the setup window.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build_available(
      ui_core::UiFrame& frame, const WindowData& data);
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override {
    (void)data;
    return {};
  }

  // Opens with that many empty slots (at least one) and an empty name.
  void open(std::uint16_t count) {
    slot_count = std::max<std::uint16_t>(count, 1);
    shop_name.text.clear();
    shop_name.cursor = 0;
    shop_name.selection_anchor.reset();
    open_ = true;
  }
  void close() { open_ = false; }

  bool open_ = false;
  std::uint16_t slot_count = 1;
  ui_core::TextInput shop_name = text_field(35);  // "Shop Name"
  ui_core::Vec2 button_size{42.0F, 20.0F};        // of "btn_ok.bmp"
  ui_core::Vec2 clear_button_size{42.0F, 20.0F};  // of "basic_interface/seekparty/btn_clear_a.bmp"
  bool has_textures = false;
};

}  // namespace kelvanor::ui_component::game
