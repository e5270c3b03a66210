#include <kelvanor/game/character.hpp>
#include <kelvanor/game/data_table/data_tables.hpp>
#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/ui_component/game/first_places.hpp>
#include <kelvanor/ui_component/game/input_dialog.hpp>
#include <kelvanor/ui_component/game/item_window_ids.hpp>
#include <kelvanor/ui_component/game/trade_window.hpp>
#include <kelvanor/ui_component/helper/fallback.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>
#include <kelvanor/ui_core/utf8.hpp>

#include "game/item_cell.hpp"
#include "game/window_place.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <string>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;
namespace chrome = helper::window_chrome;
using events::GameEvent;
using events::GameEventKind;
using ::kelvanor::game::Item;

#define KELVANOR_UI "data/texture/유저인터페이스/"
constexpr std::string_view kTradeBackground = KELVANOR_UI "basic_interface/exchange_bg2.bmp";
constexpr std::string_view kTradeLockDisabled = KELVANOR_UI "btn_ok_dis.bmp";
constexpr std::string_view kTradeExecuteDisabled = KELVANOR_UI "btn_exchange_dis.bmp";
constexpr std::array<std::string_view, 3> kTradeLockFaces = {
    KELVANOR_UI "btn_ok.bmp", KELVANOR_UI "btn_ok_a.bmp", KELVANOR_UI "btn_ok_b.bmp"};
constexpr std::array<std::string_view, 3> kTradeExecuteFaces = {KELVANOR_UI "btn_exchange.bmp",
                                                                KELVANOR_UI "btn_exchange_a.bmp",
                                                                KELVANOR_UI "btn_exchange_b.bmp"};
constexpr std::array<std::string_view, 3> kTradeCancelFaces = {
    KELVANOR_UI "btn_cancel.bmp", KELVANOR_UI "btn_cancel_a.bmp", KELVANOR_UI "btn_cancel_b.bmp"};
#undef KELVANOR_UI

constexpr std::array<std::string_view, 13> kTradeWindowOwnPaths = {
    kTradeBackground,      item_cell::kSlotImage, kTradeLockFaces[0],    kTradeLockFaces[1],
    kTradeLockFaces[2],    kTradeLockDisabled,    kTradeExecuteFaces[0], kTradeExecuteFaces[1],
    kTradeExecuteFaces[2], kTradeExecuteDisabled, kTradeCancelFaces[0],  kTradeCancelFaces[1],
    kTradeCancelFaces[2],
};

// The letters that stand for the digits 0 to 9 in the partner's id.
constexpr std::string_view kGidLetters = "QWRTPKZMXV";

constexpr float kTradeWidth = TradeWindow::kWidth;
constexpr float kTradeHeight = TradeWindow::kHeight;
constexpr float kTradeTitleHeight = TradeWindow::kTitleHeight;
constexpr float kTradeColumnWidth = 250.0F;
constexpr float kTradeSlotHeight = 28.0F;
constexpr std::size_t kTradeSlots = 10;
constexpr std::size_t kTradeNameChars = 22;
constexpr float kTradeButtonWidth = 42.0F;
constexpr float kTradeButtonHeight = 20.0F;
constexpr ui_core::Color kTradeLockedFill = {0.78F, 0.78F, 0.78F, 1.0F};
constexpr ui_core::Color kTradeText = {0.0F, 0.0F, 0.0F, 1.0F};
constexpr ui_core::Color kTradeUnidentifiedText = {0.5F, 0.5F, 0.5F, 1.0F};

// The zeny the field asks for: its ASCII digits read as a signed 64-bit
// number; no digit or too many count as 0.
std::int64_t trade_typed_zeny(std::string_view text) {
  std::string digits;
  for (const char c : text) {
    if (c >= '0' && c <= '9') digits.push_back(c);
  }
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  (void)end;
  return error == std::errc{} ? value : 0;
}

void trade_clear_field(ui_core::TextInput& field) {
  field.text.clear();
  field.cursor = 0;
  field.selection_anchor.reset();
}

