// The cart-select window (id 1850): the five carts in a column, each
// available from a base level on (0, 40, 65, 80, 90). A click on an
// available cart returns the cart change and closes the window; locked
// carts are greyed with the level they need. For each available cart it
// publishes, for the frame just built, where the client core draws the
// cart's picture, and after which of the frame's draw calls.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvanor::ui_component::game {

class CartSelectWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 1850;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = false;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  [[nodiscard]] ui_core::Vec2 window_size() const override { return {170.0F, 249.0F}; }
  // Empties `previews` and `preview_index`; closed, nothing more. Open:
  // the cart change when an available cart is clicked.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] bool wants_escape(const WindowData& /*data*/) const override { return open; }
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override {
    (void)data;
    open = false;
    return {};
  }

  // The base level each cart needs, cart 1 first.
  static constexpr std::array<std::uint16_t, 5> kCartLevels = {0, 40, 65, 80, 90};

  bool has_textures = false;

  bool open = false;
  // Per available cart its number and the screen point of its preview.
  std::vector<std::pair<std::uint8_t, std::array<float, 2>>> previews;
  // The number of the frame's draw calls when the window finished drawing:
  // the previews go after them, on top of the window.
  std::optional<std::size_t> preview_index;
};

}  // namespace kelvanor::ui_component::game
