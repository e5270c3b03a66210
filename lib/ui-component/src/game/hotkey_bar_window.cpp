#include <kelvanor/game/character.hpp>
#include <kelvanor/game/data_table/data_tables.hpp>
#include <kelvanor/game/data_table/skill_tables.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/skill_action.hpp>
#include <kelvanor/ui_component/game/first_places.hpp>
#include <kelvanor/ui_component/game/hotkey_bar_window.hpp>
#include <kelvanor/ui_component/game/item_window_ids.hpp>
#include <kelvanor/ui_component/helper/fallback.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>
#include <kelvanor/ui_core/key_layout.hpp>

#include "game/item_cell.hpp"
#include "game/window_place.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;
namespace chrome = helper::window_chrome;
namespace fallback = helper::fallback;
using ::kelvanor::game::hotkey::HotkeyBar;
using ::kelvanor::game::hotkey::HotkeySlot;
using models::enums::ItemType;
using models::enums::SkillEnum;
using ui_core::KeyCode;

constexpr std::array<std::string_view, 4> kHotkeyBarWindowPaths = {
    "data/texture/유저인터페이스/basic_interface/shortitem_bg.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_close_off.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_close_on.bmp",
    "data/texture/유저인터페이스/item/고양이발머리핀.bmp",
};
constexpr std::string_view kRowImage = kHotkeyBarWindowPaths[0];
constexpr std::string_view kCloseOff = kHotkeyBarWindowPaths[1];
constexpr std::string_view kCloseOn = kHotkeyBarWindowPaths[2];
constexpr std::string_view kCooldownImage = kHotkeyBarWindowPaths[3];

constexpr std::uint8_t kMaxRows = HotkeyBar::kMaxRows;
constexpr float kSlotPitch = 32.0F;
constexpr float kSlotSize = 30.0F;
constexpr float kIconSize = 24.0F;
constexpr std::size_t kColumns = 9;
constexpr std::size_t kLastSlot = HotkeyBar::kSlots - 1;
constexpr std::size_t kF12 = 10;  // the F12 flag follows F1 to F10

// The keys of rows 1 to 3, row by row.
constexpr std::array<std::array<KeyCode, kColumns>, 4> kSlotKeys = {{
    {KeyCode::F1, KeyCode::F2, KeyCode::F3, KeyCode::F4, KeyCode::F5, KeyCode::F6, KeyCode::F7,
     KeyCode::F8, KeyCode::F9},
    {KeyCode::Digit1, KeyCode::Digit2, KeyCode::Digit3, KeyCode::Digit4, KeyCode::Digit5,
     KeyCode::Digit6, KeyCode::Digit7, KeyCode::Digit8, KeyCode::Digit9},
    {KeyCode::KeyQ, KeyCode::KeyW, KeyCode::KeyE, KeyCode::KeyR, KeyCode::KeyT, KeyCode::KeyY,
     KeyCode::KeyU, KeyCode::KeyI, KeyCode::KeyO},
    {KeyCode::KeyA, KeyCode::KeyS, KeyCode::KeyD, KeyCode::KeyF, KeyCode::KeyG, KeyCode::KeyH,
     KeyCode::KeyJ, KeyCode::KeyK, KeyCode::KeyL},
}};

// Item types a slot takes from the inventory or the equipment window.
bool slot_accepts(ItemType type) {
  return type == ItemType::Healing || type == ItemType::Unknown || type == ItemType::Usable ||
         type == ItemType::Armor || type == ItemType::Weapon || type == ItemType::PetArmor ||
         type == ItemType::Ammo || type == ItemType::DelayConsume || type == ItemType::Cash;
}

// Item types a slot equips rather than uses.
bool slot_equips(ItemType type) {
  return type == ItemType::Unknown || type == ItemType::Armor || type == ItemType::Weapon ||
         type == ItemType::PetArmor || type == ItemType::Ammo;
}

HotkeySlot slot_at(const HotkeyBar& bar, std::size_t index) {
  return index <= kLastSlot ? bar.slots[index] : HotkeySlot{};
}

std::optional<SkillEnum> slot_skill(const HotkeySlot& slot) {
  if (!slot.is_skill()) return std::nullopt;
  return SkillEnum::from_index(slot.kind);
}

const ::kelvanor::game::skill::SkillData* companion_skill(
    std::span<const ::kelvanor::game::skill::SkillData> skills, SkillEnum skill) {
  const auto it = std::ranges::find_if(skills, [&](const auto& s) { return s.skill == skill; });
  return it == skills.end() ? nullptr : &*it;
}

