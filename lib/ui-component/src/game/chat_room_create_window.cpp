#include <kelvanor/formats/text.hpp>
#include <kelvanor/game/events/chat.hpp>
#include <kelvanor/ui_component/game/chat_room_create_window.hpp>
#include <kelvanor/ui_component/helper/radio_mark.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>

#include "game/dialog_buttons.hpp"
#include "game/window_place.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;
namespace chrome = helper::window_chrome;
namespace room_id = chat_room_create_id;
using events::GameEvent;

#define KELVANOR_ROOM_BASIC "data/texture/유저인터페이스/basic_interface/"
constexpr std::string_view kRoomFormCloseOff = KELVANOR_ROOM_BASIC "sys_close_off.bmp";
constexpr std::string_view kRoomFormCloseOn = KELVANOR_ROOM_BASIC "sys_close_on.bmp";
constexpr std::string_view kRadioOn = helper::radio_mark::kOnPath;
constexpr std::string_view kRadioOff = helper::radio_mark::kOffPath;
constexpr std::array<std::string_view, 16> kChatRoomCreateWindowPaths = {
    KELVANOR_ROOM_BASIC "titlebar_mid.bmp",
    KELVANOR_ROOM_BASIC "sys_base_off.bmp",
    KELVANOR_ROOM_BASIC "sys_base_on.bmp",
    kRoomFormCloseOff,
    kRoomFormCloseOn,
    kRadioOn,
    kRadioOff,
    dialog_buttons::kOk[0],
    dialog_buttons::kOk[1],
    dialog_buttons::kOk[2],
    dialog_buttons::kCancel[0],
    dialog_buttons::kCancel[1],
    dialog_buttons::kCancel[2],
    KELVANOR_ROOM_BASIC "txtbox_btn_a.bmp",
    KELVANOR_ROOM_BASIC "txtbox_btn_b.bmp",
    KELVANOR_ROOM_BASIC "txtbox_btn_c.bmp",
};
#undef KELVANOR_ROOM_BASIC

constexpr ui_core::Color kRoomFormLabel = {0.0F, 0.0F, 0.0F, 1.0F};
constexpr float kRoomFormWidth = 330.0F;
constexpr float kRoomFormFooter = 30.0F;

}  // namespace

std::span<const std::string_view> ChatRoomCreateWindow::grf_texture_paths() {
  return kChatRoomCreateWindowPaths;
}

std::vector<std::string> ChatRoomCreateWindow::limit_option_labels() {
  std::vector<std::string> labels;
  labels.reserve(kLimitOptions.size());
  for (const std::int16_t option : kLimitOptions) {
    labels.push_back(std::to_string(option) + " People");
  }
  return labels;
}

void ChatRoomCreateWindow::draw_radio(ui_core::UiFrame& frame, float x, float y, bool selected,
                                      bool textured) {
  helper::radio_mark::draw(frame, x, y, selected, textured);
}

void ChatRoomCreateWindow::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  read_size(lookup, dialog_buttons::kOk[0], button_size);
}

void ChatRoomCreateWindow::reset(std::string_view room_title, std::int16_t room_limit,
                                 bool room_public) {
  title.text = std::string(room_title);
  title.selection_anchor.reset();
  title.move_cursor_to_end();
  const bool offered =
      std::find(kLimitOptions.begin(), kLimitOptions.end(), room_limit) != kLimitOptions.end();
  limit = offered ? room_limit : std::int16_t{20};
  public_ = room_public;
  password.text.clear();
  password.cursor = 0;
  password.selection_anchor.reset();
}