std::string trade_zeny_text(std::uint64_t zeny) { return fmt::format("{}z", zeny); }

}  // namespace

namespace trade_window {

std::string encode_gid(std::string_view digits) {
  std::string out;
  out.reserve(digits.size());
  for (const char c : digits) {
    if (c >= '0' && c <= '9') out.push_back(kGidLetters[static_cast<std::size_t>(c - '0')]);
  }
  return out;
}

void draw_disabled(ui_core::UiFrame& frame, const ui_core::Rect& rect, std::string_view texture,
                   std::string_view caption, bool textured, const ui_core::Color& text_color) {
  if (textured) {
    chrome::draw_textured_quad(frame, rect.x, rect.y, rect.width, rect.height, texture);
    return;
  }
  helper::fallback::cell(frame, rect.x, rect.y, rect.width, rect.height, false);
  frame.text_centered(rect.x, rect.y + rect.height / 2 + 4, rect.width, caption, text_color);
}

}  // namespace trade_window

std::span<const std::string_view> TradeWindow::grf_texture_paths() {
  static const std::vector<std::string_view> paths =
      joined_paths(kTradeWindowOwnPaths, InputDialog::grf_texture_paths());
  return paths;
}

void TradeWindow::set_has_grf_textures(bool loaded) {
  has_textures = loaded;
  prompt_container.skinned = loaded;
}

void TradeWindow::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  prompt_container.set_texture_sizes(lookup);
}

bool TradeWindow::wants_escape(const WindowData& data) const { return data.character.trade.active; }

std::vector<GameEvent> TradeWindow::on_escape(const WindowData& data) {
  if (quantity_prompt) {
    quantity_prompt.reset();
    return {};
  }
  data.character.trade.reset();
  trade_clear_field(zeny_input);
  std::vector<GameEvent> out;
  out.push_back(GameEvent::from_kind(GameEventKind::CancelTrade));
  return out;
}

bool TradeWindow::owns_keyboard(const WindowData& /*data*/) const {
  return quantity_prompt.has_value();
}

void TradeWindow::reset_input() {
  trade_clear_field(zeny_input);
  quantity_prompt.reset();
}

void TradeWindow::open_qty_dialog(std::int16_t index, std::int16_t amount, std::string_view name) {
  InputDialogConfig config;
  config.initial_text = fmt::to_string(amount);
  config.layout = input_dialog_layout::Full{std::string(name), true};
  config.max_len = 6;
  config.escape_cancels = true;
  config.digits_only = true;
  quantity_prompt.emplace(std::move(config), trade_window::kAmountPrompt);
  quantity_prompt->container = prompt_container;
  prompt_index = index;
}

void TradeWindow::draw_item_column(ui_core::UiFrame& frame, std::span<const Item> items, float x,
                                   float top, ui_core::WidgetId first_id,
                                   const ::kelvanor::game::data_table::DataTables& tables,
                                   const ::kelvanor::game::CharNameCache& names, bool textured,
                                   const ui_core::Color& text_color, bool locked) {
  if (locked)
    chrome::push_quad(frame, x + 2, top, kTradeColumnWidth - 4, kTradeSlotHeight * kTradeSlots,
                      kTradeLockedFill);
  for (std::size_t i = 0; i < kTradeSlots; ++i) {
    const float slot_top = top + kTradeSlotHeight * static_cast<float>(i);
    const float cell_x = x + 2;
    const float cell_y = slot_top + 2;
    if (!locked) {
      if (textured) {
        chrome::draw_textured_quad(frame, cell_x, cell_y, item_cell::kSlotSize,
                                   item_cell::kSlotSize, item_cell::kSlotImage);
      } else {
        helper::fallback::slot_cell(frame, cell_x, cell_y, item_cell::kSlotSize,
                                    item_cell::kSlotSize);
      }
    }
    if (i >= items.size()) continue;
    const Item& item = items[i];
    const auto hit = frame.interact(first_id + static_cast<ui_core::WidgetId>(i),
                                    {x, slot_top, kTradeColumnWidth, kTradeSlotHeight});
    if (hit.hovered) frame.pointer_on_control = true;
    if (const auto icon = item.icon_path()) {
      chrome::draw_textured_quad(frame, cell_x, cell_y, item_cell::kSlotSize, item_cell::kSlotSize,
                                 *icon);
    }
    const auto name = item_cell::display_name(item, &tables, names);
    const std::string_view shown =
        std::string_view(name).substr(0, ui_core::utf8::byte_offset(name, kTradeNameChars));
    frame.text(x + 29, slot_top + 18, shown, item.identified ? text_color : kTradeUnidentifiedText);
    frame.text_right(x + 28, slot_top + 24, fmt::to_string(item.amount), text_color);
    if (hit.hovered) {
      frame.tooltip(x, slot_top - 4,
                    item.amount >= 2 ? fmt::format("{} {} ea", name, item.amount) : name);
    }
  }
}