events::GameEvent server_form_event(const HotkeyBar& bar, std::size_t index) {
  const auto form = bar.to_server_format(index);
  return events::GameEvent::make(events::SetHotkey{static_cast<std::uint16_t>(index),
                                                   form.is_skill != 0, form.id,
                                                   static_cast<std::int16_t>(form.count_or_level)});
}

// Half away from zero; not a number counts as 0.
long rounded(float value) { return std::isnan(value) ? 0 : std::lround(value); }

// The remaining seconds as the shade shows them: whole seconds from 1 s,
// tenths below; nothing at 0.1 s or less.
std::optional<std::string> cooldown_text(float remaining) {
  if (!(remaining > 0.1F)) return std::nullopt;
  if (remaining >= 1.0F) return fmt::format("{:.0f}", remaining);
  return fmt::format("{:.1f}", remaining);
}

// What a hovered slot shows: "[key] name", "[key]" or the name.
std::optional<std::string> tooltip_text(std::optional<std::string> label,
                                        std::optional<std::string> name) {
  if (label && name) return "[" + *label + "] " + *name;
  if (label) return "[" + *label + "]";
  return name;
}

}  // namespace

std::span<const std::string_view> HotkeyBarWindow::grf_texture_paths() {
  return kHotkeyBarWindowPaths;
}

void HotkeyBarWindow::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  read_size(lookup, kRowImage, bg_size);
  read_size(lookup, kCloseOff, close_size);
}

void HotkeyBarWindow::execute_slot(std::size_t index, const HotkeyBar& bar,
                                   const ::kelvanor::game::Character& character,
                                   std::vector<events::GameEvent>& out) {
  if (index > kLastSlot) return;
  const auto& slot = bar.slots[index];
  if (slot.kind == HotkeySlot::kItem) {
    const auto* item = character.inventory.find_by_item_id(slot.value);
    if (item == nullptr) return;
    const auto server_index = static_cast<std::uint16_t>(item->index);
    if (slot_equips(item->item_type)) {
      out.push_back(
          events::GameEvent::make(events::EquipItem{server_index, item->equip_location()}));
    } else {
      out.push_back(events::GameEvent::make(events::UseItem{server_index}));
    }
    return;
  }
  const auto skill = slot_skill(slot);
  if (!skill) return;
  const auto id = static_cast<std::uint16_t>(skill->id());
  const auto level = static_cast<std::int16_t>(slot.value);
  switch (::kelvanor::game::skill_action::skill_caster(*skill)) {
    case 0:
      out.push_back(events::GameEvent::make(events::UseSkill{id, level}));
      break;
    case 1:  // the mercenary's
      out.push_back(events::GameEvent::make(events::UseCompanionSkill{1, id, level}));
      break;
    case 2:  // the homunculus's
      out.push_back(events::GameEvent::make(events::UseCompanionSkill{0, id, level}));
      break;
    default:
      break;
  }
}