std::vector<GameEvent> ChatRoomCreateWindow::build(ui_core::UiFrame& frame,
                                                   const WindowData& /*data*/) {
  std::vector<GameEvent> out;
  if (!open) return out;
  // 1. The toolkit's widgets take the window's look; a list ignores clicks
  // only in the frame it opened.
  const chrome::TexturesFlagScope look(frame, has_textures);
  limit_dropdown.just_opened = false;
  type_dropdown.just_opened = false;

  // 2. to 5. The window, its title bar, the close box, body and footer.
  const auto [w, h] = window_size();
  const ui_core::Rect rect = frame.window_at(kId, w, h, kTitleBarHeight, 220, 120);
  frame.interact(kId, rect);
  const float x = rect.x;
  const float y = rect.y;
  chrome::draw_titlebar(frame, x, y, kRoomFormWidth, kTitleBarHeight, has_textures);
  frame.text(x + 16, y + 14, change_room ? "Chat Room Settings" : "Make a Room", kRoomFormLabel);
  if (chrome::title_box(frame, room_id::kClose, {x + 316, y + 3, 11, 11}, has_textures,
                        kRoomFormCloseOn, kRoomFormCloseOff, U'x')) {
    open = false;
    return out;
  }
  chrome::draw_container(frame, x, y + kTitleBarHeight, kRoomFormWidth, 82, has_textures);
  const float footer_y = y + 99;
  chrome::draw_footer(frame, x, footer_y, kRoomFormWidth, kRoomFormFooter, has_textures);

  const ui_core::TextFieldStyle style =
      has_textures ? ui_core::TextFieldStyle{ui_core::text_field_style::Shaded{}}
                   : ui_core::TextFieldStyle{ui_core::text_field_style::Themed{}};

  // 6. Title.
  frame.text(x + 8, y + 37, "Title :", kRoomFormLabel);
  frame.text_input(room_id::kTitle, {x + 74, y + 25, 248, 16}, title, style);

  // 7. Limit and type boxes.
  const auto labels = limit_option_labels();
  frame.text(x + 8, y + 59, "Limit :", kRoomFormLabel);
  const auto limit_box =
      limit_dropdown.show(frame, room_id::kLimit, {x + 74, y + 47, 84, 16},
                          std::to_string(limit) + " People", labels.size(), rect, false);
  frame.text(x + 184, y + 59, "Type :", kRoomFormLabel);
  const auto type_box = type_dropdown.show(frame, room_id::kType, {x + 226, y + 47, 96, 16},
                                           "Chat Room", 1, rect, false);

  // 8. Clicks over an open list belong to the list, not to what lies under it.
  const auto over_list = [&frame](const helper::DropdownResponse& box) {
    return box.list && box.list->contains(frame.ctx.pointer);
  };
  const bool guarded = over_list(limit_box) || over_list(type_box);

  // 9. Public or private, and the password.
  frame.text(x + 8, y + 81, "Public :", kRoomFormLabel);
  draw_radio(frame, x + 74, y + 71, public_, has_textures);
  frame.text(x + 90, y + 81, "Public", kRoomFormLabel);
  if (frame.interact(room_id::kPublic, {x + 74, y + 69, 48, 22}).clicked && !guarded) {
    public_ = true;
  }
  draw_radio(frame, x + 124, y + 71, !public_, has_textures);
  frame.text(x + 140, y + 81, "Private", kRoomFormLabel);
  if (frame.interact(room_id::kPrivate, {x + 124, y + 69, 60, 22}).clicked && !guarded) {
    public_ = false;
  }
  frame.text(x + 184, y + 81, "Sign :", kRoomFormLabel);
  frame.text_input(room_id::kPassword, {x + 226, y + 69, 96, 16}, password, style);

  // 10. Footer buttons, cancel on the right.
  const float bw = button_size.x;
  const float bh = button_size.y;
  const float button_y = footer_y + (kRoomFormFooter - bh) / 2;
  const float cancel_x = x + 322 - bw;
  const bool cancel =
      frame
          .button(room_id::kCancel, {cancel_x, button_y, bw, bh}, dialog_buttons::kCancel[0],
                  dialog_buttons::kCancel[1], dialog_buttons::kCancel[2], "cancel")
          .clicked &&
      !guarded;
  const bool ok =
      dialog_buttons::ok_button(frame, room_id::kOk, {cancel_x - 4 - bw, button_y, bw, bh})
          .clicked &&
      !guarded;

  // 11. The open lists over everything.
  if (limit_dropdown.open && limit_box.list) {
    if (const auto chosen =
            limit_dropdown.show_overlay(frame, *limit_box.list, room_id::kLimitRow0, labels)) {
      limit = kLimitOptions.at(*chosen);
    }
  }
  if (type_dropdown.open && type_box.list) {
    const std::array<std::string, 1> types = {"Chat Room"};
    (void)type_dropdown.show_overlay(frame, *type_box.list, room_id::kTypeRow, types);
  }

  // 12. Cancel closes; OK sends a room with a title.
  if (cancel) {
    open = false;
    return out;
  }
  if (ok) {
    const std::string trimmed(formats::trim_unicode_white_space(title.text));
    if (trimmed.empty()) return out;
    std::string sent_password = public_ ? std::string() : password.text;
    if (change_room) {
      out.push_back(GameEvent::make(
          events::ChangeChatRoom{trimmed, std::move(sent_password), limit, public_}));
    } else {
      out.push_back(GameEvent::make(
          events::CreateChatRoom{trimmed, std::move(sent_password), limit, public_}));
    }
    open = false;
  }
  return out;
}

}  // namespace kelvanor::ui_component::game
