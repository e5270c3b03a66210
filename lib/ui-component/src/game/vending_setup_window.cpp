#include <kelvanor/formats/text.hpp>
#include <kelvanor/game/character.hpp>
#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/production.hpp>
#include <kelvanor/ui_component/game/item_window_ids.hpp>
#include <kelvanor/ui_component/game/vending_setup_window.hpp>
#include <kelvanor/ui_component/helper/fallback.hpp>
#include <kelvanor/ui_component/helper/format.hpp>
#include <kelvanor/ui_component/helper/scrollbar.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>

#include "game/item_cell.hpp"
#include "game/window_place.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;
namespace chrome = helper::window_chrome;
namespace ids = vending_setup_window;
using events::GameEvent;
using events::GameEventKind;
using ::kelvanor::game::Item;

#define KELVANOR_UI "data/texture/유저인터페이스/"
constexpr std::array<std::string_view, 3> kVendingOkFaces = {
    KELVANOR_UI "btn_ok.bmp", KELVANOR_UI "btn_ok_a.bmp", KELVANOR_UI "btn_ok_b.bmp"};
constexpr std::array<std::string_view, 3> kVendingCancelFaces = {
    KELVANOR_UI "btn_cancel.bmp", KELVANOR_UI "btn_cancel_a.bmp", KELVANOR_UI "btn_cancel_b.bmp"};
constexpr std::array<std::string_view, 3> kVendingResetFaces = {
    KELVANOR_UI "basic_interface/seekparty/btn_clear_a.bmp",
    KELVANOR_UI "basic_interface/seekparty/btn_clear_b.bmp",
    KELVANOR_UI "basic_interface/seekparty/btn_clear_c.bmp"};

constexpr std::array<std::string_view, 19> kVendingSetupWindowPaths = {
    KELVANOR_UI "basic_interface/titlebar_mid.bmp",
    item_cell::kSlotImage,
    KELVANOR_UI "basic_interface/sys_base_off.bmp",
    KELVANOR_UI "basic_interface/sys_base_on.bmp",
    kVendingOkFaces[0],
    kVendingOkFaces[1],
    kVendingOkFaces[2],
    kVendingCancelFaces[0],
    kVendingCancelFaces[1],
    kVendingCancelFaces[2],
    kVendingResetFaces[0],
    kVendingResetFaces[1],
    kVendingResetFaces[2],
    KELVANOR_UI "scroll0up.bmp",
    KELVANOR_UI "scroll0down.bmp",
    KELVANOR_UI "scroll0mid.bmp",
    KELVANOR_UI "scroll0bar_up.bmp",
    KELVANOR_UI "scroll0bar_mid.bmp",
    KELVANOR_UI "scroll0bar_down.bmp",
};
#undef KELVANOR_UI

constexpr float kSetupWidth = 440.0F;
constexpr float kSetupHeight = 215.0F;
constexpr float kSetupRowHeight = 32.0F;
constexpr std::size_t kSetupVisibleRows = 4;
constexpr float kSetupListWidth = 428.0F;
constexpr float kSetupCell = 22.0F;
constexpr float kPriceWidth = 96.0F;
constexpr std::size_t kPriceDigits = 9;

constexpr float kAvailableWidth = 285.0F;
constexpr float kAvailableHeight = 161.0F;
constexpr float kAvailableCell = 32.0F;
constexpr std::size_t kAvailableColumns = 8;
constexpr std::size_t kAvailableRows = 4;

constexpr ui_core::Color kVendingText = {0.0F, 0.0F, 0.0F, 1.0F};
constexpr ui_core::Color kVendingHint = {0.5F, 0.5F, 0.5F, 1.0F};

void vending_clear_field(ui_core::TextInput& field) {
  field.text.clear();
  field.cursor = 0;
  field.selection_anchor.reset();
}

ui_core::TextFieldStyle vending_field_style(bool textured) {
  if (textured) return ui_core::text_field_style::Shaded{};
  return ui_core::text_field_style::Themed{};
}

// A slot's price: "," removed, white space trimmed, then a signed 32-bit
// decimal with an optional sign; none when it does not read.
std::optional<std::int32_t> vending_price(std::string_view text) {
  std::string plain;
  for (const char c : text) {
    if (c != ',') plain.push_back(c);
  }
  std::string_view digits = formats::trim_unicode_white_space(plain);
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  if (digits.empty() || digits.front() == '+') return std::nullopt;
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

}  // namespace

