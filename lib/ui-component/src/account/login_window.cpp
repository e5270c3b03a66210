#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/session.hpp>
#include <kelvanor/ui_component/account/login_window.hpp>
#include <kelvanor/ui_core/draw.hpp>

namespace kelvanor::ui_component::account {

namespace {

namespace events = ::kelvanor::game::event;
using events::GameEvent;
using ui_core::Color;
using ui_core::Rect;

constexpr float kLoginWidth = 360.0F;
constexpr float kLoginHeight = 190.0F;
constexpr float kDragBand = 25.0F;
constexpr float kBorder = 2.0F;
constexpr Color kBody = {0.055F, 0.075F, 0.12F, 0.96F};
constexpr Color kBorderColor = {0.78F, 0.58F, 0.22F, 1.0F};
constexpr Color kText = {0.96F, 0.91F, 0.78F, 1.0F};

ui_core::TextInput login_field(bool masked) {
  ui_core::TextInput field;
  field.max_len = kLoginFieldBytes;
  field.masked = masked;
  return field;
}

}  // namespace

LoginWindow::LoginWindow() : username(login_field(false)), password(login_field(true)) {}

ui_core::TextInput& LoginWindow::focused_field() {
  return focus_index == login_window_id::kPassword ? password : username;
}

void LoginWindow::show_kept_login(bool keep_login_id, const std::string& saved_username) {
  remember = keep_login_id;
  remember_shown = true;
  if (!keep_login_id) return;
  username.text = saved_username;
  // An empty kept name would send the name typed next as the password.
  if (!saved_username.empty()) focus_index = login_window_id::kPassword;
}

std::vector<GameEvent> LoginWindow::build(ui_core::UiFrame& frame) {
  std::vector<GameEvent> out;
  const Rect r =
      frame.window_account(login_window_id::kWindow, kLoginWidth, kLoginHeight, kDragBand);
  const float x = r.x;
  const float y = r.y;

  if (frame.ctx.tab_pressed) {
    focus_index = focus_index == login_window_id::kUsername ? login_window_id::kPassword
                                                            : login_window_id::kUsername;
    frame.set_focus(focus_index);
    focused_field().move_cursor_to_end();
  }

  auto& calls = frame.draw_calls;
  ui_core::draw::push_flat_quad(calls, x, y, kLoginWidth, kLoginHeight, kBody);
  ui_core::draw::push_flat_quad(calls, x, y, kLoginWidth, kBorder, kBorderColor);
  ui_core::draw::push_flat_quad(calls, x, y + kLoginHeight - kBorder, kLoginWidth, kBorder,
                                kBorderColor);
  ui_core::draw::push_flat_quad(calls, x, y, kBorder, kLoginHeight, kBorderColor);
  ui_core::draw::push_flat_quad(calls, x + kLoginWidth - kBorder, y, kBorder, kLoginHeight,
                                kBorderColor);
  frame.text(x + 18, y + 27, "Merovance \u2014 Entrar", kText);
  frame.text(x + 22, y + 69, "Usu\u00e1rio", kText);
  frame.text(x + 22, y + 105, "Senha", kText);
  frame.text_input(login_window_id::kUsername, {x + 112, y + 53, 224, 22}, username,
                   ui_core::text_field_style::Themed{});
  frame.text_input(login_window_id::kPassword, {x + 112, y + 89, 224, 22}, password,
                   ui_core::text_field_style::Themed{});

  // A click into a field moves the keyboard there for the frames to come.
  if (frame.focus &&
      (*frame.focus == login_window_id::kUsername || *frame.focus == login_window_id::kPassword)) {
    focus_index = static_cast<std::uint8_t>(*frame.focus);
  }

  const bool enter_clicked =
      frame.text_button(login_window_id::kEnter, {x + 244, y + 147, 92, 25}, "Entrar").clicked;
  const bool exit_clicked =
      frame.text_button(login_window_id::kExit, {x + 144, y + 147, 92, 25}, "Sair").clicked;
  const auto remember_caption = remember ? "Lembrar: sim" : "Lembrar: n\u00e3o";
  if (frame.text_button(login_window_id::kRemember, {x + 22, y + 123, 116, 22}, remember_caption)
          .clicked) {
    remember = !remember;
    remember_shown = true;
  }

  // Enter belongs to the message dialog while it owns the keyboard.
  const bool enter = frame.ctx.enter_pressed && !frame.keyboard_claimed;
  if ((enter || enter_clicked) && !username.text.empty() && !password.text.empty()) {
    out.push_back(GameEvent::make(events::SubmitLogin{username.text, password.text}));
  }
  if (exit_clicked) out.push_back(GameEvent::make(events::Disconnected{"User exit"}));
  return out;
}

void draw_background(ui_core::UiFrame& frame, const std::optional<std::string>& path) {
  if (!path) return;
  const ui_core::Vec2 size = frame.ctx.screen_size;
  ui_core::draw::push_image_quad(frame.draw_calls, 0, 0, size.x, size.y, *path);
}

}  // namespace kelvanor::ui_component::account
