#include <kelvanor/ui_component/game/npc_dialog_window.hpp>

#include <kelvanor/game/events/chat.hpp>
#include <kelvanor/ui_component/helper/scrollbar.hpp>
#include <kelvanor/ui_core/draw.hpp>

#include "game/dialog_buttons.hpp"
#include "game/window_place.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

namespace kelvanor::ui_component::game {

namespace {

namespace event = ::kelvanor::game::event;
namespace dialog_ids = npc_dialog_id;
using NpcConversation = ::kelvanor::game::NpcDialogData;

constexpr std::array<std::string_view, 34> kNpcDialogWindowPaths = {
    "data/texture/유저인터페이스/sysbox_lu.bmp",
    "data/texture/유저인터페이스/sysbox_mu.bmp",
    "data/texture/유저인터페이스/sysbox_ru.bmp",
    "data/texture/유저인터페이스/sysbox_lm.bmp",
    "data/texture/유저인터페이스/sysbox_bg.bmp",
    "data/texture/유저인터페이스/sysbox_rm.bmp",
    "data/texture/유저인터페이스/sysbox_ld.bmp",
    "data/texture/유저인터페이스/sysbox_md.bmp",
    "data/texture/유저인터페이스/sysbox_rd.bmp",
    "data/texture/유저인터페이스/win_msgbox.bmp",
    "data/texture/유저인터페이스/btn_next.bmp",
    "data/texture/유저인터페이스/btn_next_a.bmp",
    "data/texture/유저인터페이스/btn_next_b.bmp",
    "data/texture/유저인터페이스/btn_close.bmp",
    "data/texture/유저인터페이스/btn_close_a.bmp",
    "data/texture/유저인터페이스/btn_close_b.bmp",
    "data/texture/유저인터페이스/btn_ok.bmp",
    "data/texture/유저인터페이스/btn_ok_a.bmp",
    "data/texture/유저인터페이스/btn_ok_b.bmp",
    "data/texture/유저인터페이스/btn_cancel.bmp",
    "data/texture/유저인터페이스/btn_cancel_a.bmp",
    "data/texture/유저인터페이스/btn_cancel_b.bmp",
    "data/texture/유저인터페이스/btn_buy.bmp",
    "data/texture/유저인터페이스/btn_buy_a.bmp",
    "data/texture/유저인터페이스/btn_buy_b.bmp",
    "data/texture/유저인터페이스/btn_sell.bmp",
    "data/texture/유저인터페이스/btn_sell_a.bmp",
    "data/texture/유저인터페이스/btn_sell_b.bmp",
    "data/texture/유저인터페이스/scroll0up.bmp",
    "data/texture/유저인터페이스/scroll0down.bmp",
    "data/texture/유저인터페이스/scroll0mid.bmp",
    "data/texture/유저인터페이스/scroll0bar_up.bmp",
    "data/texture/유저인터페이스/scroll0bar_mid.bmp",
    "data/texture/유저인터페이스/scroll0bar_down.bmp",
};

#define KELVANOR_NPC_PICTURES(name)                                                           \
  std::array<std::string_view, 3> {                                                           \
    "data/texture/유저인터페이스/" name ".bmp", "data/texture/유저인터페이스/" name "_a.bmp", \
        "data/texture/유저인터페이스/" name "_b.bmp"                                          \
  }
constexpr auto kNpcNextPictures = KELVANOR_NPC_PICTURES("btn_next");
constexpr auto kNpcClosePictures = KELVANOR_NPC_PICTURES("btn_close");
constexpr auto kNpcBuyPictures = KELVANOR_NPC_PICTURES("btn_buy");
constexpr auto kNpcSellPictures = KELVANOR_NPC_PICTURES("btn_sell");
#undef KELVANOR_NPC_PICTURES

constexpr float kNpcTextWidth = 264.0F;
constexpr float kNpcWindowWidth = 280.0F;
constexpr float kNpcLineStep = 16.0F;
constexpr float kNpcInset = 8.0F;
constexpr float kNpcMinTextHeight = 180.0F;
constexpr float kNpcFieldPart = 30.0F;
constexpr float kNpcMenuHeight = 120.0F;
constexpr float kNpcRowHeight = 20.0F;
constexpr std::size_t kNpcVisibleRows = 4;
constexpr float kNpcButtonBottom = 4.0F;
constexpr float kNpcButtonRight = 5.0F;
constexpr float kNpcButtonGap = 3.0F;
constexpr ui_core::Color kNpcFrameTint{1.0F, 1.0F, 1.0F, 0.95F};
constexpr ui_core::Color kNpcSelectedRow{0.3F, 0.3F, 0.5F, 0.5F};
constexpr ui_core::Color kNpcFlatBox{0.2F, 0.2F, 0.28F, 1.0F};
constexpr ui_core::Color kNpcFlatEdge{0.5F, 0.5F, 0.6F, 1.0F};

ui_core::Color npc_text_colour(bool textured) {
  return textured ? ui_core::Color{0.0F, 0.0F, 0.0F, 1.0F} : ui_core::Color{1.0F, 1.0F, 1.0F, 1.0F};
}

// The first visible option after the selection moved by a key: it follows
// the selection up, trails it by three going down, and never leaves fewer
// than four rows shown.
std::size_t npc_menu_follow_selection(std::size_t selection, std::size_t first, std::size_t count) {
  if (selection < first) {
    first = selection;
  } else if (count > kNpcVisibleRows && selection >= first + kNpcVisibleRows) {
    first = selection - (kNpcVisibleRows - 1);
  }
  const std::size_t max_first = count > kNpcVisibleRows ? count - kNpcVisibleRows : 0;
  return std::min(first, max_first);
}

}  // namespace

std::span<const std::string_view> NpcDialogWindow::grf_texture_paths() {
  return kNpcDialogWindowPaths;
}

void NpcDialogWindow::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  read_size(lookup, "data/texture/유저인터페이스/btn_next.bmp", button_size);
  container.set_texture_sizes(lookup);
  read_size(lookup, "data/texture/유저인터페이스/win_msgbox.bmp", msgbox_size);
}

