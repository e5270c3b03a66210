#include <kelvanor/common/text.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/ui_component/game/storage_password_window.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>
#include <kelvanor/ui_core/frame.hpp>
#include <kelvanor/ui_core/utf8.hpp>

#include "game/dialog_buttons.hpp"
#include "game/window_place.hpp"

#include <array>
#include <string>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;
namespace chrome = helper::window_chrome;
namespace pw_id = storage_password_id;
using events::GameEvent;
constexpr ui_core::Color kPasswordText = {0.0F, 0.0F, 0.0F, 1.0F};

#define KELVANOR_BASIC "data/texture/유저인터페이스/basic_interface/"
constexpr std::string_view kPasswordCloseOff = KELVANOR_BASIC "sys_close_off.bmp";
constexpr std::string_view kPasswordCloseOn = KELVANOR_BASIC "sys_close_on.bmp";
constexpr std::array<std::string_view, 11> kStoragePasswordWindowPaths = {
    KELVANOR_BASIC "titlebar_mid.bmp",
    KELVANOR_BASIC "sys_base_off.bmp",
    KELVANOR_BASIC "sys_base_on.bmp",
    kPasswordCloseOff,
    kPasswordCloseOn,
    dialog_buttons::kOk[0],
    dialog_buttons::kOk[1],
    dialog_buttons::kOk[2],
    dialog_buttons::kCancel[0],
    dialog_buttons::kCancel[1],
    dialog_buttons::kCancel[2],
};
#undef KELVANOR_BASIC

constexpr float kPasswordWidth = 240.0F;
constexpr float kPasswordFooter = 30.0F;
constexpr std::size_t kPasswordMinChars = 4;
constexpr ui_core::Color kPasswordMessage = {1.0F, 0.45F, 0.45F, 1.0F};

// What the local checks say of a typed password, or nothing when it may be
// sent.
const char* password_check(const std::string& text) {
  if (text.empty()) return "Enter your password.";
  if (ui_core::utf8::char_count(text) < kPasswordMinChars) return "Use 4 to 8 characters.";
  return nullptr;
}

}  // namespace

std::span<const std::string_view> StoragePasswordWindow::grf_texture_paths() {
  return kStoragePasswordWindowPaths;
}

void StoragePasswordWindow::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  read_size(lookup, dialog_buttons::kOk[0], button_size);
}

void StoragePasswordWindow::clear_fields() {
  for (auto* field : {&password, &new_password, &confirm}) {
    common::text::wipe_secret(field->text);
    *field = text_field(kFieldBytes, true);
  }
}

std::vector<GameEvent> StoragePasswordWindow::submit() {
  std::vector<GameEvent> out;
  const std::string& typed = new_mode ? new_password.text : password.text;
  if (const char* problem = password_check(typed)) {
    message = problem;
    return out;
  }
  if (new_mode && confirm.text != new_password.text) {
    message = "The passwords do not match.";
    return out;
  }
  // The mode goes out as the payload's kind: 0 enter, 1 new.
  if (new_mode) {
    out.push_back(GameEvent::make(events::SubmitStoragePassword{"", new_password.text, 1}));
  } else {
    out.push_back(GameEvent::make(events::SubmitStoragePassword{password.text, "", 0}));
  }
  clear_fields();
  message.clear();
  return out;
}

std::vector<GameEvent> StoragePasswordWindow::build(ui_core::UiFrame& frame,
                                                    const WindowData& /*data*/) {
  std::vector<GameEvent> out;
  if (!open) return out;
  const chrome::TexturesFlagScope look(frame, has_textures);
  const float body = new_mode ? 78.0F : 56.0F;
  const float height = kTitleBarHeight + body + kPasswordFooter;
  const ui_core::Rect rect =
      frame.window_at(pw_id::kWindow, kPasswordWidth, height, kTitleBarHeight, 260, 180);
  frame.interact(pw_id::kWindow, rect);
  const float x = rect.x;
  const float y = rect.y;

  // 1. Title bar; the close box closes at once.
  chrome::draw_titlebar(frame, x, y, kPasswordWidth, kTitleBarHeight, has_textures);
  frame.text(x + 16, y + 14, "Storage Password", kPasswordText);
  if (chrome::title_box(frame, pw_id::kClose, {x + 226, y + 3, 11, 11}, has_textures,
                        kPasswordCloseOn, kPasswordCloseOff, U'x')) {
    close();
    return out;
  }

  // 2. Body and footer.
  const float footer_y = y + kTitleBarHeight + body;
  chrome::draw_container(frame, x, y + kTitleBarHeight, kPasswordWidth, body, has_textures);
  chrome::draw_footer(frame, x, footer_y, kPasswordWidth, kPasswordFooter, has_textures);

  // 3. The keyboard: the first field after opening; Tab moves it.
  const ui_core::WidgetId first = new_mode ? pw_id::kNewPassword : pw_id::kPassword;
  if (focus_pending) {
    focus_pending = false;
    frame.set_focus(first);
  } else if (frame.ctx.tab_pressed) {
    if (new_mode && frame.focus == pw_id::kNewPassword) {
      frame.set_focus(pw_id::kConfirm);
    } else {
      frame.set_focus(first);
    }
  }

  // 4. Labels, fields and the message line.
  const ui_core::TextFieldStyle style =
      has_textures ? ui_core::TextFieldStyle{ui_core::text_field_style::Shaded{}}
                   : ui_core::TextFieldStyle{ui_core::text_field_style::Themed{}};
  if (new_mode) {
    frame.text(x + 8, y + 37, "New Password :", kPasswordText);
    frame.text_input(pw_id::kNewPassword, {x + 104, y + 25, 128, 16}, new_password, style);
    frame.text(x + 8, y + 59, "Confirm :", kPasswordText);
    frame.text_input(pw_id::kConfirm, {x + 104, y + 47, 128, 16}, confirm, style);
  } else {
    frame.text(x + 8, y + 37, "Password :", kPasswordText);
    frame.text_input(pw_id::kPassword, {x + 104, y + 25, 128, 16}, password, style);
  }
  if (!message.empty()) frame.text(x + 8, y + (new_mode ? 81 : 59), message, kPasswordMessage);

  // 5. Cancel closes without a word to the server.
  const float bw = button_size.x;
  const float bh = button_size.y;
  const float button_y = footer_y + (kPasswordFooter - bh) / 2;
  if (frame
          .button(pw_id::kCancel, {x + 232 - bw, button_y, bw, bh}, dialog_buttons::kCancel[0],
                  dialog_buttons::kCancel[1], dialog_buttons::kCancel[2], "cancel")
          .clicked) {
    close();
    return out;
  }
  // 6. OK or Enter submits.
  const bool ok =
      frame
          .button(pw_id::kOk, {x + 228 - 2 * bw, button_y, bw, bh}, dialog_buttons::kOk[0],
                  dialog_buttons::kOk[1], dialog_buttons::kOk[2], "OK")
          .clicked;
  if (ok || frame.ctx.enter_pressed) out = submit();
  return out;
}

}  // namespace kelvanor::ui_component::game