void TradeWindow::offer(::kelvanor::game::Character& character, std::int16_t index,
                        std::int32_t amount, std::vector<GameEvent>& out) {
  character.trade.pending_offer = {true, index, amount};
  out.push_back(GameEvent::make(events::AddTradeItem{index, amount}));
}

void TradeWindow::handle_drop(ui_core::UiFrame& frame, const WindowData& data,
                              const ui_core::Rect& column, std::vector<GameEvent>& out) {
  auto& character = data.character;
  const auto& trade = character.trade;
  if (trade.my_locked) return;
  const auto drop = frame.drop_zone(column);
  // An inventory drag carries the item's 16-bit index.
  if (!drop || drop->kind != drag_kind::kInventory || drop->value > 0xFFFFU) return;
  const std::int16_t index = item_cell::dropped_index(drop->value);
  if (trade.has_my_index(index) ||
      trade.my_items.size() >= ::kelvanor::game::TradeData::kMaxItems) {
    return;
  }
  const Item* item = character.inventory.get_item(index);
  if (item == nullptr) return;
  if (const auto offered = amount_without_prompt(item->amount, data.no_item_amount_question)) {
    offer(character, index, *offered, out);
    return;
  }
  open_qty_dialog(index, item->amount,
                  item_cell::display_name(*item, &data.tables, character.name_cache));
}

void TradeWindow::build_prompt(ui_core::UiFrame& frame, ::kelvanor::game::Character& character,
                               std::vector<GameEvent>& out) {
  if (!quantity_prompt) return;
  quantity_prompt->textured = has_textures;
  const auto answer = quantity_prompt->build(frame);
  if (answer == InputDialogAnswer::Ok) {
    const std::int16_t amount = quantity_prompt->value_i16().value_or(0);
    if (amount > 0) offer(character, prompt_index, amount, out);
  }
  if (answer != InputDialogAnswer::None) quantity_prompt.reset();
}