std::vector<events::GameEvent> HotkeyBarWindow::build(
    ui_core::UiFrame& frame, const WindowData& data, HotkeyBar& bar,
    const ::kelvanor::game::cooldown::CooldownTracker& cooldowns) {
  std::vector<events::GameEvent> out;
  auto& ctx = frame.ctx;
  if (ctx.f_key_pressed[kF12]) {
    const std::uint8_t rows = bar.visible_rows;
    bar.set_visible_rows(rows > 0 ? static_cast<std::uint8_t>((rows + 1) % (kMaxRows + 1)) : 1);
  }
  const std::uint8_t rows = std::min(bar.visible_rows, kMaxRows);
  if (rows == 0) return out;

  const float height = kRowHeight * static_cast<float>(rows);
  frame.ensure_in_z_order_with(kId, ui_core::WindowOrder::Above);
  const auto place = first_places::hotkey_bar(frame, default_y);
  const auto rect = frame.window_at(kId, kWidth, height, height, place.x, place.y);
  const float x = rect.x;
  const float y = rect.y;

  // Step 1: backgrounds, border and the close box.
  if (has_textures && bg_size.x > 0.0F) {
    for (std::uint8_t q = 0; q < rows; ++q) {
      ui_core::draw::push_image_quad(frame.draw_calls, x, y + kRowHeight * q, kWidth, kRowHeight,
                                     std::string(kRowImage));
    }
  } else {
    fallback::panel(frame, x, y, kWidth, height);
  }
  if (has_textures) {
    const ui_core::Color border{0.3F, 0.25F, 0.2F, 1.0F};
    ui_core::draw::push_flat_quad(frame.draw_calls, x, y, kWidth, 1.0F, border);
    ui_core::draw::push_flat_quad(frame.draw_calls, x, y + height - 1.0F, kWidth, 1.0F, border);
    ui_core::draw::push_flat_quad(frame.draw_calls, x, y, 1.0F, height, border);
    ui_core::draw::push_flat_quad(frame.draw_calls, x + kWidth - 1.0F, y, 1.0F, height, border);
  }
  const float close = has_textures ? std::max(close_size.y, 12.0F) : 12.0F;
  if (chrome::title_box(frame, kCloseId, {x + kWidth - close - 2.0F, y + 2.0F, close, close},
                        has_textures, kCloseOn, kCloseOff, U'x')) {
    bar.set_visible_rows(0);
    return out;
  }

  // Step 2: the resize grip moves the row count, never the bar.
  const auto grip =
      frame.resize_handle(kResizeGripId, {x + 295.0F, y + height - 13.0F, 13.0F, 13.0F});
  if (grip.started) {
    resizing = true;
    resize_start_rows = rows;
    frame.cancel_window_drag(kId);
  }
  if (grip.dragging && resizing) {
    const auto wanted = std::clamp<long>(
        rounded(grip.delta.y / kRowHeight + static_cast<float>(resize_start_rows)), 1, kMaxRows);
    if (wanted != rows) bar.set_visible_rows(static_cast<std::uint8_t>(wanted));
  }

  for (std::uint8_t q = 1; q < rows; ++q) {
    ui_core::draw::push_flat_quad(frame.draw_calls, x + 1.0F, y + kRowHeight * q, kWidth - 2.0F,
                                  1.0F,
                                  has_textures ? ui_core::Color{0.6F, 0.55F, 0.5F, 0.5F}
                                               : ui_core::Color{0.3F, 0.3F, 0.4F, 0.5F});
  }

  // Step 3: the slots.
  const auto& character = data.character;
  const auto& tables = data.tables;
  for (std::uint8_t q = 0; q < rows; ++q) {
    for (std::size_t j = 0; j < kColumns; ++j) {
      const std::size_t i = kColumns * q + j;
      const float u = x + 4.0F + kSlotPitch * static_cast<float>(j);
      const float t = y + kRowHeight * q + 5.0F;
      const auto slot = slot_at(bar, i);
      const auto hit = frame.interact(kFirstSlotId + static_cast<ui_core::WidgetId>(i),
                                      {u, t, kSlotSize, kSlotSize});
      if (hit.hovered) {
        ui_core::draw::push_flat_quad(frame.draw_calls, u + 1.0F, t, 27.0F, 24.0F,
                                      {0.71F, 1.0F, 0.71F, 1.0F});
      }

      // What the slot holds and its name for the tooltip.
      std::optional<std::string> icon;
      std::optional<std::string> name;
      const ::kelvanor::game::Item* item = nullptr;
      const auto skill = slot_skill(slot);
      if (skill) {
        const auto* learned = data.skills.get_skill_mut(*skill);
        if (learned != nullptr) {
          icon = learned->icon_path();
        } else if (const auto* own = companion_skill(companion_skills, *skill)) {
          icon = own->icon_path();
        }
        if (icon) {
          name = ::kelvanor::game::data_table::skill_name_table::format_skill_display_name(
                     *skill, &tables.skill_names) +
                 " Lv." + std::to_string(slot.value);
        }
      } else if (slot.kind == HotkeySlot::kItem) {
        item = character.inventory.find_by_item_id(slot.value);
        if (item != nullptr) {
          icon = item->icon_path();
          name = item_cell::tooltip_text(
              item_cell::display_name(*item, &tables, character.name_cache), item->amount);
        }
      }

      if (icon) {
        ui_core::draw::push_image_quad(frame.draw_calls, u + 2.0F, t, kIconSize, kIconSize, *icon);
        if (skill && slot.value >= 1) {
          const auto text = std::to_string(slot.value);
          const ui_core::draw::TextOutline outline{
              {{-1.0F, 0.0F}, {1.0F, 0.0F}, {0.0F, -1.0F}, {0.0F, 1.0F}}, {1.0F, 1.0F, 1.0F, 1.0F}};
          frame.text_with_outline(u + 24.0F - frame.font.measure_text(text), t + 26.0F, text,
                                  {0.0F, 0.0F, 0.0F, 1.0F}, outline);
        } else if (item != nullptr && item->amount >= 1) {
          frame.text_right(u + 29.0F, t + 28.5F, std::to_string(item->amount),
                           {0.0F, 0.0F, 0.0F, 1.0F});
        }
        if (skill && cooldowns.is_on_cooldown(*skill, frame.time)) {
          ui_core::draw::push_flat_quad(frame.draw_calls, u + 2.0F, t, kIconSize, kIconSize,
                                        {0.0F, 0.0F, 0.0F, 0.45F});
          if (has_textures) {
            ui_core::draw::push_image_quad(frame.draw_calls, u + 2.0F, t, kIconSize, kIconSize,
                                           std::string(kCooldownImage));
          }
          if (const auto seconds = cooldown_text(cooldowns.remaining_secs(*skill, frame.time))) {
            const float w = frame.font.measure_text(*seconds);
            frame.text(u + 2.0F + (kIconSize - w) / 2.0F, t + 16.0F, *seconds,
                       {1.0F, 1.0F, 1.0F, 1.0F});
          }
        }
        if (hit.double_clicked) {
          execute_slot(i, bar, character, out);
        } else if (hit.clicked) {
          frame.drag_source(kDragKind, i, *icon, kIconSize, kIconSize);
          frame.cancel_window_drag(kId);
        }
      }

      if (const auto drop = frame.drop_zone({u, t, kSlotSize, kSlotSize})) {
        drop_on(i, *drop, data, bar, out);
      }

      if (hit.hovered) {
        std::optional<std::string> label;
        if (i <= kLastSlot && (q == 0 || battle_mode)) {
          label = ctx.key_labels.display(kSlotKeys[q][j]);
        }
        if (const auto text = tooltip_text(std::move(label), std::move(name))) {
          frame.tooltip(u, t - 4.0F, *text);
        }
      }
    }
  }

  // Step 4: the keys.
  for (std::size_t k = 0; k < kColumns; ++k) {
    if (ctx.f_key_pressed[k]) execute_slot(k, bar, character, out);
  }
  if (!ctx.alt && battle_mode && !chat_typing && !ctx.ctrl) {
    for (const auto key : ctx.pressed_keys) {
      for (std::size_t row = 1; row < kSlotKeys.size(); ++row) {
        const auto& keys = kSlotKeys[row];
        const auto at = std::ranges::find(keys, key);
        if (at == keys.end()) continue;
        if (bar.visible_rows > row) {
          execute_slot(kColumns * row + static_cast<std::size_t>(at - keys.begin()), bar, character,
                       out);
        }
      }
    }
  }
  return out;
}

