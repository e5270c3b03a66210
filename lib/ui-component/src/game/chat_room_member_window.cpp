#include <kelvanor/formats/text.hpp>
#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/chat.hpp>
#include <kelvanor/ui_component/game/chat_room_member_window.hpp>
#include <kelvanor/ui_component/helper/scrollbar.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>
#include <kelvanor/ui_core/draw.hpp>

#include "game/dialog_buttons.hpp"
#include "game/window_place.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;
namespace chrome = helper::window_chrome;
namespace member_id = chat_room_member_id;
using events::GameEvent;

#define KELVANOR_ROOM_WINDOW_BASIC "data/texture/유저인터페이스/basic_interface/"
#define KELVANOR_ROOM_WINDOW_UI "data/texture/유저인터페이스/"
constexpr std::string_view kRoomCloseOff = KELVANOR_ROOM_WINDOW_BASIC "sys_close_off.bmp";
constexpr std::string_view kRoomCloseOn = KELVANOR_ROOM_WINDOW_BASIC "sys_close_on.bmp";
constexpr std::array<std::string_view, 18> kChatRoomMemberWindowPaths = {
    KELVANOR_ROOM_WINDOW_BASIC "titlebar_mid.bmp",
    KELVANOR_ROOM_WINDOW_BASIC "sys_base_off.bmp",
    KELVANOR_ROOM_WINDOW_BASIC "sys_base_on.bmp",
    kRoomCloseOff,
    kRoomCloseOn,
    dialog_buttons::kOk[0],
    dialog_buttons::kOk[1],
    dialog_buttons::kOk[2],
    dialog_buttons::kCancel[0],
    dialog_buttons::kCancel[1],
    dialog_buttons::kCancel[2],
    KELVANOR_ROOM_WINDOW_UI "btn_resize.bmp",
    KELVANOR_ROOM_WINDOW_UI "scroll0up.bmp",
    KELVANOR_ROOM_WINDOW_UI "scroll0down.bmp",
    KELVANOR_ROOM_WINDOW_UI "scroll0mid.bmp",
    KELVANOR_ROOM_WINDOW_UI "scroll0bar_up.bmp",
    KELVANOR_ROOM_WINDOW_UI "scroll0bar_mid.bmp",
    KELVANOR_ROOM_WINDOW_UI "scroll0bar_down.bmp",
};
#undef KELVANOR_ROOM_WINDOW_UI
#undef KELVANOR_ROOM_WINDOW_BASIC

constexpr ui_core::Color kRoomLabel = {0.0F, 0.0F, 0.0F, 1.0F};
constexpr ui_core::Color kRoomOwnerLine = {0.212F, 0.443F, 0.427F, 1.0F};
constexpr ui_core::Color kRoomSeparator = {0.8F, 0.8F, 0.8F, 1.0F};
constexpr float kRoomRow = 14.0F;
constexpr float kRoomFooter = 30.0F;
constexpr float kRoomGrip = 13.0F;
constexpr float kRoomMinWidth = 260.0F;
constexpr float kRoomMinLog = 56.0F;

}  // namespace

std::span<const std::string_view> ChatRoomMemberWindow::grf_texture_paths() {
  return kChatRoomMemberWindowPaths;
}

void ChatRoomMemberWindow::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  read_size(lookup, dialog_buttons::kCancel[0], button_size);
}

std::vector<GameEvent> ChatRoomMemberWindow::on_escape(const WindowData& /*data*/) {
  close();
  std::vector<GameEvent> out;
  out.push_back(GameEvent::from_kind(events::GameEventKind::LeaveChatRoom));
  return out;
}

