#include <kelvanor/game/character.hpp>
#include <kelvanor/game/events/production.hpp>
#include <kelvanor/game/inventory.hpp>
#include <kelvanor/ui_component/game/item_window_ids.hpp>
#include <kelvanor/ui_component/game/make_item_window.hpp>
#include <kelvanor/ui_component/helper/scrollbar.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>

#include "game/dialog_buttons.hpp"
#include "game/item_cell.hpp"
#include "game/plain_colors.hpp"
#include "game/window_place.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;
namespace chrome = helper::window_chrome;
namespace item_rules = ::kelvanor::game::item;
using events::GameEvent;

#define KELVANOR_UI "data/texture/유저인터페이스/"
constexpr std::string_view kMakeImage = KELVANOR_UI "btn_make.bmp";
constexpr std::array<std::string_view, 3> kMakeButtonImages = {
    kMakeImage, KELVANOR_UI "btn_make_a.bmp", KELVANOR_UI "btn_make_b.bmp"};
constexpr std::array<std::string_view, 13> kMakeItemWindowOwnPaths = {
    KELVANOR_UI "basic_interface/titlebar_mid.bmp",
    KELVANOR_UI "basic_interface/sys_base_off.bmp",
    KELVANOR_UI "basic_interface/sys_base_on.bmp",
    item_cell::kSlotImage,
    kMakeButtonImages[0],
    kMakeButtonImages[1],
    kMakeButtonImages[2],
    dialog_buttons::kOk[0],
    dialog_buttons::kOk[1],
    dialog_buttons::kOk[2],
    dialog_buttons::kCancel[0],
    dialog_buttons::kCancel[1],
    dialog_buttons::kCancel[2],
};
#undef KELVANOR_UI

constexpr float kCraftWidth = 240.0F;
constexpr float kCraftRowHeight = 20.0F;
constexpr float kCraftSlotPitch = 34.0F;
constexpr float kCraftSlotSize = 28.0F;
constexpr ui_core::Color kCraftSelectedRow = {0.3F, 0.3F, 0.5F, 0.5F};
constexpr ui_core::Color kCraftBareSlot = {0.1F, 0.1F, 0.15F, 0.9F};

// Items 994 to 1000 are made without materials.
bool craft_without_slots(std::uint16_t item_id) { return item_id >= 994 && item_id <= 1000; }

GameEvent craft_intent(std::uint16_t item_id, std::array<std::uint16_t, 3> materials) {
  return GameEvent::make(events::MakeItem{item_id, materials});
}

// An icon at (x, y) when the row or slot has one.
void draw_craft_icon(ui_core::UiFrame& frame, float x, float y, float size,
                     const std::optional<std::string>& icon) {
  if (icon) chrome::draw_textured_quad(frame, x, y, size, size, *icon);
}

}  // namespace

std::span<const std::string_view> MakeItemWindow::grf_texture_paths() {
  static const std::vector<std::string_view> paths =
      joined_paths(kMakeItemWindowOwnPaths, helper::scrollbar::grf_texture_paths());
  return paths;
}

void MakeItemWindow::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  if (lookup) read_size(lookup, kMakeImage, make_size);
}

float MakeItemWindow::height_for(std::size_t rows) {
  const auto visible = static_cast<float>(std::min(rows, kVisibleRows));
  return std::max(visible * kCraftRowHeight + 57.0F, 115.0F);
}

bool MakeItemWindow::wants_escape(const WindowData& /*data*/) const { return open_; }
bool MakeItemWindow::owns_keyboard(const WindowData& /*data*/) const { return open_; }

std::vector<GameEvent> MakeItemWindow::on_escape(const WindowData& data) {
  close(data.character.inventory);
  std::vector<GameEvent> out;
  out.push_back(craft_intent(0, {}));
  return out;
}

void MakeItemWindow::open(std::vector<ProducibleRow> list,
                          ::kelvanor::game::InventoryData& inventory) {
  return_all(inventory);
  producible_rows = std::move(list);
  selected = 0;
  scroll_row = 0;
  materials_stage = false;
  open_ = !producible_rows.empty();
}

void MakeItemWindow::close(::kelvanor::game::InventoryData& inventory) {
  return_all(inventory);
  open_ = false;
  materials_stage = false;
  producible_rows.clear();
}