void NpcDialogWindow::next_page(Events& events) {
  events.push_back(event::GameEvent::make(event::NpcNext{data.npc_id}));
  data.clear_on_next_text = true;
  data.state = NpcConversation::kText;
  data.waiting_for_next = false;
  data.waiting_for_close = false;
}

void NpcDialogWindow::close_page(Events& events) {
  events.push_back(event::GameEvent::make(event::NpcClose{data.npc_id}));
  data.close();
}

bool NpcDialogWindow::handle_keys(const ui_core::UiContext& ctx, Events& events) {
  if (data.state == NpcConversation::kMenu) {
    const std::size_t count = data.menu_options.size();
    if (ctx.up_arrow_pressed && data.menu_selection > 0) --data.menu_selection;
    if (ctx.down_arrow_pressed && data.menu_selection + 1 < count) ++data.menu_selection;
    if (ctx.up_arrow_pressed || ctx.down_arrow_pressed) {
      data.menu_scroll = npc_menu_follow_selection(data.menu_selection, data.menu_scroll, count);
    }
    if (!ctx.enter_pressed) return false;
    events.push_back(event::GameEvent::make(
        event::NpcMenuSelect{data.npc_id, static_cast<std::uint8_t>(data.menu_selection + 1)}));
    data.close_menu();
    return true;
  }
  if (!ctx.enter_pressed) return false;
  if (data.waiting_for_next) {
    next_page(events);
    return true;
  }
  if (data.waiting_for_close) {
    close_page(events);
    return true;
  }
  if (data.state == NpcConversation::kTextInput) {
    events.push_back(event::GameEvent::make(event::NpcInputText{data.npc_id, input.text}));
    input = text_field(input.max_len);
    data.close();
    return true;
  }
  return false;
}