std::vector<GameEvent> TradeWindow::build(ui_core::UiFrame& frame, const WindowData& data) {
  std::vector<GameEvent> out;
  auto& character = data.character;
  auto& trade = character.trade;
  if (!trade.active) {
    reset_input();
    return out;
  }
  const chrome::TexturesFlagScope look(frame, has_textures);
  if (quantity_prompt) {
    const std::array<ui_core::WidgetId, 1> modal = {trade_window::kAmountPrompt + 3};
    frame.set_modal(modal);
  }
  const auto first = first_places::trade(frame);
  const ui_core::Rect rect =
      frame.window_at(kId, kTradeWidth, kTradeHeight, kTradeTitleHeight, first.x, first.y);
  frame.interact(kId, rect);
  const float x = rect.x;
  const float y = rect.y;

  chrome::draw_titlebar(frame, x, y, kTradeWidth, kTradeTitleHeight, has_textures);
  // No character has level 0: it stands for a level the client does not
  // know (an answer that carries none, or one it could not place), which
  // the title leaves out rather than show a wrong one.
  const auto level = static_cast<std::int16_t>(trade.partner_values[0]);
  const auto gid = trade_window::encode_gid(fmt::to_string(trade.partner_id));
  frame.text(x + 15, y + 12,
             level > 0 ? fmt::format("Negociação: {}  Nv.{} ({})", trade.partner_name, level, gid)
                       : fmt::format("Negociação: {} ({})", trade.partner_name, gid),
             kTradeText);
  if (has_textures) {
    chrome::draw_textured_quad(frame, x, y + kTradeTitleHeight, kTradeWidth,
                               kTradeHeight - kTradeTitleHeight, kTradeBackground);
  } else {
    chrome::draw_container(frame, x, y + kTradeTitleHeight, kTradeWidth,
                           kTradeHeight - kTradeTitleHeight, false);
  }

  const float columns_top = y + 19;
  draw_item_column(frame, trade.my_items, x, columns_top, trade_window::kFirstOwnSlot, data.tables,
                   character.name_cache, has_textures, kTradeText, trade.my_locked);
  draw_item_column(frame, trade.partner_items, x + kTradeColumnWidth, columns_top,
                   trade_window::kFirstPartnerSlot, data.tables, character.name_cache, has_textures,
                   kTradeText, trade.partner_locked);
  handle_drop(frame, data, {x, columns_top, kTradeColumnWidth, kTradeSlotHeight * kTradeSlots},
              out);

  // The zeny row: the field while the offer is open, the offered amount
  // once it is locked; the partner's amount always.
  if (trade.my_locked) {
    frame.text_right(x + 214, y + 325, trade_zeny_text(trade.my_zeny), kTradeText);
  } else {
    (void)frame.text_input(trade_window::kZenyField, {x + 93, y + 309, 125, 18}, zeny_input,
                           ui_core::text_field_style::Shaded{});
  }
  frame.text_right(x + 464, y + 325, trade_zeny_text(trade.partner_zeny), kTradeText);

  const float buttons_y = y + 332;
  const ui_core::Rect lock{x + 6, buttons_y, kTradeButtonWidth, kTradeButtonHeight};
  if (trade.my_locked) {
    trade_window::draw_disabled(frame, lock, kTradeLockDisabled, "Travar", has_textures,
                                kTradeText);
  } else if (frame
                 .button(trade_window::kLock, lock, kTradeLockFaces[0], kTradeLockFaces[1],
                         kTradeLockFaces[2], "Travar")
                 .clicked) {
    // The amount is never above what the character holds, nor above what
    // the request's 32-bit amount carries.
    const std::int64_t amount = std::min(
        {trade_typed_zeny(zeny_input.text), static_cast<std::int64_t>(character.inventory.zeny),
         static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max())});
    if (amount > 0) offer(character, 0, static_cast<std::int32_t>(amount), out);
    out.push_back(GameEvent::from_kind(GameEventKind::ConcludeTrade));
  }
  const ui_core::Rect execute{x + 229, buttons_y, kTradeButtonWidth, kTradeButtonHeight};
  if (!(trade.my_locked && trade.partner_locked)) {
    trade_window::draw_disabled(frame, execute, kTradeExecuteDisabled, "Negociar", has_textures,
                                kTradeText);
  } else if (frame
                 .button(trade_window::kExecute, execute, kTradeExecuteFaces[0],
                         kTradeExecuteFaces[1], kTradeExecuteFaces[2], "Negociar")
                 .clicked) {
    out.push_back(GameEvent::from_kind(GameEventKind::ExecuteTrade));
  }
  const bool cancel_pressed =
      frame
          .button(trade_window::kCancel,
                  {x + 452, buttons_y, kTradeButtonWidth, kTradeButtonHeight}, kTradeCancelFaces[0],
                  kTradeCancelFaces[1], kTradeCancelFaces[2], "Cancelar")
          .clicked;

  // The prompt's answer of this frame comes before a cancel pressed in it.
  build_prompt(frame, character, out);
  if (cancel_pressed) {
    out.push_back(GameEvent::from_kind(GameEventKind::CancelTrade));
    trade.reset();
    reset_input();
  }
  return out;
}

}  // namespace kelvanor::ui_component::game
