// The storage password window. This form holds the open flag, the three
// fields and the status message that closing clears; the look and the
// submission join it with the window itself.
// It lists the archive bitmaps it draws with, keeps the sizes it lays out
// with, and, open, takes its place on the screen.
//
// Threads: main thread only. Failure: nothing fails.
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

class StoragePasswordWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 5000;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;
  [[nodiscard]] ui_core::Vec2 window_size() const override { return {240.0F, 103.0F}; }
  // Closed: nothing. Open: takes its place on the screen.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override {
    (void)data;
    return {};
  }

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
    for (auto* field : {&password, &new_password, &confirm}) *field = text_field(kFieldBytes, true);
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
  std::string message;
};

}  // namespace kelvanor::ui_component::game
