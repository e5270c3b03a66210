#include <kelvanor/game/character.hpp>
#include <kelvanor/game/data_table/data_tables.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/ui_component/game/first_places.hpp>
#include <kelvanor/ui_component/game/inventory_window.hpp>
#include <kelvanor/ui_component/game/item_window_ids.hpp>
#include <kelvanor/ui_component/helper/fallback.hpp>
#include <kelvanor/ui_component/helper/scrollbar.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>

#include "game/item_cell.hpp"
#include "game/plain_colors.hpp"
#include "game/window_place.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;
namespace chrome = helper::window_chrome;
using events::GameEvent;
using ::kelvanor::game::Item;
using ::kelvanor::models::enums::ItemType;
using ui_core::Color;

#define KELVANOR_UI "data/texture/유저인터페이스/"
#define KELVANOR_BASIC KELVANOR_UI "basic_interface/"
constexpr std::string_view kTabImage = KELVANOR_BASIC "tab_itm_01.bmp";
constexpr std::array<std::string_view, 13> kInventoryWindowOwnPaths = {
    KELVANOR_BASIC "titlebar_mid.bmp", item_cell::kSlotImage,
    KELVANOR_BASIC "btnbar_mid2.bmp",  kTabImage,
    KELVANOR_BASIC "tab_itm_02.bmp",   KELVANOR_BASIC "tab_itm_03.bmp",
    KELVANOR_BASIC "sys_mini_off.bmp", KELVANOR_BASIC "sys_mini_on.bmp",
    ui_core::kResizeGripImage,         KELVANOR_BASIC "sys_base_off.bmp",
    KELVANOR_BASIC "sys_base_on.bmp",  KELVANOR_BASIC "sys_close_off.bmp",
    KELVANOR_BASIC "sys_close_on.bmp",
};
#undef KELVANOR_BASIC
#undef KELVANOR_UI

constexpr float kCell = 32.0F;
constexpr float kFooterHeight = 19.0F;
constexpr float kGrip = 13.0F;
constexpr std::array<std::string_view, 3> kTabLabels = {"Usar", "Equip.", "Etc"};
constexpr std::size_t kInventoryCapacity = 100;

// Grid rows a list of `count` items needs, and the largest first row.
std::size_t grid_rows(std::size_t count, std::size_t columns) {
  return (count + columns - 1) / columns;
}
std::size_t largest_first_row(std::size_t count, std::size_t columns, std::size_t rows) {
  const std::size_t needed = grid_rows(count, columns);
  return needed > rows ? needed - rows : 0;
}

// A grip drag of `delta` pixels from `start` cells, rounded half away from
// zero (a value that is no number counts as 0) and kept within the range.
std::size_t resized(float delta, std::size_t start, std::size_t min, std::size_t max) {
  float cells = std::round(delta / kCell + static_cast<float>(start));
  if (std::isnan(cells)) cells = 0.0F;
  return static_cast<std::size_t>(
      std::clamp(cells, static_cast<float>(min), static_cast<float>(max)));
}

// What a double click on an item asks for.
std::optional<GameEvent> double_click_intent(const Item& item, bool storage_open) {
  const auto index = static_cast<std::uint16_t>(item.index);
  if (storage_open) return GameEvent::make(events::DepositToStorage{item.index});
  switch (item.item_type) {
    case ItemType::Unknown:
    case ItemType::Armor:
    case ItemType::Weapon:
    case ItemType::PetArmor:
      return GameEvent::make(events::EquipItem{index, item.equip_location()});
    case ItemType::Card:
      return GameEvent::make(events::RequestCardInsertList{item.index});
    case ItemType::Ammo:
      // Worn ammunition stays listed; clicking it again does nothing.
      if (item.wear_state != 0) return std::nullopt;
      return GameEvent::make(events::EquipItem{index, item.equip_location()});
    default:
      return GameEvent::make(events::UseItem{index});
  }
}

}  // namespace

void InventoryWindow::set_has_grf_textures(bool loaded) {
  has_textures = loaded;
  dialog_frame.textured = loaded;
}

void InventoryWindow::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  if (const auto size = lookup(std::string(kTabImage))) {
    tab_size = {static_cast<float>(size->width), static_cast<float>(size->height)};
  }
  dialog_frame.set_texture_sizes(lookup);
}

ui_core::Vec2 InventoryWindow::window_size() const {
  const float tabs = tab_size.x > 0.0F ? tab_size.x + 12.0F : 32.0F;
  return {tabs + static_cast<float>(columns) * kCell + 25.0F,
          static_cast<float>(rows) * kCell + 44.0F};
}

