#include <kelvanor/game/character.hpp>
#include <kelvanor/game/data_table/data_tables.hpp>
#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/item.hpp>
#include <kelvanor/ui_component/game/item_window_ids.hpp>
#include <kelvanor/ui_component/game/storage_window.hpp>
#include <kelvanor/ui_component/helper/fallback.hpp>
#include <kelvanor/ui_component/helper/scrollbar.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>

#include "game/item_cell.hpp"
#include "game/window_place.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <string>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;
namespace chrome = helper::window_chrome;
using events::GameEvent;
constexpr ui_core::Color kStorageText = {0.0F, 0.0F, 0.0F, 1.0F};
using ::kelvanor::game::Item;

#define KELVANOR_UI "data/texture/유저인터페이스/"
#define KELVANOR_BASIC KELVANOR_UI "basic_interface/"
constexpr std::string_view kStorageTabImage = KELVANOR_BASIC "tab_itm_01.bmp";
constexpr std::array<std::string_view, 3> kStorageCloseImages = {KELVANOR_BASIC "btn_close.bmp",
                                                                 KELVANOR_BASIC "btn_close_a.bmp",
                                                                 KELVANOR_BASIC "btn_close_b.bmp"};
constexpr std::array<std::string_view, 10> kStorageWindowOwnPaths = {
    KELVANOR_BASIC "titlebar_mid.bmp",
    item_cell::kSlotImage,
    KELVANOR_BASIC "btnbar_mid2.bmp",
    ui_core::kResizeGripImage,
    kStorageCloseImages[0],
    kStorageCloseImages[1],
    kStorageCloseImages[2],
    kStorageTabImage,
    KELVANOR_BASIC "tab_itm_02.bmp",
    KELVANOR_BASIC "tab_itm_03.bmp",
};
#undef KELVANOR_BASIC
#undef KELVANOR_UI

constexpr float kStorageWidth = 280.0F;
constexpr float kStorageRow = 32.0F;
constexpr float kStorageFooter = 27.0F;
constexpr float kStorageGrip = 13.0F;
constexpr std::array<std::string_view, 3> kStorageTabLabels = {"Usar", "Equip.", "Etc"};
constexpr ui_core::Color kStorageFull = {0.7F, 0.1F, 0.1F, 1.0F};
constexpr ui_core::Color kStorageUnidentified = {0.5F, 0.5F, 0.5F, 1.0F};
// How many inventory entries leave no room for an item that joins no stack.
constexpr std::size_t kStorageInventoryLimit = 100;

const Item* find_storage_item(const std::vector<Item>& items, std::int16_t index) {
  const auto it = std::ranges::find(items, index, &Item::index);
  return it == items.end() ? nullptr : &*it;
}

// A grip drag of `delta` pixels from `start` rows, rounded half away from
// zero; no number, or fewer than none, counts as 0 (`set_rows` keeps the
// result within the row range).
std::size_t storage_rows_after(float delta, std::size_t start) {
  const float rows = std::round(static_cast<float>(start) + delta / kStorageRow);
  if (!(rows > 0.0F)) return 0;
  return static_cast<std::size_t>(std::fmin(rows, static_cast<float>(StorageWindow::kMaxRows)));
}

}  // namespace

std::span<const std::string_view> StorageWindow::grf_texture_paths() {
  static const std::vector<std::string_view> paths = [] {
    auto out = joined_paths(kStorageWindowOwnPaths, helper::scrollbar::grf_texture_paths());
    const auto prompt = InputDialog::grf_texture_paths();
    out.insert(out.end(), prompt.begin(), prompt.end());
    return out;
  }();
  return paths;
}

void StorageWindow::set_has_grf_textures(bool loaded) {
  has_textures = loaded;
  dialog_frame.textured = loaded;
}

void StorageWindow::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  read_size(lookup, kStorageTabImage, tab_size);
  read_size(lookup, kStorageCloseImages[0], close_size);
  dialog_frame.set_texture_sizes(lookup);
}

void StorageWindow::set_rows(std::size_t n) { rows = std::clamp(n, kMinRows, kMaxRows); }

void StorageWindow::open_qty_dialog(QtyKind kind, std::int16_t index, std::int16_t amount,
                                    std::string_view item_name) {
  qty_dialog = amount_prompt(storage_id::kAmountPrompt, amount, item_name, dialog_frame);
  qty_kind = kind;
  qty_index = index;
}

bool StorageWindow::wants_escape(const WindowData& data) const {
  return data.character.storage.open;
}

std::vector<GameEvent> StorageWindow::on_escape(const WindowData& data) {
  std::vector<GameEvent> out;
  if (qty_dialog) {
    qty_dialog.reset();
    return out;
  }
  data.character.storage.clear();
  out.push_back(GameEvent::from_kind(events::GameEventKind::CloseStorage));
  return out;
}

bool StorageWindow::owns_keyboard(const WindowData& /*data*/) const {
  return qty_dialog.has_value();
}

