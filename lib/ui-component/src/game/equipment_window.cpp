#include <kelvanor/game/character.hpp>
#include <kelvanor/game/data_table/data_tables.hpp>
#include <kelvanor/game/display_name.hpp>
#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/ui_component/game/equipment_window.hpp>
#include <kelvanor/ui_component/game/first_places.hpp>
#include <kelvanor/ui_component/game/item_window_ids.hpp>
#include <kelvanor/ui_component/helper/fallback.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>

#include "game/item_cell.hpp"
#include "game/plain_colors.hpp"
#include "game/window_place.hpp"

#include <string>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;
namespace chrome = helper::window_chrome;
namespace draw = ui_core::draw;
using events::GameEvent;
using ::kelvanor::game::InventoryData;
using ::kelvanor::game::Item;
using ::kelvanor::models::enums::ItemType;
using ui_core::Color;

#define KELVANOR_BASIC "data/texture/유저인터페이스/basic_interface/"
constexpr std::string_view kBackground = KELVANOR_BASIC "equipwin_bg.bmp";
constexpr std::string_view kHighlight = KELVANOR_BASIC "item_invert.bmp";
constexpr std::string_view kReleaseImage = KELVANOR_BASIC "btn_off.bmp";
constexpr std::array<std::string_view, 10> kEquipmentWindowPaths = {
    KELVANOR_BASIC "titlebar_mid.bmp",
    kBackground,
    kHighlight,
    kReleaseImage,
    KELVANOR_BASIC "sys_base_off.bmp",
    KELVANOR_BASIC "sys_base_on.bmp",
    KELVANOR_BASIC "sys_close_off.bmp",
    KELVANOR_BASIC "sys_close_on.bmp",
    KELVANOR_BASIC "sys_mini_off.bmp",
    KELVANOR_BASIC "sys_mini_on.bmp",
};
#undef KELVANOR_BASIC

constexpr Color kRelease = {0.4F, 0.15F, 0.15F, 1.0F};
constexpr Color kReleaseHovered = {0.6F, 0.2F, 0.2F, 1.0F};
constexpr Color kDrawnHighlight = {0.2F, 0.42F, 0.88F, 0.35F};
constexpr float kEquipmentWidth = 280.0F;
constexpr float kIcon = 24.0F;
constexpr float kNameWidth = 84.0F;
constexpr float kDefaultBodyHeight = 130.0F;
// The option bits under which a character without an active cart may still
// give one up: the cart bits and two more.
constexpr std::uint32_t kCartReleaseBits = 0x07B8;
constexpr std::string_view kCartTooltip =
    "Carrinho (clique para abrir; botão direito para remover)";

enum class Side : std::uint8_t { Left, Right, Centre };

struct Slot {
  Side side;
  std::uint8_t row;
  std::uint8_t slot_number;  // for `InventoryData::slot_mask`
};

constexpr std::array<Slot, 11> kSlots = {{
    {Side::Left, 0, 2},     // head top
    {Side::Left, 1, 0},     // head low
    {Side::Left, 2, 3},     // weapon
    {Side::Left, 3, 7},     // garment
    {Side::Left, 4, 8},     // accessory
    {Side::Right, 0, 1},    // head mid
    {Side::Right, 1, 5},    // armour
    {Side::Right, 2, 4},    // shield
    {Side::Right, 3, 6},    // shoes
    {Side::Right, 4, 9},    // accessory
    {Side::Centre, 0, 14},  // ammunition
}};

// An inventory item that can be put on: a wearable type, not worn yet.
const Item* wearable(const InventoryData& inventory, std::uint64_t dragged) {
  const Item* item = inventory.get_item(item_cell::dropped_index(dragged));
  if (item == nullptr || item->wear_state != 0) return nullptr;
  switch (item->item_type) {
    case ItemType::Unknown:
    case ItemType::Armor:
    case ItemType::Weapon:
    case ItemType::PetArmor:
    case ItemType::Ammo:
      return item;
    default:
      return nullptr;
  }
}