namespace vending_setup_window {

std::string reformat_price(std::string_view text) {
  std::string digits;
  for (const char c : text) {
    if (c < '0' || c > '9') continue;
    digits.push_back(c);
    if (digits.size() == kPriceDigits) break;
  }
  if (digits.empty()) return {};
  std::int64_t value = 0;
  (void)std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return helper::format::format_thousands(value);
}

}  // namespace vending_setup_window

std::span<const std::string_view> VendingSetupWindow::grf_texture_paths() {
  return kVendingSetupWindowPaths;
}

void VendingSetupWindow::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  read_size(lookup, kVendingOkFaces[0], button_size);
  read_size(lookup, kVendingResetFaces[0], clear_button_size);
}

void VendingSetupWindow::reset_slots() {
  slots.assign(std::max<std::size_t>(slot_count, 1), SetupSlot{});
  vending_clear_field(shop_name);
  slot_scroll = 0;
  grid_scroll = 0;
}

void VendingSetupWindow::open(std::uint16_t count) {
  slot_count = std::max<std::uint16_t>(count, 1);
  reset_slots();
  open_ = true;
}

void VendingSetupWindow::close() {
  open_ = false;
  slots.clear();
}

std::vector<GameEvent> VendingSetupWindow::on_escape(const WindowData& /*data*/) {
  close();
  std::vector<GameEvent> out;
  out.push_back(GameEvent::from_kind(GameEventKind::CancelVendingSetup));
  return out;
}

std::vector<events::VendingSetupRow> VendingSetupWindow::collect_items() const {
  std::vector<events::VendingSetupRow> rows;
  for (const SetupSlot& slot : slots) {
    if (!slot.item) continue;
    const auto price = vending_price(slot.price.text);
    if (!price || *price <= 0) continue;
    rows.push_back({slot.item->index, slot.item->amount, *price});
  }
  return rows;
}

std::vector<std::int16_t> VendingSetupWindow::staged_indices() const {
  std::vector<std::int16_t> out;
  for (const SetupSlot& slot : slots) {
    if (slot.item) out.push_back(slot.item->index);
  }
  return out;
}

void VendingSetupWindow::stage(std::size_t s, std::uint64_t value, const WindowData& data) {
  // An item drag carries the cart index as its 16-bit pattern.
  if (value > 0xFFFFU || s >= slots.size() || slots[s].item) return;
  const std::int16_t index = item_cell::dropped_index(value);
  const Item* item = data.character.cart.get_item(index);
  if (item == nullptr) return;
  const auto staged = staged_indices();
  if (std::find(staged.begin(), staged.end(), index) != staged.end()) return;
  slots[s].item = SetupSlot::StagedItem{item->icon_path(), item->index, item->amount};
}

