// The mailbox window (id 3900). This form holds its open flag and the starting values it lays out
// with, and the archive bitmaps it draws with; open, it takes its place on the screen and draws
// nothing yet.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>
#include <kelvanor/ui_core/text_input.hpp>

#include <span>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

class MailboxWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 3900;

  // Its own bitmaps, then the amount prompt's.
  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  [[nodiscard]] ui_core::Vec2 window_size() const override { return {300.0F, 400.0F}; }
  // Closed: nothing. Open: takes its place on the screen.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override {
    (void)data;
    return {};
  }

  bool open = false;
  ui_core::TextInput recipient = text_field(23);         // "Para:" (3930)
  ui_core::TextInput subject = text_field(39);           // "Assunto:" (3931)
  ui_core::TextInput body = text_field(199);             // the message text (3932)
  ui_core::TextInput zeny = text_field(9, false, true);  // the number field (3934)
  bool has_textures = false;
};

}  // namespace kelvanor::ui_component::game