void HotkeyBarWindow::drop_on(std::size_t target, const ui_core::DragPayload& drop,
                              const WindowData& data, HotkeyBar& bar,
                              std::vector<events::GameEvent>& out) const {
  auto& slot = bar.slots[target];
  switch (drop.kind) {
    case drag_kind::kInventory:
    case drag_kind::kEquipment: {
      const auto* item = data.character.inventory.get_item(item_cell::dropped_index(drop.value));
      if (item == nullptr || !slot_accepts(item->item_type)) return;
      slot = HotkeySlot{HotkeySlot::kItem, item->item_id};
      out.push_back(server_form_event(bar, target));
      return;
    }
    case drag_kind::kSkills: {
      const auto skill = SkillEnum::from_id(static_cast<std::uint32_t>(drop.value));
      if (!skill) return;
      const auto* learned = data.skills.get_skill_mut(*skill);
      if (learned == nullptr || learned->level < 1) return;
      slot = HotkeySlot{static_cast<std::uint16_t>(skill->index()),
                        static_cast<std::uint16_t>(learned->use_level())};
      out.push_back(server_form_event(bar, target));
      return;
    }
    case drag_kind::kHotkeyBar: {
      const std::size_t source = drop.value <= kLastSlot ? drop.value : HotkeyBar::kSlots;
      if (source <= kLastSlot) {
        std::swap(slot, bar.slots[source]);
      } else {
        slot = HotkeySlot{};
      }
      out.push_back(server_form_event(bar, target));
      out.push_back(server_form_event(bar, source));
      return;
    }
    case drag_kind::kHomunculusSkills:
    case drag_kind::kMercenarySkills: {
      const auto skill = SkillEnum::from_id(static_cast<std::uint32_t>(drop.value));
      if (!skill) return;
      const auto* own = companion_skill(companion_skills, *skill);
      if (own == nullptr) return;
      slot = HotkeySlot{static_cast<std::uint16_t>(skill->index()),
                        static_cast<std::uint16_t>(own->level)};
      out.push_back(server_form_event(bar, target));
      return;
    }
    default:
      return;
  }
}

}  // namespace kelvanor::ui_component::game
