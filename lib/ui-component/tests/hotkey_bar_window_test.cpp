#include <kelvanor/game/events/items.hpp>
#include <kelvanor/ui_component/game/hotkey_bar_window.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/item_fixtures.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hotkey_bar_window_test {
namespace {

namespace events = kelvanor::game::event;
using events::GameEvent;
using events::GameEventKind;
using kelvanor::game::cooldown::CooldownStart;
using kelvanor::game::cooldown::CooldownTracker;
using kelvanor::game::hotkey::HotkeyBar;
using kelvanor::game::hotkey::HotkeySlot;
using kelvanor::game::skill::SkillData;
using kelvanor::models::enums::ItemType;
using kelvanor::models::enums::SkillEnum;
using kelvanor::test_support::event_kinds;
using kelvanor::test_support::GameRecords;
using kelvanor::test_support::Screen;
using kelvanor::ui_component::game::HotkeyBarWindow;
using kelvanor::ui_core::KeyCode;
using kelvanor::ui_core::UiFrame;

constexpr std::size_t kF12 = 10;

HotkeySlot skill_slot(SkillEnum skill, std::uint16_t level) {
  return {static_cast<std::uint16_t>(skill.index()), level};
}
HotkeySlot item_slot(std::uint16_t item_id) { return {HotkeySlot::kItem, item_id}; }

struct BarFrame {
  std::vector<GameEvent> events;
  std::vector<std::string> texts;
  std::vector<std::string> tooltips;
  std::size_t calls = 0;
};

// The bar on an 800 x 600 screen without textures: it sits at x = 281,
// right of the left column's windows, y = 0, slot i at
// (285 + 32 (i mod 9), 5 + 34 (i / 9)).
struct Bar {
  Screen s;
  GameRecords records;
  HotkeyBar bar;
  CooldownTracker cooldowns;
  HotkeyBarWindow window;

  Bar() { bar.visible_rows = 1; }

  BarFrame frame() {
    BarFrame out;
    const auto output = s.frame([&](UiFrame& f) {
      out.events = window.build(f, records.data(), bar, cooldowns);
      (void)f.draw_drag_icon();
    });
    out.texts = kelvanor::test_support::text_runs(output.draw_calls);
    out.tooltips = kelvanor::test_support::text_runs(output.overlay_calls);
    out.calls = output.draw_calls.size();
    return out;
  }
  static std::pair<float, float> centre(std::size_t slot) {
    return {300.0F + 32.0F * static_cast<float>(slot % 9),
            20.0F + 34.0F * static_cast<float>(slot / 9)};
  }
  void point_at(std::size_t slot) {
    const auto [x, y] = centre(slot);
    s.pointer(x, y);
  }
  // A drag of `kind` carrying `value`, released over slot `target`.
  std::vector<GameEvent> drop(std::uint32_t kind, std::uint64_t value, std::size_t target) {
    auto& drag = s.cache.get_or_default<kelvanor::ui_core::DragState>(
        kelvanor::ui_core::state_id::kDragState);
    drag = {};
    drag.dragging = true;
    drag.kind = kind;
    drag.value = value;
    point_at(target);
    return frame().events;
  }
  void press_keys(std::initializer_list<KeyCode> keys) {
    for (const auto k : keys) s.ctx.pressed_keys.push_back(k);
  }
};

const events::SetHotkey& hotkey_change(const GameEvent& e) {
  const auto* p = e.get<events::SetHotkey>();
  EXPECT_NE(p, nullptr);
  static const events::SetHotkey none{};
  return p != nullptr ? *p : none;
}

// The bar's first place is the middle of the top edge, unless that lies
// over the left column (the basic information window in the top-left
// corner, 280 wide, and, with four rows, the inventory's title under it,
// 281 wide, and the equipment window under that): then it stands right
// beside them, so the "Atr." button (the right column, x 242 to 272) and
// the inventory's title stay uncovered, and further right where the
// minimap (128 wide, 2 from the right edge) would lie over it and the edge
// leaves room.
TEST(HotkeyBarWindow, FirstPlaceIsTheTopMiddleClearOfTheBasicInformationWindow) {
  struct Case {
    float width;
    float default_y;
    kelvanor::ui_core::Vec2 place;
  };
  const Case cases[] = {
      {1280.0F, 0.0F, {486.0F, 0.0F}},     // room in the middle
      {870.0F, 0.0F, {281.0F, 0.0F}},      // the middle just clears them
      {819.2F, 0.0F, {281.0F, 0.0F}},      // 1024 x 768 at the default scale
      {719.0F, 0.0F, {281.0F, 0.0F}},      // just clear of the minimap
      {640.0F, 0.0F, {281.0F, 0.0F}},      // over the minimap's left part
      {640.0F, 120.0F, {281.0F, 120.0F}},  // over the inventory's title: beside it
      {640.0F, 228.0F, {280.0F, 228.0F}},  // beside the equipment window
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " " << c.default_y);
    Bar b;
    b.s.ctx.screen_size = {c.width, 600.0F};
    b.window.default_y = c.default_y;
    (void)b.frame();
    const auto* placed = b.s.cache.get<kelvanor::ui_core::WindowState>(HotkeyBarWindow::kId);
    ASSERT_NE(placed, nullptr);
    EXPECT_FLOAT_EQ(placed->x, c.place.x);
    EXPECT_FLOAT_EQ(placed->y, c.place.y);
  }
}