void MakeItemWindow::drop_offer() {
  materials = {};
  open_ = false;
  materials_stage = false;
  producible_rows.clear();
}

void MakeItemWindow::return_material(::kelvanor::game::InventoryData& inventory, std::size_t slot) {
  if (slot >= materials.size()) return;
  if (auto held = std::exchange(materials[slot], std::nullopt)) {
    inventory.add_item(std::move(held->item));
  }
}

void MakeItemWindow::return_all(::kelvanor::game::InventoryData& inventory) {
  for (std::size_t slot = 0; slot < materials.size(); ++slot) return_material(inventory, slot);
}

void MakeItemWindow::accept_drop(::kelvanor::game::InventoryData& inventory, std::int16_t index) {
  const auto empty = std::ranges::find_if(
      materials, [](const std::optional<MaterialSlot>& held) { return !held.has_value(); });
  if (empty == materials.end()) return;
  const auto* item = inventory.get_item(index);
  if (item == nullptr || !item_rules::is_forge_material_item(item->item_id)) return;
  if (item_rules::is_forge_element_item(item->item_id) &&
      std::ranges::any_of(materials, [](const std::optional<MaterialSlot>& held) {
        return held && item_rules::is_forge_element_item(held->item.item_id);
      })) {
    return;
  }
  MaterialSlot taken{*item, item->icon_path()};
  taken.item.amount = 1;
  *empty = std::move(taken);
  inventory.subtract_item_count(index, 1);
}

std::vector<GameEvent> MakeItemWindow::build(ui_core::UiFrame& frame, const WindowData& data) {
  std::vector<GameEvent> out;
  if (!open_) return out;
  const chrome::TexturesFlagScope look(frame, has_textures);

  const float height = height_for(producible_rows.size());
  const auto rect = frame.window_at(kId, kCraftWidth, height, kTitleBarHeight, 260.0F, 140.0F);
  chrome::draw_titlebar(frame, rect.x, rect.y, kCraftWidth, kTitleBarHeight, has_textures);
  chrome::draw_container(frame, rect.x, rect.y + kTitleBarHeight, kCraftWidth, height - 45.0F,
                         has_textures);
  chrome::draw_footer(frame, rect.x, rect.y + height - 28.0F, kCraftWidth, 28.0F, has_textures);

  auto& inventory = data.character.inventory;
  // Read once: the Enter that leaves the list cannot also press Make.
  if (materials_stage) {
    build_materials(frame, rect, inventory, out);
  } else {
    build_list(frame, rect, inventory, out);
  }
  return out;
}

void MakeItemWindow::build_list(ui_core::UiFrame& frame, const ui_core::Rect& rect,
                                ::kelvanor::game::InventoryData& inventory,
                                std::vector<GameEvent>& out) {
  const float x = rect.x;
  const float y = rect.y;
  const std::size_t n = producible_rows.size();
  const bool scrolled = n > kVisibleRows;
  const std::size_t max_first = scrolled ? n - kVisibleRows : 0;
  const float list_width = scrolled ? 215.0F : 228.0F;
  frame.text(x + 17, y + 14, "Item list you can craft", kBlack);

  const ui_core::Rect list{x + 6, y + 23, list_width, kCraftRowHeight * kVisibleRows};
  if (scrolled) {
    scroll_row = helper::scrollbar::scrollbar(frame, {kScrollUp, kScrollDown, kScrollTrack},
                                              scroll_row, kVisibleRows, max_first, list, x + 221,
                                              y + 23, kCraftRowHeight * kVisibleRows);
  } else {
    scroll_row = 0;
  }

  auto& ctx = frame.ctx;
  if (ctx.up_arrow_pressed && selected > 0) --selected;
  if (ctx.down_arrow_pressed && selected + 1 < n) ++selected;
  if (ctx.up_arrow_pressed || ctx.down_arrow_pressed) {
    if (selected < scroll_row) scroll_row = selected;
    if (selected >= scroll_row + kVisibleRows) scroll_row = selected + 1 - kVisibleRows;
    scroll_row = std::min(scroll_row, max_first);
  }

  for (std::size_t r = 0; r < kVisibleRows && scroll_row + r < n; ++r) {
    const std::size_t k = scroll_row + r;
    const auto& row = producible_rows[k];
    const float top = y + 23 + kCraftRowHeight * static_cast<float>(r);
    const ui_core::Rect row_rect{x + 6, top, list_width, kCraftRowHeight};
    const auto hit = frame.interact(kFirstRow + static_cast<ui_core::WidgetId>(r), row_rect);
    if (hit.hovered) frame.pointer_on_control = true;
    if (hit.clicked) selected = k;
    if (k == selected)
      chrome::push_quad(frame, row_rect.x, top, list_width, kCraftRowHeight, kCraftSelectedRow);
    draw_craft_icon(frame, x + 8, top + 1, 18, row.icon_path);
    frame.text(row.icon_path ? x + 30 : x + 8, top + 15, row.name, kBlack);
  }

  const auto buttons = rect.buttons_bottom_right(2, make_size.x, make_size.y, 5.0F, 5.0F, 3.0F);
  const auto cancel = dialog_buttons::cancel_button(frame, kCancelButton, buttons[0]);
  const auto ok = dialog_buttons::ok_button(frame, kOkButton, buttons[1]);
  if (cancel.clicked) {
    close(inventory);
    out.push_back(craft_intent(0, {}));
    return;
  }
  if ((ok.clicked || ctx.enter_pressed) && selected < n) {
    return_all(inventory);
    materials_stage = true;
  }
}