// The coloured name of a side slot's item, in lines of at most 84 pixels
// beside the icon; three lines sit 8 pixels lower than fewer.
void draw_name(ui_core::UiFrame& frame, const std::string& name, Side side, float x,
               float row_bottom) {
  const auto measure = [&frame](std::string_view text) { return frame.font.measure_text(text); };
  const auto lines = draw::colored_word_wrap(name, kNameWidth, measure, false);
  const auto n = static_cast<float>(lines.size());
  const float spacing = (frame.font.line_height() - 2.0F) - (n - 1.0F);
  const float base = row_bottom + (lines.size() == 3 ? 8.0F : 0.0F);
  for (std::size_t j = 0; j < lines.size(); ++j) {
    const float y = base - spacing / 2.0F - static_cast<float>(lines.size() - 1 - j) * spacing;
    const float left =
        side == Side::Left
            ? x + 31.0F
            : x + 249.0F - frame.font.measure_text(draw::strip_color_codes(lines[j]));
    frame.colored_text(left, y, lines[j], kBlack);
  }
}

}  // namespace

void EquipmentWindow::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  if (const auto size = lookup(std::string(kBackground))) {
    bg_size = {static_cast<float>(size->width), static_cast<float>(size->height)};
  }
}

ui_core::Vec2 EquipmentWindow::window_size() const {
  return {kEquipmentWidth, bg_size.y > 0.0F ? bg_size.y + kTitleBarHeight : 147.0F};
}

std::span<const std::string_view> EquipmentWindow::grf_texture_paths() {
  return kEquipmentWindowPaths;
}

bool EquipmentWindow::wants_escape(const WindowData& /*data*/) const { return open; }

std::vector<GameEvent> EquipmentWindow::on_escape(const WindowData& /*data*/) {
  open = false;
  return {};
}