std::vector<GameEvent> VendingSetupWindow::build(ui_core::UiFrame& frame, const WindowData& data) {
  std::vector<GameEvent> out;
  if (!open_) return out;
  const chrome::TexturesFlagScope look(frame, has_textures);
  const std::size_t count = slots.size();
  slot_scroll = std::min(slot_scroll, count > kSetupVisibleRows ? count - kSetupVisibleRows : 0);

  const ui_core::Rect rect =
      frame.window_at(kId, kSetupWidth, kSetupHeight, kTitleBarHeight, 100.0F, 70.0F);
  frame.interact(kId, rect);
  const float x = rect.x;
  const float y = rect.y;

  chrome::draw_titlebar(frame, x, y, kSetupWidth, kTitleBarHeight, has_textures);
  frame.text(x + 6, y + 14, "Open a Shop", kVendingText);
  chrome::draw_container(frame, x, y + kTitleBarHeight, kSetupWidth, 168, has_textures);
  chrome::draw_footer(frame, x, y + 185, kSetupWidth, 30, has_textures);

  const auto style = vending_field_style(has_textures);
  frame.text(x + 6, y + 39, "Shop Name", kVendingText);
  (void)frame.text_input(ids::kShopName, {x + 76, y + 23, 358, 16}, shop_name, style);

  // The slot list, four rows at a time; a bar from five slots on.
  const ui_core::Rect list{x + 6, y + 51, kSetupListWidth, kSetupRowHeight * kSetupVisibleRows};
  float w = kSetupListWidth;
  if (count > kSetupVisibleRows) {
    slot_scroll = helper::scrollbar::scrollbar(
        frame, {ids::kScrollUp, ids::kScrollDown, ids::kScrollThumb}, slot_scroll,
        kSetupVisibleRows, count - kSetupVisibleRows, list, x + 421, y + 51, list.height);
    w = 415.0F;
  } else {
    slot_scroll = 0;
  }
  const float price_x = x + 6 + w - kPriceWidth;
  for (std::size_t r = 0; r < kSetupVisibleRows; ++r) {
    const std::size_t s = slot_scroll + r;
    if (s >= count) break;
    SetupSlot& slot = slots[s];
    const auto row = static_cast<ui_core::WidgetId>(r);
    const float top = y + 51 + kSetupRowHeight * static_cast<float>(r);
    const ui_core::Rect cell{x + 8, top + 5, kSetupCell, kSetupCell};
    if (has_textures) {
      chrome::draw_textured_quad(frame, cell.x, cell.y, cell.width, cell.height,
                                 item_cell::kSlotImage);
    } else {
      helper::fallback::slot_cell(frame, cell.x, cell.y, cell.width, cell.height);
    }
    const auto hit = frame.interact(ids::kFirstSlot + row, cell);
    if (slot.item) {
      if (slot.item->icon) {
        chrome::draw_textured_quad(frame, cell.x, cell.y, cell.width, cell.height,
                                   *slot.item->icon);
      }
      frame.text(x + 8, top + 26, fmt::to_string(slot.item->amount), kVendingText);
      if (hit.clicked) {
        frame.drag_source(drag_kind::kVendingSetup, static_cast<std::uint16_t>(slot.item->index),
                          slot.item->icon.value_or(std::string()), kSetupCell, kSetupCell);
      }
    }
    frame.text(price_x - 42, top + 20, "Price:", kVendingText);
    (void)frame.text_input(ids::kFirstPrice + row, {price_x, top + 8, kPriceWidth, 16}, slot.price,
                           style);
    auto shown = ids::reformat_price(slot.price.text);
    if (shown != slot.price.text) {
      slot.price.text = std::move(shown);
      slot.price.cursor = slot.price.text.size();  // ASCII only
      slot.price.selection_anchor.reset();
    }
    if (slot.price.text.empty()) frame.text(price_x + 4, top + 20, "0,000", kVendingHint);
    if (const auto drop = frame.drop_zone({x + 6, top, w, kSetupRowHeight})) {
      if (drop->kind == drag_kind::kVendingAvailable) stage(s, drop->value, data);
    }
  }

  // The footer buttons, right to left from the window's right edge.
  const float footer_top = y + 185;
  const ui_core::Rect cancel{x + 434 - button_size.x, footer_top + (30 - button_size.y) / 2,
                             button_size.x, button_size.y};
  const ui_core::Rect ok{cancel.x - 4 - button_size.x, cancel.y, button_size.x, button_size.y};
  const ui_core::Rect reset{ok.x - 4 - clear_button_size.x,
                            footer_top + (30 - clear_button_size.y) / 2, clear_button_size.x,
                            clear_button_size.y};
  const bool cancel_clicked = frame
                                  .button(ids::kCancel, cancel, kVendingCancelFaces[0],
                                          kVendingCancelFaces[1], kVendingCancelFaces[2], "cancel")
                                  .clicked;
  const bool ok_clicked =
      frame.button(ids::kOk, ok, kVendingOkFaces[0], kVendingOkFaces[1], kVendingOkFaces[2], "OK")
          .clicked;
  const bool reset_clicked = frame
                                 .button(ids::kReset, reset, kVendingResetFaces[0],
                                         kVendingResetFaces[1], kVendingResetFaces[2], "Reset")
                                 .clicked;
  if (ok_clicked) {
    auto rows = collect_items();
    if (!rows.empty()) {
      out.push_back(GameEvent::make(events::OpenVendingShop{shop_name.text, std::move(rows)}));
      close();
    }
  } else if (cancel_clicked) {
    out.push_back(GameEvent::from_kind(GameEventKind::CancelVendingSetup));
    close();
  } else if (reset_clicked) {
    reset_slots();
  }
  return out;
}

