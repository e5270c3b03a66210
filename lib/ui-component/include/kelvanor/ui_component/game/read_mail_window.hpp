// The window of one opened mail (id 3950): sender, subject, body, the
// attached item and zeny, with taking the attachment, returning the mail,
// replying and deleting. Everything it shows lives in the character's
// mail state; its own state is only its look flag.
//
// Threads: main thread only. Failure: nothing fails; without the item
// tables the attachment is "Item nº {id}" with no icon.
#pragma once

#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/draw.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

namespace read_mail_window {
// The body as lines at most `max_width` wide: broken at every line feed,
// then at the last single space that fits; a word wider than the limit
// stays whole on its own line.
[[nodiscard]] std::vector<std::string> layout_body(std::string_view body, float max_width,
                                                   const ui_core::draw::MeasureFn& measure);
}  // namespace read_mail_window

class ReadMailWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 3950;
  static constexpr ui_core::WidgetId kClose = 3951;
  static constexpr ui_core::WidgetId kSlot = 3952;
  static constexpr ui_core::WidgetId kReturn = 3953;
  static constexpr ui_core::WidgetId kReply = 3954;
  static constexpr ui_core::WidgetId kDelete = 3955;
  static constexpr float kBodyWidth = 264.0F;
  static constexpr std::size_t kBodyLines = 14;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = false;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  [[nodiscard]] ui_core::Vec2 window_size() const override { return {300.0F, 400.0F}; }
  // Shown while the mail state holds an opened mail and its window flag;
  // intents in the order 188, 192, 187, 225.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] bool wants_escape(const WindowData& data) const override;
  // Closes the window and forgets the opened mail.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override;

  bool has_textures = false;
};

}  // namespace kelvanor::ui_component::game