std::vector<GameEvent> EquipmentWindow::build(ui_core::UiFrame& frame, const WindowData& data) {
  std::vector<GameEvent> out;
  player_preview.reset();
  cart_preview.reset();
  preview_index.reset();
  if (!open) return out;
  const chrome::TexturesFlagScope look(frame, has_textures);
  const auto& character = data.character;
  const auto& inventory = character.inventory;

  const float bh = bg_size.y > 0.0F ? bg_size.y : kDefaultBodyHeight;
  const float rh = bh / 5.0F;
  const float height = collapsed ? kTitleBarHeight : bh + kTitleBarHeight;
  const auto first = first_places::equipment(frame);
  const ui_core::Rect rect = frame.window_at(equipment_id::kWindow, kEquipmentWidth, height,
                                             kTitleBarHeight, first.x, first.y);
  frame.interact(equipment_id::kWindow, rect);
  const float x = rect.x;
  const float y = rect.y;

  const auto boxes =
      chrome::draw_collapsible_titlebar(frame, x, y, kEquipmentWidth, "Equipamentos", has_textures,
                                        equipment_id::kCollapse, equipment_id::kClose);
  if (boxes.collapse_clicked) collapsed = !collapsed;
  if (boxes.close_clicked) {
    open = false;
    return out;
  }
  if (collapsed) return out;

  const float by = y + kTitleBarHeight;
  const float bb = by + bh;
  if (has_textures) {
    chrome::draw_textured_quad(frame, x, by, kEquipmentWidth, bh, kBackground);
  } else {
    helper::fallback::window_body(frame, x, by, kEquipmentWidth, bh);
  }
  // The character stands over the background and under the slots.
  preview_index = frame.draw_calls.size();
  player_preview = std::array<float, 2>{x + 140, bb - rh};

  const bool cart_active = character.cart.has_cart;
  if (!cart_active && (character.effect_state & kCartReleaseBits) != 0) {
    // Kept where it always stood: measured from the window's top, unlike
    // the cart button, which is measured from the body's bottom.
    const ui_core::Rect button{x + 122, y + bh - rh, 36, 36};
    const auto hit = frame.interact(equipment_id::kCartRelease, button);
    if (hit.hovered) frame.pointer_on_control = true;
    if (has_textures) {
      chrome::draw_textured_quad(frame, button.x, button.y, button.width, button.height,
                                 kReleaseImage);
    } else {
      chrome::push_quad(frame, button.x, button.y, button.width, button.height,
                        hit.hovered ? kReleaseHovered : kRelease);
      frame.text(button.x + 8, button.y + 12, "Desativado", kWhite);
    }
    if (hit.clicked)
      out.push_back(GameEvent::from_kind(events::GameEventKind::RemoveCartFromEquipment));
  }
  if (cart_active) {
    cart_preview = std::array<float, 2>{x + 140, bb - 4};
    const ui_core::Rect button{x + 115, bb - rh, 50, rh};
    const auto hit = frame.interact(equipment_id::kCart, button);
    if (hit.hovered) {
      frame.pointer_on_control = true;
      frame.tooltip(button.x, button.y - frame.font.line_height() - 4, kCartTooltip);
    }
    if (hit.clicked && data.cart_window_open != nullptr) *data.cart_window_open = true;
    if (hit.right_clicked)
      out.push_back(GameEvent::from_kind(events::GameEventKind::RemoveCartFromEquipment));
  }

  // While an inventory item that can be put on is dragged, every slot it
  // fits lights up, wherever the pointer is.
  std::uint16_t highlight = 0;
  if (const auto drag = frame.drag_info(); drag && drag->kind == drag_kind::kInventory) {
    if (const Item* item = wearable(inventory, drag->value)) highlight = item->equip_location();
  }

  const float line = frame.font.line_height();
  for (std::size_t k = 0; k < kSlots.size(); ++k) {
    const Slot& slot = kSlots[k];
    const float sx = slot.side == Side::Left ? x + 4 : slot.side == Side::Right ? x + 252 : x + 128;
    const float sy = by + static_cast<float>(slot.row) * rh + (rh - kIcon) / 2;
    const auto hit = frame.interact(equipment_id::kFirstSlot + static_cast<ui_core::WidgetId>(k),
                                    {sx, sy, kIcon, kIcon});
    if (const Item* item = inventory.equipped_in_slot(slot.slot_number)) {
      const auto icon = item->icon_path();
      if (icon) chrome::draw_textured_quad(frame, sx, sy, kIcon, kIcon, *icon);
      const auto name = ::kelvanor::game::display_name::format_equipment_display_name_colored(
          *item, &data.tables, character.name_cache, {0.0F, 0.0F, 0.0F});
      if (slot.side != Side::Centre) {
        draw_name(frame, name, slot.side, x, by + static_cast<float>(slot.row + 1) * rh);
      }
      if (hit.clicked) {
        frame.drag_source(drag_kind::kEquipment, item_cell::drag_value(*item),
                          icon.value_or(std::string()), kIcon, kIcon);
      }
      const auto index = static_cast<std::uint16_t>(item->index);
      if (hit.right_clicked) out.push_back(GameEvent::make(events::ShowInventoryItemInfo{index}));
      if (hit.double_clicked) out.push_back(GameEvent::make(events::UnequipItem{index}));
      if (hit.hovered && !hit.clicked && !hit.right_clicked && !hit.double_clicked) {
        frame.tooltip(sx, sy - line - 16,
                      item_cell::tooltip_text(draw::strip_color_codes(name), item->amount));
      }
    }
    if ((InventoryData::slot_mask(slot.slot_number) & highlight) != 0) {
      if (has_textures) {
        chrome::draw_textured_quad(frame, sx, sy, kIcon, kIcon, kHighlight);
      } else {
        chrome::push_quad(frame, sx, sy, kIcon, kIcon, kDrawnHighlight);
      }
    }
  }

  // An inventory item dropped anywhere on the body is put on.
  if (const auto drop = frame.drop_zone({x, by, kEquipmentWidth, bh});
      drop && drop->kind == drag_kind::kInventory) {
    if (const Item* item = wearable(inventory, drop->value)) {
      out.push_back(GameEvent::make(
          events::EquipItem{static_cast<std::uint16_t>(item->index), item->equip_location()}));
    }
  }
  return out;
}

}  // namespace kelvanor::ui_component::game