std::span<const std::string_view> InventoryWindow::grf_texture_paths() {
  static const std::vector<std::string_view> paths = [] {
    auto out = joined_paths(kInventoryWindowOwnPaths, helper::scrollbar::grf_texture_paths());
    const auto prompt = InputDialog::grf_texture_paths();
    out.insert(out.end(), prompt.begin(), prompt.end());
    return out;
  }();
  return paths;
}

void InventoryWindow::open_cart_qty_dialog(std::int16_t cart_index, std::int16_t amount,
                                           std::string_view item_name) {
  qty_dialog = amount_prompt(inventory_id::kAmountPrompt, amount, item_name, dialog_frame);
  qty_index = cart_index;
}

bool InventoryWindow::wants_escape(const WindowData& /*data*/) const { return open; }

std::vector<GameEvent> InventoryWindow::on_escape(const WindowData& /*data*/) {
  if (qty_dialog) {
    qty_dialog.reset();
  } else {
    open = false;
  }
  return {};
}

bool InventoryWindow::owns_keyboard(const WindowData& /*data*/) const {
  return qty_dialog.has_value();
}

std::vector<GameEvent> InventoryWindow::build(ui_core::UiFrame& frame, const WindowData& data) {
  std::vector<GameEvent> out;
  if (!open) {
    qty_dialog.reset();
    return out;
  }
  const chrome::TexturesFlagScope look(frame, has_textures);
  auto& character = data.character;
  auto& inventory = character.inventory;

  const float tw = tab_size.x > 0.0F ? tab_size.x : 20.0F;
  const float grid_w = static_cast<float>(columns) * kCell;
  const float grid_h = static_cast<float>(rows) * kCell;
  const float width = tw + 12.0F + grid_w + 13.0F + 12.0F;
  const float body_h = grid_h + 8.0F;
  const float height = collapsed ? kTitleBarHeight : grid_h + 44.0F;
  const auto first = first_places::inventory(frame);
  const ui_core::Rect rect =
      frame.window_at(inventory_id::kWindow, width, height, kTitleBarHeight, first.x, first.y);
  frame.interact(inventory_id::kWindow, rect);
  const float x = rect.x;
  const float y = rect.y;

  // Title bar, with the collapse and close boxes.
  const auto boxes =
      chrome::draw_collapsible_titlebar(frame, x, y, width, "Inventário", has_textures,
                                        inventory_id::kCollapse, inventory_id::kClose);
  if (boxes.collapse_clicked) collapsed = !collapsed;
  if (boxes.close_clicked) {
    open = false;
    return out;
  }
  // Collapsed, everything below the title bar waits, an open prompt too.
  if (collapsed) return out;

  // The body and the grid of the selected tab.
  chrome::draw_container(frame, x + tw, y + kTitleBarHeight, grid_w + 37.0F, body_h, has_textures);
  const auto items = inventory.filtered_items();
  std::size_t max_first = largest_first_row(items.size(), columns, rows);
  scroll_row = std::min(scroll_row, max_first);

  const bool storage_open = character.storage.open;
  const float grid_x = x + tw + 12.0F;
  const float grid_y = y + 21.0F;
  // The chrome, the scrollbar and a call per picture fit without growing
  // the list again.
  frame.draw_calls.reserve(frame.draw_calls.size() + rows * columns + 32);
  item_cell::draw_slots(frame, grid_x + 4, grid_y + 4, columns, rows, kCell, has_textures);
  item_cell::Icons icons(rows * columns);
  item_cell::Amounts amounts(rows * columns);
  for (std::size_t i = 0; i < rows * columns; ++i) {
    const float cx = grid_x + kCell * static_cast<float>(i % columns);
    const float cy = grid_y + kCell * static_cast<float>(i / columns);
    const auto hit = frame.interact(inventory_id::kFirstCell + static_cast<ui_core::WidgetId>(i),
                                    {cx, cy, kCell, kCell});
    const std::size_t at = scroll_row * columns + i;
    if (at >= items.size()) continue;
    const Item& item = *items[at];
    icons.add(cx + 4, cy + 4, item);
    amounts.add(frame.font, cx + 4, cy + 4, item.amount);
    if (hit.hovered) {
      const auto name = item_cell::display_name(item, &data.tables, character.name_cache);
      frame.tooltip(cx, cy - 24, item_cell::tooltip_text(name, item.amount));
    }
    if (hit.clicked && (item.wear_state == 0 || item.item_type == ItemType::Ammo)) {
      frame.drag_source(drag_kind::kInventory, item_cell::drag_value(item),
                        item.icon_path().value_or(std::string()), item_cell::kSlotSize,
                        item_cell::kSlotSize);
    }
    if (hit.right_clicked) {
      out.push_back(
          GameEvent::make(events::ShowInventoryItemInfo{static_cast<std::uint16_t>(item.index)}));
    }
    if (hit.double_clicked) {
      if (auto intent = double_click_intent(item, storage_open)) out.push_back(std::move(*intent));
    }
  }
  icons.draw(frame);
  amounts.draw(frame);

  // What other windows drop on the grid.
  if (const auto drop = frame.drop_zone({grid_x, grid_y, grid_w, grid_h})) {
    const std::int16_t index = item_cell::dropped_index(drop->value);
    switch (drop->kind) {
      case drag_kind::kStorage:
        out.push_back(GameEvent::make(events::WithdrawFromStorage{index}));
        break;
      case drag_kind::kCart:
        if (const Item* cart_item = character.cart.get_item(index)) {
          if (const auto moved =
                  amount_without_prompt(cart_item->amount, data.no_item_amount_question)) {
            out.push_back(GameEvent::make(events::MoveItemFromCart{index, *moved}));
          } else {
            open_cart_qty_dialog(index, cart_item->amount, cart_item->name);
          }
        }
        break;
      case drag_kind::kEquipment:
        out.push_back(
            GameEvent::make(events::UnequipItem{static_cast<std::uint16_t>(drop->value)}));
        break;
      default:
        break;
    }
  }

  if (max_first > 0) {
    scroll_row = helper::scrollbar::scrollbar(
        frame, {inventory_id::kScrollUp, inventory_id::kScrollDown, inventory_id::kScrollTrack},
        scroll_row, rows, max_first, {x + tw, y + kTitleBarHeight, grid_w + 37.0F, body_h},
        x + width - 14.0F, y + kTitleBarHeight, body_h);
  }

  // Footer with the entry count, then the tab column.
  const float footer_y = y + kTitleBarHeight + body_h;
  chrome::draw_footer(frame, x, footer_y, width, kFooterHeight, has_textures);
  frame.text(x + tw + 4, footer_y + 14,
             fmt::format("Num: {}/{}", inventory.items.size(), kInventoryCapacity), kBlack);
  chrome::push_quad(frame, x, y + kTitleBarHeight, tw, body_h, kWhite);
  const float th = (tab_size.y > 0.0F ? tab_size.y : body_h) / 3.0F;
  for (std::uint8_t k = 0; k < kTabLabels.size(); ++k) {
    const float ty = y + kTitleBarHeight + static_cast<float>(k) * th;
    const auto hit = frame.interact(inventory_id::kFirstTab + k, {x, ty, tw, th});
    if (hit.hovered) frame.pointer_on_control = true;
    helper::fallback::cell(frame, x, ty, tw, th, hit.hovered || inventory.tab_filter == k);
    chrome::tab_label(frame, {x, ty, tw, th}, ty + th / 2 + 4, kTabLabels[k], kBlack);
    if (hit.clicked && inventory.tab_filter != k) {
      inventory.tab_filter = k;
      scroll_row = 0;
    }
  }

  // The resize grip: whole cells, measured from where the drag began.
  const auto grip = frame.resize_handle(inventory_id::kResizeGrip,
                                        {x + width - kGrip, footer_y + 6, kGrip, kGrip});
  if (grip.started) resize_start = std::pair{columns, rows};
  if (grip.dragging && resize_start) {
    const auto new_columns = resized(grip.delta.x, resize_start->first, kMinColumns, kMaxColumns);
    const auto new_rows = resized(grip.delta.y, resize_start->second, kMinRows, kMaxRows);
    if (new_columns != columns || new_rows != rows) {
      columns = new_columns;
      rows = new_rows;
      max_first = largest_first_row(items.size(), columns, rows);
      scroll_row = std::min(scroll_row, max_first);
    }
  }

  if (qty_dialog) {
    const auto answer = qty_dialog->build(frame);
    if (answer == InputDialogAnswer::Ok) {
      const std::int16_t amount = qty_dialog->value_i16().value_or(0);
      if (amount > 0) out.push_back(GameEvent::make(events::MoveItemFromCart{qty_index, amount}));
    }
    if (answer != InputDialogAnswer::None) qty_dialog.reset();
  }
  return out;
}

}  // namespace kelvanor::ui_component::game
