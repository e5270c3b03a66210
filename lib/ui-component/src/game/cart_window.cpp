#include <kelvanor/game/character.hpp>
#include <kelvanor/game/data_table/data_tables.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/ui_component/game/cart_window.hpp>
#include <kelvanor/ui_component/game/item_window_ids.hpp>
#include <kelvanor/ui_component/helper/scrollbar.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>

#include "game/item_cell.hpp"
#include "game/window_place.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;
namespace chrome = helper::window_chrome;
using events::GameEvent;
constexpr ui_core::Color kCartText = {0.0F, 0.0F, 0.0F, 1.0F};
using ::kelvanor::game::Item;

#define KELVANOR_BASIC "data/texture/유저인터페이스/basic_interface/"
constexpr std::array<std::string_view, 9> kCartWindowOwnPaths = {
    KELVANOR_BASIC "titlebar_mid.bmp", item_cell::kSlotImage,
    KELVANOR_BASIC "btnbar_mid2.bmp",  KELVANOR_BASIC "sys_mini_off.bmp",
    KELVANOR_BASIC "sys_mini_on.bmp",  KELVANOR_BASIC "sys_base_off.bmp",
    KELVANOR_BASIC "sys_base_on.bmp",  KELVANOR_BASIC "sys_close_off.bmp",
    KELVANOR_BASIC "sys_close_on.bmp",
};
#undef KELVANOR_BASIC

constexpr float kCartWidth = 197.0F;
constexpr float kCartHeight = 172.0F;
constexpr float kCartCell = 32.0F;
constexpr float kCartBody = 136.0F;
constexpr std::size_t kCartColumns = 5;
constexpr std::size_t kCartVisibleRows = 4;

}  // namespace

std::span<const std::string_view> CartWindow::grf_texture_paths() {
  static const std::vector<std::string_view> paths = [] {
    auto out = joined_paths(kCartWindowOwnPaths, helper::scrollbar::grf_texture_paths());
    const auto prompt = InputDialog::grf_texture_paths();
    out.insert(out.end(), prompt.begin(), prompt.end());
    return out;
  }();
  return paths;
}

void CartWindow::set_has_grf_textures(bool loaded) {
  has_textures = loaded;
  dialog_frame.textured = loaded;
}

void CartWindow::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  dialog_frame.set_texture_sizes(lookup);
}

void CartWindow::open_qty_dialog(QtyKind kind, std::int16_t index, std::int16_t amount,
                                 std::string_view item_name) {
  qty_dialog = amount_prompt(cart_id::kAmountPrompt, amount, item_name, dialog_frame);
  qty_kind = kind;
  qty_index = index;
}

namespace cart_window {

// The request that puts `amount` of the item at `index` into the cart from
// where `kind` names.
GameEvent move_of(std::uint16_t kind, std::int16_t index, std::int16_t amount) {
  if (kind == CartWindow::kFromStorage) {
    return GameEvent::make(events::MoveStorageItemToCart{index, amount});
  }
  return GameEvent::make(events::MoveItemToCart{index, amount});
}

}  // namespace cart_window

std::optional<GameEvent> CartWindow::ask_amount(const WindowData& data, QtyKind kind,
                                                std::int16_t index, const Item& item) {
  if (const auto moved = amount_without_prompt(item.amount, data.no_item_amount_question)) {
    return cart_window::move_of(kind, index, *moved);
  }
  open_qty_dialog(kind, index, item.amount, item.name);
  return std::nullopt;
}

std::vector<GameEvent> CartWindow::on_escape(const WindowData& /*data*/) {
  if (qty_dialog) {
    qty_dialog.reset();
  } else {
    open = false;
  }
  return {};
}