TEST(HotkeyBarWindow, RowsFollowF12TheGripAndTheCloseBox) {
  Bar b;
  b.bar.visible_rows = 4;
  b.s.ctx.f_key_pressed[kF12] = true;
  const auto hidden = b.frame();
  EXPECT_EQ(b.bar.visible_rows, 0);
  EXPECT_EQ(hidden.calls, 0U) << "nothing drawn with no row";
  b.s.ctx.f_key_pressed[kF12] = true;
  (void)b.frame();
  EXPECT_EQ(b.bar.visible_rows, 1);

  // The grip of one row lies at (541, 21), 13 x 13: 50 px down gives two
  // rows (round(1.47 + 1)), a long way up never fewer than one.
  b.s.pointer(581.0F, 27.0F);
  b.s.press();
  (void)b.frame();
  b.s.pointer(581.0F, 77.0F);
  (void)b.frame();
  EXPECT_EQ(b.bar.visible_rows, 2);
  EXPECT_EQ(b.s.window_rect(HotkeyBarWindow::kId)->y, 0.0F) << "the grip does not move the bar";
  b.s.pointer(581.0F, -400.0F);
  (void)b.frame();
  EXPECT_EQ(b.bar.visible_rows, 1);
  b.s.release();
  (void)b.frame();

  // The close box (12 x 12 at (540, 2)) alone hides the bar.
  b.s.pointer(580.0F, 8.0F);
  b.s.press();
  EXPECT_TRUE(b.frame().events.empty());
  EXPECT_EQ(b.bar.visible_rows, 0);
}