void MakeItemWindow::build_materials(ui_core::UiFrame& frame, const ui_core::Rect& rect,
                                     ::kelvanor::game::InventoryData& inventory,
                                     std::vector<GameEvent>& out) {
  if (selected >= producible_rows.size()) {
    close(inventory);
    return;
  }
  const float x = rect.x;
  const float y = rect.y;
  const ProducibleRow row = producible_rows[selected];
  frame.text(x + 17, y + 14, row.name + " Create", kBlack);
  draw_craft_icon(frame, x + 6, y + 23, 24, row.icon_path);
  frame.text(row.icon_path ? x + 36 : x + 6, y + 41, row.name, kBlack);

  if (!craft_without_slots(row.item_id)) {
    const ui_core::Rect slot_area{x + 6, y + 53, kCraftSlotPitch * 2 + kCraftSlotSize,
                                  kCraftSlotSize};
    if (const auto drop = frame.drop_zone(slot_area); drop && drop->kind == drag_kind::kInventory) {
      accept_drop(inventory, item_cell::dropped_index(drop->value));
    }
    for (std::size_t i = 0; i < kSlots; ++i) {
      const float sx = x + 6 + kCraftSlotPitch * static_cast<float>(i);
      const float sy = y + 53;
      if (has_textures) {
        chrome::draw_textured_quad(frame, sx, sy, kCraftSlotSize, kCraftSlotSize,
                                   item_cell::kSlotImage);
      } else {
        chrome::push_quad(frame, sx, sy, kCraftSlotSize, kCraftSlotSize, kCraftBareSlot);
      }
      const auto hit = frame.interact(kFirstSlot + static_cast<ui_core::WidgetId>(i),
                                      {sx, sy, kCraftSlotSize, kCraftSlotSize});
      if (hit.hovered) frame.pointer_on_control = true;
      if (!materials[i]) continue;
      draw_craft_icon(frame, sx + 5, sy + 5, 18, materials[i]->icon_path);
      if (hit.clicked) return_material(inventory, i);
    }
  }

  const auto buttons = rect.buttons_bottom_right(2, make_size.x, make_size.y, 5.0F, 5.0F, 3.0F);
  const auto cancel = dialog_buttons::cancel_button(frame, kCancelButton, buttons[0]);
  const auto make = frame.button(kMakeButton, buttons[1], kMakeButtonImages[0],
                                 kMakeButtonImages[1], kMakeButtonImages[2], "Make");
  if (make.clicked || frame.ctx.enter_pressed) {
    std::array<std::uint16_t, 3> ids{};
    for (std::size_t i = 0; i < kSlots; ++i) {
      // The server consumes what is made with: the pieces stay out.
      if (auto held = std::exchange(materials[i], std::nullopt)) ids[i] = held->item.item_id;
    }
    close(inventory);
    out.push_back(craft_intent(row.item_id, ids));
    return;
  }
  if (cancel.clicked) {
    close(inventory);
    out.push_back(craft_intent(0, {}));
  }
}

}  // namespace kelvanor::ui_component::game
