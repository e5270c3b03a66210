// The storage password window (id 5000): asked for by the server before
// storage opens. In the enter mode it has one field for the password, in
// the new mode a new password and its confirmation. It checks the length
// (4 characters at least; a field takes at most 8 bytes) and the match,
// hands the text to the client core as the submit intent, and shows the
// message line the client core sets after the server's answer. The fields
// are secrets: shown masked, never logged, and emptied by every submit.
//
// Threads: main thread only. Failure: nothing fails; a text that fails the
// local checks sets the message line and sends nothing.
#pragma once

#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>
#include <kelvanor/ui_core/text_input.hpp>

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvanor::ui_component::game {

namespace storage_password_id {
inline constexpr ui_core::WidgetId kWindow = 5000;
inline constexpr ui_core::WidgetId kClose = 5001;
inline constexpr ui_core::WidgetId kPassword = 5002;
inline constexpr ui_core::WidgetId kNewPassword = 5003;
inline constexpr ui_core::WidgetId kConfirm = 5004;
inline constexpr ui_core::WidgetId kOk = 5005;
inline constexpr ui_core::WidgetId kCancel = 5006;
}  // namespace storage_password_id

class StoragePasswordWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 5000;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;
  [[nodiscard]] ui_core::Vec2 window_size() const override {
    return {240.0F, new_mode ? 125.0F : 103.0F};
  }
  // Nothing while closed; otherwise the submit intent when the typed text
  // passes the local checks.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] bool wants_escape(const WindowData& /*data*/) const override { return open; }
  // Closes as `close` does.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override {
    (void)data;
    close();
    return {};
  }
  [[nodiscard]] bool owns_keyboard(const WindowData& /*data*/) const override { return open; }

  ui_core::Vec2 button_size{42.0F, 20.0F};  // of "btn_ok.bmp"
  bool has_textures = false;

  // Opens the window in the enter mode (false) or the new-password mode
  // (true) with empty fields and no message; the first field takes the
  // keyboard on the next frame.
  void open_with(bool new_mode_) {
    close();
    new_mode = new_mode_;
    focus_pending = true;
    open = true;
  }
  void set_message(std::string text) { message = std::move(text); }
  // Closes the window and clears its fields and message.
  void close() {
    open = false;
    clear_fields();
    message.clear();
  }

  bool open = false;
  // False: enter the password; true: a new password and its confirmation.
  bool new_mode = false;
  bool focus_pending = false;
  // Secrets: never logged, shown masked.
  static constexpr std::size_t kFieldBytes = 8;
  ui_core::TextInput password = text_field(kFieldBytes, true);      // "Password :" (5002)
  ui_core::TextInput new_password = text_field(kFieldBytes, true);  // "New Password :" (5003)
  ui_core::TextInput confirm = text_field(kFieldBytes, true);       // "Confirm :" (5004)
  std::string message;                                              // empty: no message line

 private:
  // Empties the three fields, overwriting what was typed.
  void clear_fields();
  // The submit intent, or the message of the failed check.
  std::vector<::kelvanor::game::event::GameEvent> submit();
};

}  // namespace kelvanor::ui_component::game