std::vector<event::GameEvent> NpcDialogWindow::build(ui_core::UiFrame& frame,
                                                     const WindowData& window_data) {
  (void)window_data;
  Events events;
  if (data.state == NpcConversation::kNone) return events;
  if (handle_keys(frame.ctx, events)) return events;

  const TexturedScope textured(frame, has_textures);
  container.skinned = has_textures;
  const ui_core::Vec2 screen = frame.ctx.screen_size;
  frame.interact(dialog_ids::kScreenClaim, {0.0F, 0.0F, screen.x, screen.y});

  if (data.state == NpcConversation::kBuyOrSell) {
    build_deal_window(frame, events);
    return events;
  }
  bool ended = false;
  if (data.open || data.state == NpcConversation::kTextInput) {
    build_text_window(frame, events, ended);
    if (ended) return events;
  }
  if (data.state == NpcConversation::kMenu) {
    build_menu_window(frame, events);
  } else if (data.state == NpcConversation::kNumberInput) {
    build_number_prompt(frame, events);
  } else {
    number_prompt.reset();
  }
  return events;
}

void NpcDialogWindow::build_text_window(ui_core::UiFrame& frame, Events& events, bool& ended) {
  const float probe = frame.font.measure_text("Wg");
  if (probe != wrapped_probe_ || wrapped_text_ != data.text) {
    wrapped_lines_ = ui_core::draw::word_wrap(
        data.text, kNpcTextWidth, [&](std::string_view t) { return frame.font.measure_text(t); },
        false);
    wrapped_text_ = data.text;
    wrapped_probe_ = probe;
  }
  const auto& lines = wrapped_lines_;
  const auto n = static_cast<float>(lines.size());
  const bool text_input = data.state == NpcConversation::kTextInput;
  const bool has_buttons = data.waiting_for_next || data.waiting_for_close || text_input;
  const float height =
      std::max(kNpcMinTextHeight, (text_input ? kNpcFieldPart : 0.0F) +
                                      std::max(n, 1.0F) * kNpcLineStep + kNpcInset +
                                      (has_buttons ? button_size.y + kNpcInset : 0.0F) + kNpcInset);

  frame.ensure_in_z_order_with(dialog_ids::kTextWindow, ui_core::WindowOrder::Above);
  const ui_core::Rect win =
      frame.window_at(dialog_ids::kTextWindow, kNpcWindowWidth, height, height, 200.0F, 100.0F);
  frame.interact(dialog_ids::kTextWindow, win);
  container.draw(frame.draw_calls, win.x, win.y, win.width, win.height, kNpcFrameTint);

  const ui_core::Color colour = npc_text_colour(container.skinned);
  const float first_line = win.y + kNpcInset + frame.font.line_height();
  // A page taller than the screen draws only the lines on it.
  const float screen_bottom = frame.ctx.screen_size.y + kNpcLineStep;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const float line_y = first_line + kNpcLineStep * static_cast<float>(i);
    if (line_y < -kNpcLineStep) continue;
    if (line_y > screen_bottom) break;
    frame.colored_text(win.x + kNpcInset, line_y, lines[i], colour);
  }
  const float below = first_line + kNpcLineStep * n;

  if (text_input) {
    if (frame.focus != dialog_ids::kTextField) frame.set_focus(dialog_ids::kTextField);
    const ui_core::Rect field{win.x + kNpcInset, below + kNpcInset, 256.0F - button_size.x, 22.0F};
    const auto typed =
        frame.text_input(dialog_ids::kTextField, field, input, ui_core::TextFieldStyle{});
    if (typed.clicked) frame.cancel_window_drag(dialog_ids::kTextWindow);
    const ui_core::Rect ok{win.x + kNpcWindowWidth - kNpcInset - button_size.x, below + kNpcInset,
                           button_size.x, button_size.y};
    const auto pressed = frame.button(dialog_ids::kTextOk, ok, dialog_buttons::kOk[0],
                                      dialog_buttons::kOk[1], dialog_buttons::kOk[2], "OK");
    if (pressed.clicked) {
      frame.cancel_window_drag(dialog_ids::kTextWindow);
      events.push_back(event::GameEvent::make(event::NpcInputText{data.npc_id, input.text}));
      input = text_field(input.max_len);
      data.close();
      ended = true;
      return;
    }
  }

  const auto slots = win.buttons_bottom_right(2, button_size.x, button_size.y, kNpcButtonBottom,
                                              kNpcButtonRight, kNpcButtonGap);
  std::size_t slot = 0;
  if (data.waiting_for_next) {
    const auto next = frame.button(dialog_ids::kNext, slots[slot++], kNpcNextPictures[0],
                                   kNpcNextPictures[1], kNpcNextPictures[2], "Next");
    if (next.clicked) {
      frame.cancel_window_drag(dialog_ids::kTextWindow);
      next_page(events);
    }
  }
  if (data.waiting_for_close) {
    const auto close = frame.button(dialog_ids::kClose, slots[slot], kNpcClosePictures[0],
                                    kNpcClosePictures[1], kNpcClosePictures[2], "Close");
    if (close.clicked) {
      frame.cancel_window_drag(dialog_ids::kTextWindow);
      close_page(events);
    }
  }
}

