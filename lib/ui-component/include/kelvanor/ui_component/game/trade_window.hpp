// The trade window. This form holds the amount prompt and the staged item
// that a map change clears; the two offers and the buttons join it with the
// window itself.
// It lists the archive bitmaps it draws with, keeps the sizes it lays out
// with, and, open, takes its place on the screen.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>
#include <kelvanor/ui_core/text_input.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

class TradeWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 4100;

  // Its own bitmaps, then the amount prompt's.
  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  [[nodiscard]] ui_core::Vec2 window_size() const override { return {500.0F, 355.0F}; }
  // Closed: nothing. Open: takes its place on the screen.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override {
    (void)data;
    return {};
  }

  ui_core::TextInput zeny_input = text_field(10, false, true);  // the number field (4105)
  bool has_textures = false;

  // Clears the amount prompt and the staged input.
  void reset_input() {
    amount_prompt_open = false;
    amount_text.clear();
    staged_index.reset();
  }

  bool amount_prompt_open = false;
  std::string amount_text;
  // The inventory index of the item waiting for its amount.
  std::optional<std::int16_t> staged_index;
};

}  // namespace kelvanor::ui_component::game
