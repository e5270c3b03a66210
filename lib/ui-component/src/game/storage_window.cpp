#include <kelvanor/game/character.hpp>
#include <kelvanor/game/data_table/data_tables.hpp>
#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/item.hpp>
#include <kelvanor/ui_component/game/first_places.hpp>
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

namespace storage_window {

// The request that moves `amount` of the item at `index` the way `kind`
// names.
std::optional<GameEvent> move_of(std::uint16_t kind, std::int16_t index, std::int16_t amount) {
  switch (kind) {
    case StorageWindow::kToInventory:
      return GameEvent::make(events::MoveItemFromStorage{index, amount});
    case StorageWindow::kFromInventory:
      return GameEvent::make(events::MoveItemToStorage{index, amount});
    case StorageWindow::kFromCart:
      return GameEvent::make(events::MoveCartItemToStorage{index, amount});
    default:
      return std::nullopt;
  }
}

}  // namespace storage_window

std::optional<GameEvent> StorageWindow::ask_amount(const WindowData& data, QtyKind kind,
                                                   std::int16_t index, const Item& item) {
  if (const auto moved = amount_without_prompt(item.amount, data.no_item_amount_question)) {
    return storage_window::move_of(kind, index, *moved);
  }
  open_qty_dialog(kind, index, item.amount, item.name);
  return std::nullopt;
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
  if (auto move = ask_amount(data, kFromInventory, index, *item)) out.push_back(std::move(*move));
  return out;
}

std::vector<GameEvent> StorageWindow::begin_withdraw(const WindowData& data, std::int16_t index) {
  std::vector<GameEvent> out;
  const Item* item = data.character.storage.get_item(index);
  if (item == nullptr) return out;
  const auto& carried = data.character.inventory.items;
  // An item that joins a stack already carried takes no new entry.
  const bool joins_a_stack = std::ranges::any_of(carried, [&](const Item& held) {
    return held.item_id == item->item_id && ::kelvanor::game::item::is_stackable(held.item_type);
  });
  if (!joins_a_stack && carried.size() >= kStorageInventoryLimit) {
    out.push_back(GameEvent::make(events::SystemMessage{"Cannot withdraw: inventory is full."}));
  } else if (auto move = ask_amount(data, kToInventory, index, *item)) {
    out.push_back(std::move(*move));
  }
  return out;
}