void NpcDialogWindow::build_menu_window(ui_core::UiFrame& frame, Events& events) {
  frame.ensure_in_z_order_with(dialog_ids::kMenuWindow, ui_core::WindowOrder::Above);
  const ui_core::Rect win = frame.window_at(dialog_ids::kMenuWindow, kNpcWindowWidth,
                                            kNpcMenuHeight, kNpcMenuHeight, 200.0F, 300.0F);
  frame.interact(dialog_ids::kMenuWindow, win);
  container.draw(frame.draw_calls, win.x, win.y, win.width, win.height, kNpcFrameTint);

  const ui_core::Rect area{win.x + kNpcInset, win.y + kNpcInset, kNpcTextWidth,
                           kNpcRowHeight * static_cast<float>(kNpcVisibleRows)};
  const auto& ctx = frame.ctx;
  if (ctx.left_pressed && area.contains(ctx.pointer))
    frame.cancel_window_drag(dialog_ids::kMenuWindow);

  const std::size_t count = data.menu_options.size();
  const bool scrolls = count > kNpcVisibleRows;
  const float row_width = scrolls ? kNpcTextWidth - helper::scrollbar::kWidth : kNpcTextWidth;
  const ui_core::Color colour = npc_text_colour(container.skinned);
  const std::size_t first = data.menu_scroll;
  const std::size_t end = std::min(first + kNpcVisibleRows, count);
  bool confirmed = false;
  for (std::size_t k = first; k < end; ++k) {
    const float top = area.y + kNpcRowHeight * static_cast<float>(k - first);
    const ui_core::Rect row{area.x, top, row_width, kNpcRowHeight};
    const auto hit =
        frame.interact(dialog_ids::kFirstMenuRow + static_cast<ui_core::WidgetId>(k), row);
    if (hit.hovered) frame.pointer_on_control = true;
    if (hit.clicked || hit.double_clicked) data.menu_selection = k;
    if (hit.double_clicked) confirmed = true;
    if (k == data.menu_selection) {
      ui_core::draw::push_flat_quad(frame.draw_calls, row.x, row.y, row.width, row.height,
                                    kNpcSelectedRow);
    }
    frame.colored_text(win.x + 12.0F, top + frame.font.line_height() - 4.0F,
                       std::to_string(k + 1) + ". " + data.menu_options[k], colour);
  }
  if (scrolls) {
    data.menu_scroll = helper::scrollbar::scrollbar(
        frame, {dialog_ids::kScrollUp, dialog_ids::kScrollDown, dialog_ids::kScrollThumb},
        data.menu_scroll, kNpcVisibleRows, count - kNpcVisibleRows, area,
        win.x + kNpcWindowWidth - helper::scrollbar::kWidth - kNpcInset, area.y, area.height);
  }

  const auto slots = win.buttons_bottom_right(2, button_size.x, button_size.y, kNpcButtonBottom,
                                              kNpcButtonRight, kNpcButtonGap);
  const auto cancel =
      frame.button(dialog_ids::kMenuCancel, slots[0], dialog_buttons::kCancel[0],
                   dialog_buttons::kCancel[1], dialog_buttons::kCancel[2], "Cancel");
  const auto ok = frame.button(dialog_ids::kMenuOk, slots[1], dialog_buttons::kOk[0],
                               dialog_buttons::kOk[1], dialog_buttons::kOk[2], "OK");
  if (cancel.clicked || ok.clicked) frame.cancel_window_drag(dialog_ids::kMenuWindow);
  if (ok.clicked || confirmed) {
    events.push_back(event::GameEvent::make(
        event::NpcMenuSelect{data.npc_id, static_cast<std::uint8_t>(data.menu_selection + 1)}));
    data.close_menu();
  } else if (cancel.clicked) {
    events.push_back(event::GameEvent::make(event::NpcMenuSelect{data.npc_id, 255}));
    data.close();
  }
}

