// The guild window. This form holds the open flag and the page and scroll
// position that opening it resets; the tabs join it with the window itself.
// It lists the archive bitmaps it draws with, keeps the sizes it lays out
// with, and, open, takes its place on the screen.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>
#include <kelvanor/ui_core/text_input.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvanor::ui_component::game {

class GuildWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 3400;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = false;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  [[nodiscard]] ui_core::Vec2 window_size() const override { return {500.0F, 311.0F}; }
  // Closed: nothing. Open: takes its place on the screen.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override {
    (void)data;
    return {};
  }

  ui_core::TextInput notice_title = text_field(60);  // "Título" (3410)
  ui_core::TextInput notice_body = text_field(120);  // "Conteúdo"
  bool has_textures = false;

  // Back to the first page, scrolled to the top.
  void reset_view() {
    page = 0;
    scroll = 0.0F;
  }

  bool open = false;
  std::uint8_t page = 0;
  float scroll = 0.0F;
  // The member heads the client core draws among the window's calls: per
  // member id the screen point of its head, inserted where the frame's
  // window calls numbered `preview_index` when the window drew.
  bool member_heads = false;
  std::vector<std::pair<std::uint32_t, std::array<float, 2>>> heads;
  std::optional<std::size_t> preview_index;
};

}  // namespace kelvanor::ui_component::game