TEST(HotkeyBarWindow, DropsFillAndSwapSlotsAndReportEachChange) {
  Bar b;
  b.bar.visible_rows = 2;
  auto& inventory = b.records.character.inventory.items;
  inventory = {kelvanor::test_support::make_item(4, ItemType::Healing, 7),
               kelvanor::test_support::make_item(5, ItemType::Etc, 2)};
  b.records.skills.set_skills({{SkillEnum::AlHeal, 5, 3}, {SkillEnum::AlBlessing, 0, 0}});

  // A slot dropped on itself changes nothing and is reported twice.
  b.bar.slots[3] = item_slot(504);
  auto self = b.drop(HotkeyBarWindow::kDragKind, 3, 3);
  ASSERT_EQ(self.size(), 2U);
  for (const auto& e : self) {
    EXPECT_EQ(hotkey_change(e).slot_index, 3);
    EXPECT_EQ(hotkey_change(e).id, 504U);
  }
  // Moved onto an empty slot: the target, then the emptied source.
  auto moved = b.drop(HotkeyBarWindow::kDragKind, 3, 10);
  ASSERT_EQ(moved.size(), 2U);
  EXPECT_EQ(hotkey_change(moved[0]).slot_index, 10);
  EXPECT_EQ(hotkey_change(moved[0]).id, 504U);
  EXPECT_EQ(hotkey_change(moved[1]).slot_index, 3);
  EXPECT_FALSE(hotkey_change(moved[1]).skill_flag);
  EXPECT_EQ(hotkey_change(moved[1]).id, 0U);
  EXPECT_EQ(hotkey_change(moved[1]).count_or_level, 0);
  EXPECT_EQ(b.bar.slots[3], HotkeySlot{});
  EXPECT_EQ(b.bar.slots[10], item_slot(504));

  struct Case {
    const char* name;
    std::uint32_t kind;
    std::uint64_t value;
    std::optional<HotkeySlot> filled;  // none: the drop changes nothing
  };
  const Case cases[] = {
      {"an accepted item from the inventory", 800, 4, item_slot(504)},
      {"from the equipment window", 900, 4, item_slot(504)},
      {"an item of another type", 800, 5, std::nullopt},
      {"no such item", 800, 9, std::nullopt},
      {"a learned skill at its use level", 1200, SkillEnum(SkillEnum::AlHeal).id(),
       skill_slot(SkillEnum::AlHeal, 3)},
      {"a skill not learned", 1200, SkillEnum(SkillEnum::AlBlessing).id(), std::nullopt},
      {"another window's drag", 1800, 4, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    b.bar.slots[0] = HotkeySlot{};
    const auto events = b.drop(c.kind, c.value, 0);
    if (!c.filled) {
      EXPECT_TRUE(events.empty());
      EXPECT_EQ(b.bar.slots[0], HotkeySlot{});
      continue;
    }
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(b.bar.slots[0], *c.filled);
    EXPECT_EQ(hotkey_change(events[0]).slot_index, 0);
    EXPECT_EQ(hotkey_change(events[0]).skill_flag, c.filled->is_skill());
  }
}

// The assembly writes the companions' skills in its own order; the bar
// takes the first entry of a skill, whichever companion it came from.
TEST(HotkeyBarWindow, CompanionSkillsUseTheFirstEntryOfTheList) {
  const SkillData homunculus{SkillEnum::HlifHeal, 2, 2};
  const SkillData mercenary{SkillEnum::HlifHeal, 5, 5};
  for (const bool homunculus_first : {true, false}) {
    SCOPED_TRACE(homunculus_first);
    Bar b;
    b.window.companion_skills =
        homunculus_first ? std::vector{homunculus, mercenary} : std::vector{mercenary, homunculus};
    const std::int16_t first_level = homunculus_first ? 2 : 5;
    for (const std::uint32_t kind : {2910U, 3100U}) {
      const auto events = b.drop(kind, SkillEnum(SkillEnum::HlifHeal).id(), 1);
      ASSERT_EQ(events.size(), 1U);
      EXPECT_EQ(hotkey_change(events[0]).count_or_level, first_level);
    }
    EXPECT_TRUE(b.drop(2910, SkillEnum(SkillEnum::MsBash).id(), 2).empty()) << "not in the list";
    // A companion's skill slot shows its icon and its name with the slot's
    // level, and is used by its own companion.
    b.point_at(1);
    const auto shown = b.frame();
    ASSERT_EQ(shown.tooltips.size(), 1U);
    EXPECT_NE(shown.tooltips[0].find("Lv." + std::to_string(first_level)), std::string::npos);
  }
}

TEST(HotkeyBarWindow, UsingASlotByItsContent) {
  struct Case {
    const char* name;
    HotkeySlot slot;
    std::optional<GameEventKind> kind;
    std::uint16_t index_or_skill;
    std::int16_t level;
    std::uint8_t companion;
  };
  const Case cases[] = {
      {"a potion is used", item_slot(504), GameEventKind::UseItem, 4, 0, 0},
      {"a weapon is equipped", item_slot(506), GameEventKind::EquipItem, 6, 0, 0},
      {"an item not carried", item_slot(999), std::nullopt, 0, 0, 0},
      {"an empty slot", HotkeySlot{}, std::nullopt, 0, 0, 0},
      {"the character's skill at the slot's level", skill_slot(SkillEnum::AlHeal, 4),
       GameEventKind::UseSkill, static_cast<std::uint16_t>(SkillEnum(SkillEnum::AlHeal).id()), 4,
       0},
      {"a homunculus skill", skill_slot(SkillEnum::HlifHeal, 2), GameEventKind::UseCompanionSkill,
       static_cast<std::uint16_t>(SkillEnum(SkillEnum::HlifHeal).id()), 2, 0},
      {"a mercenary skill", skill_slot(SkillEnum::MsBash, 3), GameEventKind::UseCompanionSkill,
       static_cast<std::uint16_t>(SkillEnum(SkillEnum::MsBash).id()), 3, 1},
  };
  GameRecords records;
  records.character.inventory.items = {
      kelvanor::test_support::make_item(4, ItemType::Healing, 7),
      kelvanor::test_support::make_item(6, ItemType::Weapon, 1, 0x0002)};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HotkeyBar bar;
    bar.slots[5] = c.slot;
    std::vector<GameEvent> out;
    HotkeyBarWindow::execute_slot(5, bar, records.character, out);
    HotkeyBarWindow::execute_slot(36, bar, records.character, out);
    if (!c.kind) {
      EXPECT_TRUE(out.empty());
      continue;
    }
    ASSERT_EQ(out.size(), 1U);
    ASSERT_EQ(out[0].kind(), *c.kind);
    switch (*c.kind) {
      case GameEventKind::UseItem:
        EXPECT_EQ(out[0].get<events::UseItem>()->inventory_index, 4);
        break;
      case GameEventKind::EquipItem:
        EXPECT_EQ(out[0].get<events::EquipItem>()->inventory_index, 6);
        EXPECT_EQ(out[0].get<events::EquipItem>()->equip_location, 0x0002);
        break;
      case GameEventKind::UseSkill:
        EXPECT_EQ(out[0].get<events::UseSkill>()->skill_id, c.index_or_skill);
        EXPECT_EQ(out[0].get<events::UseSkill>()->level, c.level);
        break;
      default: {
        const auto* companion = out[0].get<events::UseCompanionSkill>();
        EXPECT_EQ(companion->skill_id, c.index_or_skill);
        EXPECT_EQ(companion->level, c.level);
        EXPECT_EQ(companion->companion_kind, c.companion);
      }
    }
  }
}