namespace storage_window {

// Where the window's parts stand this frame.
struct Layout {
  float x = 0.0F;
  float y = 0.0F;
  float height = 0.0F;
  float list_h = 0.0F;
  float top = 0.0F;  // under the title bar
  float tab_w = 0.0F;
  float tab_h = 0.0F;  // each of the three tabs
  float list_x = 0.0F;
  float list_w = 0.0F;
};

Layout place(ui_core::UiFrame& frame, const StorageWindow& window) {
  Layout l;
  l.list_h = static_cast<float>(window.rows) * kStorageRow;
  l.height = l.list_h + 44.0F;
  const auto first = first_places::storage(frame);
  const ui_core::Rect rect = frame.window_at(storage_id::kWindow, kStorageWidth, l.height,
                                             kTitleBarHeight, first.x, first.y);
  frame.interact(storage_id::kWindow, rect);
  l.x = rect.x;
  l.y = rect.y;
  l.tab_w = window.tab_size.x;
  l.tab_h = window.tab_size.y / 3.0F;
  l.list_x = l.x + l.tab_w + 16.0F;
  l.list_w = kStorageWidth - l.tab_w - 29.0F;
  l.top = l.y + kTitleBarHeight;
  return l;
}

// The tabs: a new tab starts at its top.
void build_tabs(ui_core::UiFrame& frame, StorageWindow& window, const Layout& l) {
  for (std::uint8_t k = 0; k < kStorageTabLabels.size(); ++k) {
    const float ty = l.top + static_cast<float>(k) * l.tab_h;
    const auto hit = frame.interact(storage_id::kFirstTab + k, {l.x, ty, l.tab_w, l.tab_h});
    if (hit.hovered) frame.pointer_on_control = true;
    if (hit.clicked && window.tab != k) {
      window.tab = k;
      window.scroll_row = 0;
    }
    helper::fallback::cell(frame, l.x, ty, l.tab_w, l.tab_h, hit.hovered || window.tab == k);
    chrome::tab_label(frame, {l.x, ty, l.tab_w, l.tab_h}, ty + l.tab_h / 6 + 4,
                      kStorageTabLabels[k], kStorageText);
  }
}

// What the rows were pressed for this frame.
struct RowPicks {
  const Item* dragged = nullptr;
  const Item* withdrawn = nullptr;
};

// The rows of the tab's items from the scroll position on: drawn, with
// their tooltips; a right click asks for the item's information.
RowPicks build_rows(ui_core::UiFrame& frame, const StorageWindow& window, const WindowData& data,
                    std::span<const Item* const> items, const Layout& l,
                    std::vector<GameEvent>& out) {
  const auto rows = window.rows;
  item_cell::draw_slots(frame, l.list_x + 2, l.top + 4, 1, rows, kStorageRow, window.has_textures);
  item_cell::Icons icons(rows);
  RowPicks picks;
  for (std::size_t r = 0; r < rows && window.scroll_row + r < items.size(); ++r) {
    const Item& item = *items[window.scroll_row + r];
    const float row_top = l.top + static_cast<float>(r) * kStorageRow;
    icons.add(l.list_x + 2, row_top + 4, item);
    const auto name = item_cell::display_name(item, &data.tables, data.character.name_cache);
    frame.text(l.list_x + 30, row_top + 20, name,
               item.identified ? kStorageText : kStorageUnidentified);
    const auto hit = frame.interact(storage_id::kFirstRow + static_cast<ui_core::WidgetId>(r),
                                    {l.list_x, row_top, l.list_w, kStorageRow});
    if (hit.hovered) {
      frame.pointer_on_control = true;
      frame.tooltip(l.list_x, row_top - 4, item_cell::listed_tooltip_text(name, item.amount));
    }
    if (hit.clicked) picks.dragged = &item;
    if (hit.right_clicked) out.push_back(GameEvent::make(events::ShowItemInfo{item}));
    if (hit.double_clicked) picks.withdrawn = &item;
  }
  icons.draw(frame);
  // The amounts over the icons, as every item grid draws them.
  for (std::size_t r = 0; r < rows && window.scroll_row + r < items.size(); ++r) {
    const float row_top = l.top + static_cast<float>(r) * kStorageRow;
    frame.text_right(l.list_x + 28, row_top + 26,
                     fmt::to_string(items[window.scroll_row + r]->amount), kStorageText);
  }
  return picks;
}

// What the inventory and the cart drop on the list: one at once, a stack
// through the amount prompt.
void take_drop(ui_core::UiFrame& frame, StorageWindow& window, const WindowData& data,
               const Layout& l, std::vector<GameEvent>& out) {
  const auto drop = frame.drop_zone({l.list_x, l.top, l.list_w, l.list_h});
  if (!drop) return;
  const std::int16_t index = item_cell::dropped_index(drop->value);
  const auto& character = data.character;
  std::optional<GameEvent> move;
  if (drop->kind == drag_kind::kInventory) {
    if (const Item* item = character.inventory.get_item(index)) {
      move = window.ask_amount(data, StorageWindow::kFromInventory, index, *item);
    }
  } else if (drop->kind == drag_kind::kCart) {
    if (const Item* item = character.cart.get_item(index)) {
      move = window.ask_amount(data, StorageWindow::kFromCart, index, *item);
    }
  }
  if (move) out.push_back(std::move(*move));
}

// The footer: fill count, Close and the resize grip; true when Close was
// clicked.
bool build_footer(ui_core::UiFrame& frame, StorageWindow& window, const WindowData& data,
                  const Layout& l) {
  const float footer_y = l.top + l.list_h;
  chrome::draw_footer(frame, l.x, footer_y, kStorageWidth, kStorageFooter, window.has_textures);
  // The server's counts are signed 16-bit numbers.
  const auto& storage = data.character.storage;
  const auto count = static_cast<std::int16_t>(storage.count);
  const auto capacity = static_cast<std::int16_t>(storage.max_count);
  const bool full = capacity > 0 && count >= capacity;
  frame.text(l.x + 6, footer_y + 18, fmt::format("{}/{}", count, capacity),
             full ? kStorageFull : kStorageText);
  const auto& close_size = window.close_size;
  const ui_core::Rect close{l.x + kStorageWidth - close_size.x - 17.0F,
                            footer_y + (kStorageFooter - close_size.y) / 2, close_size.x,
                            close_size.y};
  const bool close_clicked = frame
                                 .button(storage_id::kClose, close, kStorageCloseImages[0],
                                         kStorageCloseImages[1], kStorageCloseImages[2], "Close")
                                 .clicked;
  const auto grip = frame.resize_handle(
      storage_id::kResizeGrip, {l.x + kStorageWidth - kStorageGrip, l.y + l.height - kStorageGrip,
                                kStorageGrip, kStorageGrip});
  if (grip.started) {
    window.resizing = true;
    window.resize_start_rows = window.rows;
  }
  if (grip.dragging && window.resizing) {
    window.set_rows(storage_rows_after(grip.delta.y, window.resize_start_rows));
  }
  return close_clicked;
}

// The amount prompt: a confirmed amount above 0 moves that many of the
// prompt's item; any answer closes it.
void answer_prompt(ui_core::UiFrame& frame, StorageWindow& window, std::vector<GameEvent>& out) {
  const auto answer = window.qty_dialog->build(frame);
  if (answer == InputDialogAnswer::Ok) {
    const std::int16_t amount = window.qty_dialog->value_i16().value_or(0);
    const std::int16_t index = window.qty_index;
    if (amount > 0) {
      if (auto move = move_of(window.qty_kind, index, amount)) out.push_back(std::move(*move));
    }
  }
  if (answer != InputDialogAnswer::None) window.qty_dialog.reset();
}

}  // namespace storage_window