std::vector<GameEvent> CartWindow::build(ui_core::UiFrame& frame, const WindowData& data) {
  std::vector<GameEvent> out;
  if (!open) {
    qty_dialog.reset();
    return out;
  }
  const chrome::TexturesFlagScope look(frame, has_textures);
  auto& character = data.character;
  const auto& cart = character.cart;

  const ui_core::Rect rect =
      frame.window_at(cart_id::kWindow, kCartWidth, collapsed ? kTitleBarHeight : kCartHeight,
                      kTitleBarHeight, 80, 120);
  frame.interact(cart_id::kWindow, rect);
  const float x = rect.x;
  const float y = rect.y;

  // 1. Title bar with the collapse and close boxes.
  const auto boxes = chrome::draw_collapsible_titlebar(
      frame, x, y, kCartWidth, "Cart", has_textures, cart_id::kCollapse, cart_id::kClose);
  if (boxes.close_clicked) {
    open = false;
    return out;
  }
  if (boxes.collapse_clicked) collapsed = !collapsed;
  // 2. Collapsed, everything below the title bar waits, an open prompt too.
  if (collapsed) return out;

  // 3. The grid from the first visible row.
  chrome::draw_container(frame, x, y + kTitleBarHeight, kCartWidth, kCartBody, has_textures);
  const auto& items = cart.items;
  const std::size_t grid_rows = (items.size() + kCartColumns - 1) / kCartColumns;
  const std::size_t max_first = grid_rows > kCartVisibleRows ? grid_rows - kCartVisibleRows : 0;
  scroll_row = std::min(scroll_row, max_first);
  const float gx = x + 12.0F;
  const float gy = y + 21.0F;
  item_cell::draw_slots(frame, gx + 4, gy + 4, kCartColumns, kCartVisibleRows, kCartCell,
                        has_textures);
  constexpr std::size_t kCells = kCartColumns * kCartVisibleRows;
  item_cell::Icons icons(kCells);
  item_cell::Amounts amounts(kCells);
  // 4. Each cell with an item.
  auto row = items.from(scroll_row * kCartColumns);
  for (std::size_t k = 0; k < kCells && row != items.end(); ++k, ++row) {
    const Item& item = *row;
    const float cx = gx + kCartCell * static_cast<float>(k % kCartColumns);
    const float cy = gy + kCartCell * static_cast<float>(k / kCartColumns);
    icons.add(cx + 4, cy + 4, item);
    amounts.add(frame.font, cx + 4, cy + 4, item.amount);
    const auto hit = frame.interact(cart_id::kFirstCell + static_cast<ui_core::WidgetId>(k),
                                    {cx, cy, kCartCell, kCartCell});
    if (hit.hovered) {
      const auto name = item_cell::display_name(item, &data.tables, character.name_cache);
      frame.tooltip(cx, cy - 24, item_cell::listed_tooltip_text(name, item.amount));
    }
    if (hit.clicked) {
      frame.drag_source(drag_kind::kCart, item_cell::drag_value(item),
                        item.icon_path().value_or(std::string()), item_cell::kSlotSize,
                        item_cell::kSlotSize);
    }
    if (hit.right_clicked) out.push_back(GameEvent::make(events::ShowItemInfo{item}));
    if (hit.double_clicked) {
      out.push_back(GameEvent::make(events::MoveItemFromCart{item.index, item.amount}));
    }
  }
  icons.draw(frame);
  amounts.draw(frame);

  // 5. What the inventory and storage drop on the grid.
  if (const auto drop =
          frame.drop_zone({gx, gy, kCartCell * kCartColumns, kCartCell * kCartVisibleRows})) {
    const std::int16_t index = item_cell::dropped_index(drop->value);
    std::optional<GameEvent> move;
    if (drop->kind == drag_kind::kInventory) {
      if (const Item* item = character.inventory.get_item(index)) {
        move = ask_amount(data, kFromInventory, index, *item);
      }
    } else if (drop->kind == drag_kind::kStorage) {
      if (const Item* item = character.storage.get_item(index)) {
        move = ask_amount(data, kFromStorage, index, *item);
      }
    }
    if (move) out.push_back(std::move(*move));
  }

  // 6. The scrollbar, while more than four rows are needed.
  if (max_first > 0) {
    scroll_row = helper::scrollbar::scrollbar(
        frame, {cart_id::kScrollUp, cart_id::kScrollDown, cart_id::kScrollTrack}, scroll_row,
        kCartVisibleRows, max_first, {x, y + kTitleBarHeight, kCartWidth, kCartBody}, x + 183,
        y + kTitleBarHeight, kCartBody);
  }

  // 7. Footer and weight, in whole units.
  chrome::draw_footer(frame, x, y + 153, kCartWidth, 19, has_textures);
  const auto weight = static_cast<std::int32_t>(cart.weight) / 10;
  const auto limit = static_cast<std::int32_t>(cart.max_weight) / 10;
  frame.text(x + 4, y + 167, fmt::format("{}/{}", weight, limit), kCartText);

  // 8. The prompt; it leaves the grid its pointer.
  if (qty_dialog) {
    const auto answer = qty_dialog->build(frame);
    if (answer == InputDialogAnswer::Ok) {
      const std::int16_t amount = qty_dialog->value_i16().value_or(0);
      if (amount > 0) out.push_back(cart_window::move_of(qty_kind, qty_index, amount));
    }
    if (answer != InputDialogAnswer::None) qty_dialog.reset();
  }
  return out;
}

}  // namespace kelvanor::ui_component::game