TEST(HotkeyBarWindow, KeysUseTheirRowsOnlyInBattleModeAndWhenShown) {
  struct Case {
    const char* name;
    bool battle;
    std::uint8_t rows;
    bool chat_typing;
    bool alt;
    std::vector<std::uint16_t> used;  // the skill levels used, in order
  };
  // Row 0 holds level 1 at slot 0, rows 1 to 3 levels 2, 3 and 4 at their
  // first slot; the keys pressed: F1, then Q, A, 1.
  const Case cases[] = {
      {"battle mode off: only F1", false, 4, false, false, {1}},
      {"battle mode on: every row in key order", true, 4, false, false, {1, 3, 4, 2}},
      {"two rows shown: the digits only", true, 2, false, false, {1, 2}},
      {"the chat line takes the keys", true, 4, true, false, {1}},
      {"Alt held", true, 4, false, true, {1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bar b;
    b.records.skills.set_skills({{SkillEnum::AlHeal, 5, 5}});
    for (std::uint16_t row = 0; row < 4; ++row) {
      b.bar.slots[9 * row] = skill_slot(SkillEnum::AlHeal, static_cast<std::uint16_t>(row + 1));
    }
    b.bar.visible_rows = c.rows;
    b.window.battle_mode = c.battle;
    b.window.chat_typing = c.chat_typing;
    b.s.ctx.alt = c.alt;
    b.s.ctx.f_key_pressed[0] = true;
    b.press_keys({KeyCode::KeyQ, KeyCode::KeyA, KeyCode::Digit1});
    std::vector<std::uint16_t> used;
    for (const auto& e : b.frame().events) {
      if (const auto* p = e.get<events::UseSkill>())
        used.push_back(static_cast<std::uint16_t>(p->level));
    }
    EXPECT_EQ(used, c.used);
  }
}

TEST(HotkeyBarWindow, SlotsShowLevelsAmountsCooldownsAndKeyLabels) {
  Bar b;
  b.bar.visible_rows = 2;
  b.records.skills.set_skills(
      {{SkillEnum::AlHeal, 5, 5}, {SkillEnum::AlBlessing, 3, 3}, {SkillEnum::AlIncagi, 3, 3}});
  b.records.character.inventory.items = {
      kelvanor::test_support::make_item(4, ItemType::Healing, 7)};
  b.bar.slots[0] = skill_slot(SkillEnum::AlHeal, 0);  // level 0: no level text
  b.bar.slots[1] = skill_slot(SkillEnum::AlBlessing, 0);
  b.bar.slots[2] = skill_slot(SkillEnum::AlIncagi, 0);
  b.bar.slots[3] = item_slot(504);
  b.bar.slots[4] = item_slot(599);  // no longer carried
  const float now = b.s.time;
  b.cooldowns.set_skill_cooldown(SkillEnum::AlHeal, CooldownStart{now, 2.6F});
  b.cooldowns.set_skill_cooldown(SkillEnum::AlBlessing, CooldownStart{now, 0.46F});
  b.cooldowns.set_skill_cooldown(SkillEnum::AlIncagi, CooldownStart{now, 0.08F});
  const auto shown = b.frame();
  EXPECT_EQ(shown.texts, (std::vector<std::string>{"x", "3", "0.5", "7"}));

  // A used-up potion keeps its slot, and shows again once carried.
  b.records.character.inventory.items.append(
      kelvanor::test_support::make_item(99, ItemType::Healing, 2));
  EXPECT_EQ(b.frame().texts, (std::vector<std::string>{"x", "3", "0.5", "7", "2"}));
  EXPECT_EQ(b.bar.slots[4], item_slot(599));

  struct Case {
    std::size_t slot;
    bool battle;
    std::string tooltip;  // as the fake atlas reads it back: no spaces
  };
  const Case cases[] = {
      {3, false, "[F4]Item4:7ea."},
      {12, false, ""},  // row 1 without battle mode: empty, no label
      {12, true, "[4]"},
      {4, false, "[F5]Item99:2ea."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    b.window.battle_mode = c.battle;
    b.point_at(c.slot);
    const auto hovered = b.frame();
    if (c.tooltip.empty()) {
      EXPECT_TRUE(hovered.tooltips.empty());
    } else {
      ASSERT_EQ(hovered.tooltips.size(), 1U);
      EXPECT_EQ(hovered.tooltips[0], c.tooltip);
    }
  }
}

}  // namespace
}  // namespace hotkey_bar_window_test
