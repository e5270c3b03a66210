#include <kelvanor/game/companion.hpp>
#include <kelvanor/game/hotkey.hpp>

#include <gtest/gtest.h>

#include "skill_names.hpp"

namespace hotkey_test {
namespace {

using kelvanor::game::hotkey::HotkeyBar;
using kelvanor::game::hotkey::HotkeyEntry;
using kelvanor::game::hotkey::HotkeyServerForm;
using kelvanor::game::hotkey::HotkeySlot;
using kelvanor::game::test::skill;

std::uint16_t kind_of(const char* name) { return static_cast<std::uint16_t>(skill(name).index()); }

TEST(HotkeyBar, FillsAtMostThirtySixSlots) {
  HotkeyBar bar;
  bar.slots[3] = {HotkeySlot::kItem, 7};
  const auto bash = skill("SM_BASH");
  std::vector<HotkeyEntry> entries(40, HotkeyEntry{501, false, 0});
  entries[0] = {bash.id(), true, 5};
  entries[1] = {0, true, 5};           // no skill
  entries[2] = {0, false, 9};          // no item
  entries[4] = {65535, true, 3};       // unknown skill: empty
  entries[5] = {0x10001F5, false, 0};  // the item id's low 16 bits
  bar.set_from_server(std::span(entries).first(6));
  EXPECT_EQ(bar.slots[0], (HotkeySlot{kind_of("SM_BASH"), 5}));
  EXPECT_EQ(bar.slots[1], HotkeySlot{});
  EXPECT_EQ(bar.slots[2], HotkeySlot{});
  EXPECT_EQ(bar.slots[3], (HotkeySlot{HotkeySlot::kItem, 501}));
  EXPECT_EQ(bar.slots[4], HotkeySlot{});
  EXPECT_EQ(bar.slots[5], (HotkeySlot{HotkeySlot::kItem, 0x1F5}));
  bar.slots[35] = {HotkeySlot::kItem, 1};
  bar.set_from_server(std::span(entries).first(35));
  EXPECT_EQ(bar.slots[35], (HotkeySlot{HotkeySlot::kItem, 1}));  // beyond the list
  bar.set_from_server(entries);
  EXPECT_EQ(bar.slots[35], (HotkeySlot{HotkeySlot::kItem, 501}));

  EXPECT_EQ(bar.to_server_format(0), (HotkeyServerForm{1, bash.id(), 5}));
  EXPECT_EQ(bar.to_server_format(3), (HotkeyServerForm{0, 501, 0}));
  EXPECT_EQ(bar.to_server_format(1), HotkeyServerForm{});
  EXPECT_EQ(bar.to_server_format(36), HotkeyServerForm{});

  EXPECT_EQ(bar.visible_rows, 1);
  bar.set_visible_rows(9);
  EXPECT_EQ(bar.visible_rows, 4);
  bar.set_visible_rows(2);
  EXPECT_EQ(bar.visible_rows, 2);
}

TEST(HotkeyBar, SkillLevelChanges) {
  const auto bash = kind_of("SM_BASH");
  HotkeyBar bar;
  bar.slots[0] = {bash, 3};
  bar.slots[4] = {bash, 2};
  bar.slots[9] = {bash, 3};
  bar.slots[10] = {kind_of("AL_HEAL"), 3};
  EXPECT_EQ(bar.apply_skill_level_change(skill("SM_BASH"), 3, 4), (std::vector<std::size_t>{0, 9}));
  EXPECT_EQ(bar.slots[0].value, 4);
  EXPECT_EQ(bar.slots[4].value, 2);
  EXPECT_EQ(bar.slots[10].value, 3);

  bar.slots[0] = {bash, 10};
  bar.slots[4] = {bash, 7};
  bar.slots[9] = {bash, 3};
  EXPECT_EQ(bar.apply_skill_level_change(skill("SM_BASH"), 10, 5),
            (std::vector<std::size_t>{0, 4}));
  EXPECT_EQ(bar.slots[0].value, 5);
  EXPECT_EQ(bar.slots[4].value, 5);
  EXPECT_EQ(bar.slots[9].value, 3);
  EXPECT_EQ(bar.apply_skill_level_change(skill("SM_BASH"), 5, 0),
            (std::vector<std::size_t>{0, 4, 9}));
  EXPECT_EQ(bar.slots[9], HotkeySlot{});
  EXPECT_EQ(bar.slots[10].kind, kind_of("AL_HEAL"));
}

}  // namespace

namespace {

TEST(Companions, StartEmptyWithTheirEngine) {
  using kelvanor::game::companion::HomunculusState;
  using kelvanor::game::companion::MercenaryState;
  const auto homunculus = HomunculusState::new_(70);
  EXPECT_EQ(homunculus.id, 70u);
  EXPECT_EQ(homunculus.ai.kind(), 0);
  EXPECT_EQ(homunculus.ai.state, kelvanor::ai::AiState::Idle);
  EXPECT_TRUE(homunculus.name.empty() && homunculus.skills.empty());
  EXPECT_EQ(homunculus.hp + homunculus.max_hp + homunculus.exp, 0u);
  EXPECT_EQ(homunculus.fighting_values, (std::array<std::int16_t, 8>{}));
  const auto mercenary = MercenaryState::new_(80);
  EXPECT_EQ(mercenary.id, 80u);
  EXPECT_EQ(mercenary.ai.kind(), 1);
  EXPECT_EQ(mercenary.contract_expiry, 0u);
  EXPECT_EQ(mercenary.kill_count, 0);
}

}  // namespace
}  // namespace hotkey_test