std::vector<GameEvent> VendingSetupWindow::build_available(ui_core::UiFrame& frame,
                                                           const WindowData& data) {
  if (!open_) return {};
  const chrome::TexturesFlagScope look(frame, has_textures);
  const ui_core::Rect rect = frame.window_at(kAvailableId, kAvailableWidth, kAvailableHeight,
                                             kTitleBarHeight, 560.0F, 70.0F);
  frame.interact(kAvailableId, rect);
  const float x = rect.x;
  const float y = rect.y;
  const float body = kAvailableHeight - kTitleBarHeight;
  chrome::draw_titlebar(frame, x, y, kAvailableWidth, kTitleBarHeight, has_textures);
  frame.text(x + 17, y + 14, "Available items for Vending", kVendingText);
  chrome::draw_container(frame, x, y + kTitleBarHeight, kAvailableWidth, body, has_textures);

  // The cart's items that no slot holds, in cart order.
  const auto staged = staged_indices();
  std::vector<const Item*> entries;
  for (const Item& item : data.character.cart.items) {
    if (std::find(staged.begin(), staged.end(), item.index) == staged.end()) {
      entries.push_back(&item);
    }
  }
  const std::size_t grid_rows = (entries.size() + kAvailableColumns - 1) / kAvailableColumns;
  const std::size_t max_first = grid_rows > kAvailableRows ? grid_rows - kAvailableRows : 0;
  grid_scroll = std::min(grid_scroll, max_first);

  const float gx = x + 8;
  const float gy = y + 25;
  item_cell::draw_slots(frame, gx + 4, gy + 4, kAvailableColumns, kAvailableRows, kAvailableCell,
                        has_textures);
  constexpr std::size_t kCells = kAvailableColumns * kAvailableRows;
  item_cell::Icons icons(kCells);
  item_cell::Amounts amounts(kCells);
  for (std::size_t k = 0; k < kCells; ++k) {
    const float cx = gx + kAvailableCell * static_cast<float>(k % kAvailableColumns);
    const float cy = gy + kAvailableCell * static_cast<float>(k / kAvailableColumns);
    const auto hit = frame.interact(ids::kFirstCell + static_cast<ui_core::WidgetId>(k),
                                    {cx, cy, kAvailableCell, kAvailableCell});
    const std::size_t at = grid_scroll * kAvailableColumns + k;
    if (at >= entries.size()) continue;
    const Item& item = *entries[at];
    icons.add(cx + 4, cy + 4, item);
    amounts.add(frame.font, cx + 4, cy + 4, item.amount);
    if (hit.clicked) {
      frame.drag_source(drag_kind::kVendingAvailable, item_cell::drag_value(item),
                        item.icon_path().value_or(std::string()), item_cell::kSlotSize,
                        item_cell::kSlotSize);
    }
  }
  icons.draw(frame);
  amounts.draw(frame);

  // A slot's item dragged back empties that slot and its price.
  if (const auto drop = frame.drop_zone(
          {gx, gy, kAvailableCell * kAvailableColumns, kAvailableCell * kAvailableRows})) {
    if (drop->kind == drag_kind::kVendingSetup && drop->value <= 0xFFFFU) {
      const std::int16_t index = item_cell::dropped_index(drop->value);
      const auto slot = std::find_if(slots.begin(), slots.end(), [&](const SetupSlot& s) {
        return s.item && s.item->index == index;
      });
      if (slot != slots.end()) {
        slot->item.reset();
        vending_clear_field(slot->price);
      }
    }
  }

  if (max_first > 0) {
    grid_scroll = helper::scrollbar::scrollbar(
        frame, {ids::kGridScrollUp, ids::kGridScrollDown, ids::kGridScrollThumb}, grid_scroll,
        kAvailableRows, max_first, {x, y + kTitleBarHeight, kAvailableWidth, body}, x + 271,
        y + kTitleBarHeight, body);
  }
  return {};
}

}  // namespace kelvanor::ui_component::game