std::vector<GameEvent> ChatRoomMemberWindow::build(ui_core::UiFrame& frame,
                                                   const WindowData& /*data*/) {
  std::vector<GameEvent> out;
  if (!open) return out;
  // 1. and 2. The window in its own look, and its title bar.
  const chrome::TexturesFlagScope look(frame, has_textures);
  const float height = log_height + 59.0F;
  const ui_core::Rect rect = frame.window_at(kId, width, height, kTitleBarHeight, 260, 120);
  frame.interact(kId, rect);
  const float x = rect.x;
  const float y = rect.y;
  chrome::draw_titlebar(frame, x, y, width, kTitleBarHeight, has_textures);

  // 3. and 4. Caption "Title (count/limit)" and the close box.
  frame.text(x + 16, y + 14,
             title + " (" + std::to_string(members.size()) + "/" + std::to_string(limit) + ")",
             kRoomLabel);
  const bool close_clicked =
      chrome::title_box(frame, member_id::kClose, {x + width - 14, y + 3, 11, 11}, has_textures,
                        kRoomCloseOn, kRoomCloseOff, U'x');

  // 5. Body and footer.
  const float footer_y = y + log_height + 29;
  chrome::draw_container(frame, x, y + kTitleBarHeight, width, log_height + 12, has_textures);
  chrome::draw_footer(frame, x, footer_y, width, kRoomFooter, has_textures);

  // 6. The newest wrapped message rows that fit; the log does not scroll.
  const std::size_t rows_shown = visible_rows();
  const float ascent = frame.font.ascent();
  {
    struct Row {
      std::string text;
      ui_core::Color color;
    };
    const auto& font = frame.font;
    const ui_core::draw::MeasureFn measure = [&font](std::string_view t) {
      return font.measure_text(t);
    };
    std::vector<Row> rows;
    for (const Message& m : messages) {
      const ui_core::Color color{m.colour[0], m.colour[1], m.colour[2], m.colour[3]};
      for (auto& row : ui_core::draw::word_wrap(m.text, width - 114.0F, measure, false)) {
        rows.push_back({std::move(row), color});
      }
    }
    const std::size_t first = rows.size() > rows_shown ? rows.size() - rows_shown : 0;
    for (std::size_t k = first; k < rows.size(); ++k) {
      const auto row = static_cast<float>(k - first);
      frame.text(x + 8, y + 23 + kRoomRow * row + ascent, rows[k].text, rows[k].color);
    }
  }

  // 7. The line between the log and the members.
  chrome::push_quad(frame, x + width - 101, y + 23, 1, log_height, kRoomSeparator);

  // 8. The members; the owner may open a member's menu with a right press.
  const bool owner = is_owner();
  const std::size_t count = members.size();
  const std::size_t max_first = count > rows_shown ? count - rows_shown : 0;
  member_scroll = std::min(member_scroll, max_first);
  const bool bar = count > rows_shown;
  const float row_width = bar ? 79.0F : 92.0F;
  const float column_x = x + width - 98;
  auto row = members.from(member_scroll);
  for (std::size_t i = 0; i < rows_shown && row != members.end(); ++i, ++row) {
    const Member& member = *row;
    const float row_y = y + 23 + kRoomRow * static_cast<float>(i);
    if (member.is_owner) {
      frame.text(x + width - 96, row_y + ascent, "* " + member.name, kRoomOwnerLine);
    } else {
      frame.text(x + width - 96, row_y + ascent, "  " + member.name, kRoomLabel);
    }
    const auto hit = frame.interact(member_id::kRow0 + static_cast<ui_core::WidgetId>(i),
                                    {column_x, row_y, row_width, kRoomRow});
    if (hit.hovered) frame.pointer_on_control = true;
    if (hit.right_clicked && owner && member.name != own_name) {
      out.push_back(GameEvent::make(
          events::OpenChatMemberMenu{member.name, {frame.ctx.pointer.x, frame.ctx.pointer.y}}));
    }
  }

  // 9. The members' scrollbar, when they do not all fit.
  if (bar) {
    member_scroll = helper::scrollbar::scrollbar(
        frame, {member_id::kScrollUp, member_id::kScrollDown, member_id::kScrollThumb},
        member_scroll, rows_shown, max_first, {column_x, y + 23, 92, log_height}, x + width - 19,
        y + 23, log_height);
  }

  // 10. Leave, and the owner's Edit to its left.
  const float bw = button_size.x;
  const float bh = button_size.y;
  const float button_y = footer_y + (kRoomFooter - bh) / 2;
  float leftmost = x + width - 19 - bw;
  const bool leave =
      frame
          .button(member_id::kLeave, {leftmost, button_y, bw, bh}, dialog_buttons::kCancel[0],
                  dialog_buttons::kCancel[1], dialog_buttons::kCancel[2], "Leave")
          .clicked;
  if (owner) {
    leftmost -= 4 + bw;
    if (frame
            .button(member_id::kEdit, {leftmost, button_y, bw, bh}, dialog_buttons::kOk[0],
                    dialog_buttons::kOk[1], dialog_buttons::kOk[2], "Edit")
            .clicked) {
      out.push_back(GameEvent::from_kind(events::GameEventKind::OpenChatRoomSettings));
    }
  }

  // 11. The message line: Enter in the focused field sends the trimmed text.
  const auto field =
      frame.text_input(member_id::kMessage, {x + 6, footer_y + 7, (leftmost - 6) - (x + 6), 16},
                       input, ui_core::TextFieldStyle{ui_core::text_field_style::Plain{}});
  if (field.hovered) frame.pointer_on_control = true;
  if (field.focused && frame.ctx.enter_pressed) {
    const std::string line(formats::trim_unicode_white_space(input.text));
    if (!line.empty()) {
      input.text.clear();
      input.cursor = 0;
      input.selection_anchor.reset();
      out.push_back(GameEvent::make(events::SubmitChatLine{line}));
    }
  }

  // 12. The grip resizes from the size the drag began with.
  const auto grip = frame.resize_handle(
      member_id::kGrip, {x + width - kRoomGrip, y + height - kRoomGrip, kRoomGrip, kRoomGrip});
  if (grip.started) {
    resize_start = {width, log_height};
    resize_started = true;
  }
  if (grip.dragging && resize_started) {
    width = std::max(kRoomMinWidth, resize_start.x + grip.delta.x);
    log_height = std::max(kRoomMinLog, resize_start.y + grip.delta.y);
  }

  // 13. Leave or the close box: ask to leave, and close.
  if (leave || close_clicked) {
    out.push_back(GameEvent::from_kind(events::GameEventKind::LeaveChatRoom));
    close();
  }
  return out;
}

}  // namespace kelvanor::ui_component::game