std::vector<GameEvent> StorageWindow::begin_deposit_body(const WindowData& data,
                                                         std::int16_t index) {
  std::vector<GameEvent> out;
  const Item* item = data.character.inventory.get_item(index);
  if (item == nullptr || item->amount < 1) return out;
  if (item->amount == 1) {
    out.push_back(GameEvent::make(events::MoveItemToStorage{index, 1}));
  } else {
    open_qty_dialog(kFromInventory, index, item->amount, item->name);
  }
  return out;
}

std::vector<GameEvent> StorageWindow::begin_withdraw(const WindowData& data, std::int16_t index) {
  std::vector<GameEvent> out;
  const Item* item = find_storage_item(data.character.storage.items, index);
  if (item == nullptr) return out;
  const auto& carried = data.character.inventory.items;
  // An item that joins a stack already carried takes no new entry.
  const bool joins_a_stack = std::ranges::any_of(carried, [&](const Item& held) {
    return held.item_id == item->item_id && ::kelvanor::game::item::is_stackable(held.item_type);
  });
  if (!joins_a_stack && carried.size() >= kStorageInventoryLimit) {
    out.push_back(GameEvent::make(events::SystemMessage{"Cannot withdraw: inventory is full."}));
  } else if (item->amount <= 1) {
    out.push_back(GameEvent::make(events::MoveItemFromStorage{index, 1}));
  } else {
    open_qty_dialog(kToInventory, index, item->amount, item->name);
  }
  return out;
}

