// The learned skills and the hotkey bar through the event drain: a skill's
// level change moves the hotkey slots that hold it and tells the server of
// each changed slot, in slot order.
#include "support/event_app.hpp"

#include <kelvanor/game/event_records.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/hotkey.hpp>
#include <kelvanor/network/sender/item_requests.hpp>

#include <gtest/gtest.h>

#include <vector>

namespace kelvanor::client_core::events_skills_test {
namespace {

namespace ev = game::event;
using game::hotkey::HotkeySlot;
using models::enums::SkillEnum;
using models::enums::SkillTargetType;
using Bytes = std::vector<std::uint8_t>;

const SkillEnum kBash = SkillEnum::SmBash;

HotkeySlot bash_at(std::uint16_t level) {
  return {static_cast<std::uint16_t>(kBash.index()), level};
}

struct HotkeyApp {
  // Bash learned at `learned` (0: not learned), in slots 1, 3, 5 and 7 at
  // the given levels; slot 2 holds an item.
  HotkeyApp(std::int16_t learned, std::array<std::uint16_t, 4> levels) {
    if (learned > 0) {
      game::skill::SkillData data;
      data.skill = kBash;
      data.level = learned;
      data.target_type = SkillTargetType::Target;
      state().skills.add_skill(data);
    }
    auto& slots = bar().slots;
    for (std::size_t i = 0; i < levels.size(); ++i) slots[1 + 2 * i] = bash_at(levels[i]);
    slots[2] = HotkeySlot{HotkeySlot::kItem, 501};
  }
  GameState& state() { return t.app->game.game_state; }
  game::hotkey::HotkeyBar& bar() { return t.app->world.windows.hotkey_bar; }
  std::vector<Bytes> sent() {
    std::vector<Bytes> out;
    for (auto& command : t.sent()) {
      if (auto* send = std::get_if<network::command::Send>(&command)) out.push_back(send->bytes);
    }
    return out;
  }
  std::vector<std::uint16_t> bash_levels() {
    std::vector<std::uint16_t> out;
    for (const std::size_t slot : {1, 3, 5, 7}) out.push_back(bar().slots[slot].value);
    return out;
  }

  testing::EventApp t;
};

Bytes slot_request(std::uint16_t slot, std::uint16_t level) {
  return network::sender::build_shortcut_key_change_packet(slot, 1, kBash.id(),
                                                           static_cast<std::int16_t>(level));
}

TEST(SkillEvents, ALevelChangeMovesTheHotkeySlotsOfTheSkill) {
  struct Row {
    const char* what;
    std::int16_t learned;
    std::array<std::uint16_t, 4> levels;
    std::int16_t new_level;
    std::vector<std::uint16_t> after;
    std::vector<Bytes> sent;
  };
  const Row rows[] = {
      {"raised 4 to 5", 4, {4, 2, 4, 5}, 5, {5, 2, 5, 5}, {slot_request(1, 5), slot_request(5, 5)}},
      {"lowered 5 to 3",
       5,
       {5, 4, 3, 1},
       3,
       {3, 3, 3, 1},
       {slot_request(1, 3), slot_request(3, 3)}},
      {"learned at 1, no slot at 0", 0, {2, 3, 2, 3}, 1, {2, 3, 2, 3}, {}},
      {"learned at 1, a slot at 0",
       0,
       {0, 0, 0, 0},
       1,
       {1, 1, 1, 1},
       {slot_request(1, 1), slot_request(3, 1), slot_request(5, 1), slot_request(7, 1)}},
      {"raised with no slot at the old level", 2, {1, 1, 1, 1}, 3, {1, 1, 1, 1}, {}},
  };
  for (const auto& row : rows) {
    HotkeyApp a(row.learned, row.levels);
    a.t.push(ev::SkillUpdated{kBash, row.new_level, 8, 1, true});
    a.t.drain();
    EXPECT_EQ(a.bash_levels(), row.after) << row.what;
    EXPECT_EQ(a.sent(), row.sent) << row.what;
    if (row.learned > 0) {
      EXPECT_EQ(a.state().skills.get_skill_mut(kBash)->level, row.new_level) << row.what;
    }
    EXPECT_EQ(a.bar().slots[2], (HotkeySlot{HotkeySlot::kItem, 501})) << row.what;
  }
}

TEST(SkillEvents, ASkillDroppedToZeroEmptiesItsSlotsAndSendsThemEmpty) {
  HotkeyApp a(3, {3, 1, 2, 3});
  a.t.push(ev::SkillUpdated{kBash, 0, 8, 1, true});
  a.t.drain();
  const auto sent = a.sent();
  ASSERT_EQ(sent.size(), 4U);
  for (std::uint16_t i = 0; i < 4; ++i) {
    EXPECT_EQ(sent[i], network::sender::build_shortcut_key_change_packet(
                           static_cast<std::uint16_t>(1 + 2 * i), 0, 0, 0));
    EXPECT_EQ(a.bar().slots[1 + 2 * i], HotkeySlot{});
  }
}

TEST(SkillEvents, AnAddedSkillIsLearnedAndRaisesTheSlotsHeldAtZero) {
  HotkeyApp a(0, {0, 2, 0, 0});
  a.t.push(ev::SkillAdded{kBash, 1, 8, 1, true, SkillTargetType::Target});
  a.t.drain();
  const auto* learned = a.state().skills.get_skill_mut(kBash);
  ASSERT_NE(learned, nullptr);
  EXPECT_EQ(learned->level, 1);
  EXPECT_EQ(learned->target_type, SkillTargetType::Target);
  EXPECT_EQ(a.bash_levels(), (std::vector<std::uint16_t>{1, 2, 1, 1}));
  EXPECT_EQ(a.sent(),
            (std::vector<Bytes>{slot_request(1, 1), slot_request(5, 1), slot_request(7, 1)}));
}

TEST(SkillEvents, TheSkillListAndTheHotkeyListReplaceWhatWasThere) {
  HotkeyApp a(4, {4, 4, 4, 4});
  ev::SkillInfo heal;
  heal.skill = SkillEnum::AlHeal;
  heal.level = 10;
  heal.target_type = SkillTargetType::Friend;
  a.t.push(ev::SkillListReceived{{heal}});
  ev::HotkeysReceived hotkeys;
  hotkeys.entries = {{1, static_cast<std::uint32_t>(SkillEnum(SkillEnum::AlHeal).id()), 7},
                     {0, 501, 20}};
  a.t.push(std::move(hotkeys));
  a.t.drain();
  ASSERT_EQ(a.state().skills.skills().size(), 1U);
  EXPECT_EQ(a.state().skills.skills()[0].skill, SkillEnum::AlHeal);
  EXPECT_EQ(a.bar().to_server_format(0),
            (game::hotkey::HotkeyServerForm{1, SkillEnum(SkillEnum::AlHeal).id(), 7}));
  // The bar keeps an item slot's item id, not its amount.
  EXPECT_EQ(a.bar().to_server_format(1), (game::hotkey::HotkeyServerForm{0, 501, 0}));
  EXPECT_TRUE(a.sent().empty());
}

}  // namespace
}  // namespace kelvanor::client_core::events_skills_test