void NpcDialogWindow::build_number_prompt(ui_core::UiFrame& frame, Events& events) {
  if (!number_prompt) {
    InputDialogConfig config;
    config.layout = input_dialog_layout::Full{std::string("Digite um numero"), false};
    config.max_len = 10;
    config.digits_only = true;
    number_prompt.emplace(std::move(config), dialog_ids::kTextField);
  }
  number_prompt->textured = has_textures;
  number_prompt->container = container;
  if (number_prompt->build(frame) != InputDialogAnswer::Ok) return;
  const std::int32_t value = number_prompt->value_i32().value_or(0);
  events.push_back(event::GameEvent::make(event::NpcInputNumber{data.npc_id, value}));
  number_prompt.reset();
  data.close();
}

void NpcDialogWindow::build_deal_window(ui_core::UiFrame& frame, Events& events) {
  const ui_core::Vec2 screen = frame.ctx.screen_size;
  const float w = msgbox_size.x;
  const float h = msgbox_size.y;
  const float x = std::floor((screen.x - w) * 0.5F);
  const float y = std::floor(screen.y / 1.5F);
  frame.ensure_in_z_order_with(dialog_ids::kDealWindow, ui_core::WindowOrder::Above);
  const ui_core::Rect win = frame.window_fixed(dialog_ids::kDealWindow, w, h, x, y);
  frame.interact(dialog_ids::kDealWindow, win);

  push_message_box(frame.draw_calls, win, has_textures, kNpcFlatBox, kNpcFlatEdge);

  const auto slots = win.buttons_bottom_right(3, button_size.x, button_size.y, kNpcButtonBottom,
                                              kNpcButtonRight, kNpcButtonGap);
  const float line = frame.font.line_height();
  const float title_top = win.y + kNpcInset + (slots[0].y - (win.y + kNpcInset) - line) * 0.5F;
  frame.text(win.x + kNpcInset, title_top + line, "Selecione o tipo de negociacao",
             npc_text_colour(has_textures));

  const auto cancel =
      frame.button(dialog_ids::kDealCancel, slots[0], dialog_buttons::kCancel[0],
                   dialog_buttons::kCancel[1], dialog_buttons::kCancel[2], "Cancel");
  const auto sell = frame.button(dialog_ids::kSell, slots[1], kNpcSellPictures[0],
                                 kNpcSellPictures[1], kNpcSellPictures[2], "Sell");
  const auto buy = frame.button(dialog_ids::kBuy, slots[2], kNpcBuyPictures[0], kNpcBuyPictures[1],
                                kNpcBuyPictures[2], "Buy");
  if (buy.clicked || sell.clicked) {
    const std::uint8_t deal = buy.clicked ? 0 : 1;
    events.push_back(event::GameEvent::make(event::NpcSelectDealType{data.npc_id, deal}));
    data.close();
  } else if (cancel.clicked) {
    data.close();
  }
}

std::vector<event::GameEvent> NpcDialogWindow::on_escape() {
  Events events;
  if (data.waiting_for_close) {
    events.push_back(event::GameEvent::make(event::NpcClose{data.npc_id}));
  } else if (data.state == NpcConversation::kMenu) {
    events.push_back(event::GameEvent::make(event::NpcMenuSelect{data.npc_id, 255}));
  } else if (data.state != NpcConversation::kBuyOrSell) {
    return events;
  }
  data.close();
  return events;
}

}  // namespace kelvanor::ui_component::game
