// The login screen's window: the user-name and password fields, the
// remember switch, "Entrar" and "Sair"; and the account background, the
// picture stretched over the whole screen behind every account screen.
// The window only draws itself and returns the player's intents (log in,
// quit); the client core sets it up from the settings and reads its
// remember flag when a login goes out.
//
// Threads: main thread only, while the frame is built.
// Failure: nothing fails; an empty name or password makes "Entrar" and
// Enter do nothing, and characters past the byte limit are dropped.
#pragma once

#include <kelvanor/game/event.hpp>
#include <kelvanor/ui_core/frame.hpp>
#include <kelvanor/ui_core/text_input.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvanor::ui_component::account {

// Widget ids; a field's id is also its focus index.
namespace login_window_id {
inline constexpr ui_core::WidgetId kUsername = 0;
inline constexpr ui_core::WidgetId kPassword = 1;
inline constexpr ui_core::WidgetId kEnter = 2;
inline constexpr ui_core::WidgetId kExit = 3;
inline constexpr ui_core::WidgetId kRemember = 4;
inline constexpr ui_core::WidgetId kWindow = 10;
}  // namespace login_window_id

// The most bytes a field takes before a character is refused.
inline constexpr std::size_t kLoginFieldBytes = 23;

struct LoginWindow {
  LoginWindow();

  // Draws the window and returns its intents: at most one login
  // (`SubmitLogin`, the texts as typed) and then at most one
  // `Disconnected` "User exit".
  std::vector<::kelvanor::game::event::GameEvent> build(ui_core::UiFrame& frame);

  // The field that has the keyboard: `username` (0) or `password` (1).
  [[nodiscard]] ui_core::TextInput& focused_field();
  // Shows the kept settings: the remember switch and, with it on, the kept
  // user name; the keyboard then waits in the password field, but only when
  // there is a name to log in with.
  void show_kept_login(bool keep_login_id, const std::string& saved_username);

  ui_core::TextInput username;
  ui_core::TextInput password;  // masked; kept for the whole run, never logged
  // Whether the user name is remembered; mirrors `keep_login_id`.
  bool remember = false;
  // Whether a login decides the kept settings: the window showed them, or
  // the player set the switch. A window that never showed them (a start
  // without an archive) leaves `keep_login_id` and the kept name as they
  // were.
  bool remember_shown = false;
  // The widget id of the field with the keyboard: 0 or 1.
  std::uint8_t focus_index = 0;
  // The window uses no archive textures, so this stays as preloading an
  // empty list leaves it.
  bool has_grf_textures = false;
};

// The account background over the whole screen, pushed before the
// screen's window; nothing without a path.
void draw_background(ui_core::UiFrame& frame, const std::optional<std::string>& path);

}  // namespace kelvanor::ui_component::account