std::vector<GameEvent> StorageWindow::build(ui_core::UiFrame& frame, const WindowData& data) {
  using namespace storage_window;
  std::vector<GameEvent> out;
  auto& storage = data.character.storage;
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

  const Layout l = place(frame, *this);
  chrome::draw_titlebar(frame, l.x, l.y, kStorageWidth, kTitleBarHeight, has_textures);
  frame.text(l.x + 17, l.y + 14, "Armazém", kStorageText);
  chrome::draw_container(frame, l.x, l.top, kStorageWidth, l.list_h, has_textures);
  build_tabs(frame, *this, l);

  // The tab's items, in storage order.
  std::vector<const Item*> items;
  for (const Item& item : storage.items) {
    if (::kelvanor::game::item::tab_of(item.item_type) == tab) items.push_back(&item);
  }
  const std::size_t max_first = items.size() > rows ? items.size() - rows : 0;
  scroll_row = std::min(scroll_row, max_first);

  const RowPicks picks = build_rows(frame, *this, data, items, l, out);
  // A pressed row can be dragged out; a double click takes the item out.
  if (picks.dragged != nullptr) {
    frame.drag_source(drag_kind::kStorage, item_cell::drag_value(*picks.dragged),
                      picks.dragged->icon_path().value_or(std::string()), item_cell::kSlotSize,
                      item_cell::kSlotSize);
  }
  if (picks.withdrawn != nullptr) {
    auto taken = begin_withdraw(data, picks.withdrawn->index);
    std::ranges::move(taken, std::back_inserter(out));
  }
  take_drop(frame, *this, data, l, out);

  // The scrollbar, while the tab holds more items than rows.
  if (max_first > 0) {
    scroll_row = helper::scrollbar::scrollbar(
        frame, {storage_id::kScrollUp, storage_id::kScrollDown, storage_id::kScrollTrack},
        scroll_row, rows, max_first, {l.x, l.top, kStorageWidth, l.list_h},
        l.x + kStorageWidth - 13.0F, l.top, l.list_h);
  }

  const bool close_clicked = build_footer(frame, *this, data, l);
  if (qty_dialog) answer_prompt(frame, *this, out);

  // Close: storage is gone from the next frame on.
  if (close_clicked) {
    storage.clear();
    qty_dialog.reset();
    out.push_back(GameEvent::from_kind(events::GameEventKind::CloseStorage));
  }
  return out;
}

}  // namespace kelvanor::ui_component::game