std::vector<GameEvent> StorageWindow::build(ui_core::UiFrame& frame, const WindowData& data) {
  std::vector<GameEvent> out;
  auto& character = data.character;
  auto& storage = character.storage;
  if (!storage.open) {
    qty_dialog.reset();
    return out;
  }
  const chrome::TexturesFlagScope look(frame, has_textures);
  // The prompt holds the pointer: the list under it gets none.
  if (qty_dialog) {
    const std::array<ui_core::WidgetId, 1> modal = {storage_id::kAmountPrompt + 3};
    frame.set_modal(modal);
  }

  const float list_h = static_cast<float>(rows) * kStorageRow;
  const float height = list_h + 44.0F;
  const ui_core::Rect rect =
      frame.window_at(storage_id::kWindow, kStorageWidth, height, kTitleBarHeight, 320, 80);
  frame.interact(storage_id::kWindow, rect);
  const float x = rect.x;
  const float y = rect.y;
  const float tw = tab_size.x;
  const float th = tab_size.y / 3.0F;
  const float lx = x + tw + 16.0F;
  const float lw = kStorageWidth - tw - 29.0F;
  const float top = y + kTitleBarHeight;

  chrome::draw_titlebar(frame, x, y, kStorageWidth, kTitleBarHeight, has_textures);
  frame.text(x + 17, y + 14, "Armazém", kStorageText);
  chrome::draw_container(frame, x, top, kStorageWidth, list_h, has_textures);

  // 1. Tabs: a new tab starts at its top.
  for (std::uint8_t k = 0; k < kStorageTabLabels.size(); ++k) {
    const float ty = top + static_cast<float>(k) * th;
    const auto hit = frame.interact(storage_id::kFirstTab + k, {x, ty, tw, th});
    if (hit.hovered) frame.pointer_on_control = true;
    if (hit.clicked && tab != k) {
      tab = k;
      scroll_row = 0;
    }
    helper::fallback::cell(frame, x, ty, tw, th, hit.hovered || tab == k);
    const std::string_view label = kStorageTabLabels[k];
    frame.text(x + (tw - frame.font.measure_text(label)) / 2, ty + th / 6 + 4, label, kStorageText);
  }

  // 2. The tab's items, in storage order.
  std::vector<const Item*> items;
  for (const Item& item : storage.items) {
    if (::kelvanor::game::item::tab_of(item.item_type) == tab) items.push_back(&item);
  }
  const std::size_t max_first = items.size() > rows ? items.size() - rows : 0;
  scroll_row = std::min(scroll_row, max_first);

  // 3. The rows.
  item_cell::draw_slots(frame, lx + 2, top + 4, 1, rows, kStorageRow, has_textures);
  item_cell::Icons icons(rows);
  const Item* drag_candidate = nullptr;
  const Item* withdraw = nullptr;
  for (std::size_t r = 0; r < rows && scroll_row + r < items.size(); ++r) {
    const Item& item = *items[scroll_row + r];
    const float row_top = top + static_cast<float>(r) * kStorageRow;
    icons.add(lx + 2, row_top + 4, item);
    const auto name = item_cell::display_name(item, &data.tables, character.name_cache);
    frame.text(lx + 30, row_top + 20, name, item.identified ? kStorageText : kStorageUnidentified);
    const auto hit = frame.interact(storage_id::kFirstRow + static_cast<ui_core::WidgetId>(r),
                                    {lx, row_top, lw, kStorageRow});
    if (hit.hovered) {
      frame.pointer_on_control = true;
      frame.tooltip(lx, row_top - 4, item_cell::listed_tooltip_text(name, item.amount));
    }
    if (hit.clicked) drag_candidate = &item;
    if (hit.right_clicked) out.push_back(GameEvent::make(events::ShowItemInfo{item}));
    if (hit.double_clicked) withdraw = &item;
  }
  icons.draw(frame);
  // The amounts over the icons, as every item grid draws them.
  for (std::size_t r = 0; r < rows && scroll_row + r < items.size(); ++r) {
    const float row_top = top + static_cast<float>(r) * kStorageRow;
    frame.text_right(lx + 28, row_top + 26, fmt::to_string(items[scroll_row + r]->amount),
                     kStorageText);
  }

  // 4. A pressed row can be dragged out.
  if (drag_candidate != nullptr) {
    frame.drag_source(drag_kind::kStorage, item_cell::drag_value(*drag_candidate),
                      drag_candidate->icon_path().value_or(std::string()), item_cell::kSlotSize,
                      item_cell::kSlotSize);
  }
  // 5. A double click takes the item out.
  if (withdraw != nullptr) {
    auto taken = begin_withdraw(data, withdraw->index);
    std::ranges::move(taken, std::back_inserter(out));
  }

  // 6. What the inventory and the cart drop on the list.
  if (const auto drop = frame.drop_zone({lx, top, lw, list_h})) {
    const std::int16_t index = item_cell::dropped_index(drop->value);
    if (drop->kind == drag_kind::kInventory) {
      if (const Item* item = character.inventory.get_item(index)) {
        if (item->amount <= 1) {
          out.push_back(GameEvent::make(events::MoveItemToStorage{index, 1}));
        } else {
          open_qty_dialog(kFromInventory, index, item->amount, item->name);
        }
      }
    } else if (drop->kind == drag_kind::kCart) {
      if (const Item* item = character.cart.get_item(index)) {
        if (item->amount <= 1) {
          out.push_back(GameEvent::make(events::MoveCartItemToStorage{index, 1}));
        } else {
          open_qty_dialog(kFromCart, index, item->amount, item->name);
        }
      }
    }
  }

  // 7. The scrollbar, while the tab holds more items than rows.
  if (max_first > 0) {
    scroll_row = helper::scrollbar::scrollbar(
        frame, {storage_id::kScrollUp, storage_id::kScrollDown, storage_id::kScrollTrack},
        scroll_row, rows, max_first, {x, top, kStorageWidth, list_h}, x + kStorageWidth - 13.0F,
        top, list_h);
  }

  // 8. Footer, fill count, Close and the resize grip.
  const float footer_y = top + list_h;
  chrome::draw_footer(frame, x, footer_y, kStorageWidth, kStorageFooter, has_textures);
  // The server's counts are signed 16-bit numbers.
  const auto count = static_cast<std::int16_t>(storage.count);
  const auto capacity = static_cast<std::int16_t>(storage.max_count);
  const bool full = capacity > 0 && count >= capacity;
  frame.text(x + 6, footer_y + 18, fmt::format("{}/{}", count, capacity),
             full ? kStorageFull : kStorageText);
  const ui_core::Rect close{x + kStorageWidth - close_size.x - 17.0F,
                            footer_y + (kStorageFooter - close_size.y) / 2, close_size.x,
                            close_size.y};
  const bool close_clicked = frame
                                 .button(storage_id::kClose, close, kStorageCloseImages[0],
                                         kStorageCloseImages[1], kStorageCloseImages[2], "Close")
                                 .clicked;
  const auto grip = frame.resize_handle(
      storage_id::kResizeGrip,
      {x + kStorageWidth - kStorageGrip, y + height - kStorageGrip, kStorageGrip, kStorageGrip});
  if (grip.started) {
    resizing = true;
    resize_start_rows = rows;
  }
  if (grip.dragging && resizing) set_rows(storage_rows_after(grip.delta.y, resize_start_rows));

  // 9. The prompt.
  if (qty_dialog) {
    const auto answer = qty_dialog->build(frame);
    if (answer == InputDialogAnswer::Ok) {
      const std::int16_t amount = qty_dialog->value_i16().value_or(0);
      if (amount > 0) {
        switch (qty_kind) {
          case kToInventory:
            out.push_back(GameEvent::make(events::MoveItemFromStorage{qty_index, amount}));
            break;
          case kFromInventory:
            out.push_back(GameEvent::make(events::MoveItemToStorage{qty_index, amount}));
            break;
          case kFromCart:
            out.push_back(GameEvent::make(events::MoveCartItemToStorage{qty_index, amount}));
            break;
          default:
            break;
        }
      }
    }
    if (answer != InputDialogAnswer::None) qty_dialog.reset();
  }

  // 10. Close: storage is gone from the next frame on.
  if (close_clicked) {
    storage.clear();
    qty_dialog.reset();
    out.push_back(GameEvent::from_kind(events::GameEventKind::CloseStorage));
  }
  return out;
}

}  // namespace kelvanor::ui_component::game
