// The MVP notices, fame and PvP points, the attack range and the refused
// attack, and a unit's look changing.
#include "events/unit_notices.hpp"
#include "support/chat_log.hpp"
#include "support/unit_state_app.hpp"

#include <kelvanor/game/sprite_path.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>
#include <kelvanor/ui_component/game/skill_tree_window.hpp>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace kelvanor::client_core::events_unit_notices_test {
namespace {

namespace ev = game::event;
using models::enums::EffectId;
using testing::kOther;
using testing::kPlayer;
using NoticeApp = testing::UnitStateApp;

constexpr std::array<float, 4> kCyanLine{0, 1, 1, 1};
constexpr std::array<float, 4> kRedLine{1, 0, 0, 1};

// --- MVP, fame and PvP ---

TEST(MvpNotice, EffectAndSoundAtTheUnitOrInTheInterface) {
  NoticeApp a;
  a.t.push(ev::MvpAnnounced{kPlayer});
  a.t.push(ev::MvpAnnounced{31337});  // not in view
  a.t.drain();
  EXPECT_EQ(a.spawned(), (std::vector<EffectId>{EffectId::Mvp, EffectId::Mvp}));
  const auto sounds = a.app().world.sound_queue.drain();
  ASSERT_EQ(sounds.size(), 2U);
  EXPECT_EQ(sounds[0].name, "effect\\st_mvp.wav");
  EXPECT_TRUE(std::holds_alternative<game::sound::World>(sounds[0].placement));
  EXPECT_EQ(sounds[1].name, "effect\\st_mvp.wav");
  EXPECT_EQ(sounds[1].placement, game::sound::Placement{game::sound::Ui{0.0F}});
}

TEST(MvpNotice, RewardLines) {
  struct Case {
    game::event::MvpReward reward;
    std::string text;
    std::array<float, 4> colour;
  };
  const std::vector<Case> cases = {
      {game::event::MvpRewardExp{5000},
       "Congratulations! You are the MVP! Your reward EXP Points are 5000 !!", kCyanLine},
      {game::event::MvpRewardItem{607},
       "Congratulations! You are the MVP! Your reward item is Item #607 !!", kCyanLine},
      {game::event::MvpRewardItemThrown{},
       "You are the MVP, but cannot obtain the reward because you are overweight.", kRedLine},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    NoticeApp a;
    a.t.push(ev::MvpRewardReceived{c.reward});
    a.t.drain();
    const auto& lines = a.app().world.windows.chat.lines;
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0].text, c.text);
    EXPECT_EQ(lines[0].color, c.colour);
  }
  NoticeApp named;
  named.app().game.game_state.tables.item_names.identified[607] = "Yggdrasil Berry";
  named.t.push(ev::MvpRewardReceived{game::event::MvpRewardItem{607}});
  named.t.drain();
  EXPECT_EQ(named.app().world.windows.chat.lines.at(0).text,
            "Congratulations! You are the MVP! Your reward item is Yggdrasil Berry !!");
}

TEST(PointNotices, FameAsSystemLinePvpInCyan) {
  NoticeApp a;
  a.t.push(ev::FamePointsChanged{3, 120, game::event::FameKind::Alchemist});
  a.t.push(ev::PvpPointsReceived{1, 2, 4, -1, 35});
  a.t.drain();
  const auto& chat = a.app().world.windows.chat;
  EXPECT_EQ(
      testing::system_texts(chat),
      std::vector<std::string>{"[Alchemist Point] You gained 3 point(s), for a total of 120."});
  ASSERT_EQ(chat.lines.size(), 2U);  // the system line, then the cyan one
  EXPECT_EQ(chat.lines[1].text, "You have 4 win(s), -1 loss(es) and 35 PvP point(s).");
  EXPECT_EQ(chat.lines[1].color, kCyanLine);
}

// --- attack range and the refused attack ---

TEST(AttackRange, TheEventSetsIt) {
  NoticeApp a;
  a.t.push(ev::AttackRangeChanged{9});
  a.t.drain();
  EXPECT_EQ(a.app().game.game_state.actions.attack_range, 9);
}

TEST(TargetOutOfRange, OnlyTheRangeWhenNotAttackingThatTarget) {
  NoticeApp a;
  auto& actions = a.app().game.game_state.actions;
  actions.attack_target = testing::kMonster;
  actions.lock_on = true;
  a.t.push(ev::TargetOutOfRange{kOther, 1, 1, 0, 0, 4});
  a.t.drain();
  EXPECT_EQ(actions.attack_range, 4);
  EXPECT_EQ(actions.attack_target, testing::kMonster);
  EXPECT_TRUE(actions.lock_on);
  EXPECT_TRUE(a.t.sent().empty());
}

TEST(TargetOutOfRange, ADeadTargetStopsTheAttack) {
  NoticeApp a;
  auto& actions = a.app().game.game_state.actions;
  actions.attack_target = kOther;
  a.unit(kOther).change_state(game::EntityState::Dead);
  a.t.push(ev::TargetOutOfRange{kOther, 1, 1, 0, 0, 1});
  a.t.drain();
  EXPECT_FALSE(actions.attack_target.has_value());
}

TEST(TargetOutOfRange, ALivingTargetIsAttackedAgainFromTheCorrectedCells) {
  NoticeApp a;
  auto& actions = a.app().game.game_state.actions;
  actions.attack_target = kOther;
  actions.attack_repeat_timer_s = 3.0F;
  a.t.push(ev::TargetOutOfRange{kOther, 1, 0, 0, 1, 2});
  a.t.drain();
  EXPECT_EQ(a.unit(kOther).movement.position_, (game::movement::CellPoint{1, 0}));
  EXPECT_EQ(a.unit(kPlayer).movement.position_, (game::movement::CellPoint{0, 1}));
  EXPECT_EQ(actions.attack_target, kOther);
  EXPECT_FALSE(a.t.sent().empty()) << "the attack request goes out again";
}

TEST(TargetOutOfRange, CellsOutsideTheMapAreNotTaken) {
  NoticeApp a;
  testing::give_flat_map(a.app(), 64, 0.0F);
  auto& actions = a.app().game.game_state.actions;
  actions.attack_target = kOther;
  const auto target_at = a.unit(kOther).movement.position_;
  const auto player_at = a.unit(kPlayer).movement.position_;
  a.t.push(ev::TargetOutOfRange{kOther, 500, 0, 0, 900, 2});
  a.t.drain();
  EXPECT_EQ(a.unit(kOther).movement.position_, target_at);
  EXPECT_EQ(a.unit(kPlayer).movement.position_, player_at);
  EXPECT_EQ(actions.attack_target, kOther) << "the attack goes on from the known cells";
}

// --- look changes ---

TEST(LookChange, ATriggeredTrapLeavesWithItsBurst) {
  NoticeApp a;
  auto& units = a.app().game.game_state.world.skill_units;
  units.insert_or_assign(700, TrapUnit{3, 4, 150, {35.0F, 1.0F, 45.0F}});
  units.insert_or_assign(701, TrapUnit{3, 5, 144, {35.0F, 1.0F, 55.0F}});
  units.insert_or_assign(702, TrapUnit{4, 4, 148, {45.0F, 1.0F, 45.0F}});  // a shockwave trap
  a.t.push(ev::UnitLookChanged{700, 140, 0, 0});
  a.t.push(ev::UnitLookChanged{701, 140, 0, 0});
  a.t.push(ev::UnitLookChanged{702, 140, 0, 0});
  a.t.drain();
  EXPECT_TRUE(units.empty());
  const auto& bursts = a.queue().requests();
  ASSERT_EQ(bursts.size(), 2U) << "unit type 144 bursts with nothing";
  EXPECT_EQ(bursts[0].id, EffectId::Flasher);
  const effects::Attach at_trap{effects::attach::WorldPos{{35.0F, 1.0F, 45.0F}}};
  EXPECT_EQ(bursts[0].attach, at_trap);
  EXPECT_EQ(bursts[1].id, EffectId::Shockwave);
  const effects::Attach at_shockwave{effects::attach::WorldPos{{45.0F, 1.0F, 45.0F}}};
  EXPECT_EQ(bursts[1].attach, at_shockwave);
}

TEST(LookChange, TheJobLineOnlyForTheLocalPlayersRealChange) {
  struct Case {
    const char* name;
    std::uint32_t unit;
    std::uint16_t old_class;
    bool line;
  };
  const std::vector<Case> cases = {
      {"another player", kOther, 1, false},
      {"the player from class 0", kPlayer, 0, false},
      {"the player to the same class", kPlayer, 7, false},
      {"the player from swordman", kPlayer, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NoticeApp a;
    a.unit(c.unit).class_ = c.old_class;
    a.app().world.windows.skill_tree.open = true;
    a.t.push(ev::UnitLookChanged{c.unit, 7, 0, 0});
    a.t.drain();
    EXPECT_EQ(a.unit(c.unit).class_, 7);
    const auto& state = a.app().game.game_state;
    const auto& system = testing::system_texts(a.app().world.windows.chat);
    if (!c.line) {
      EXPECT_TRUE(system.empty());
      EXPECT_TRUE(state.poptips.tips.empty());
      EXPECT_TRUE(a.app().world.windows.skill_tree.open);
      continue;
    }
    const std::string line = "Your job has changed to Knight.";
    EXPECT_EQ(system, std::vector<std::string>{line});
    ASSERT_EQ(state.poptips.tips.size(), 1U);
    ASSERT_TRUE(state.banner.current);
    EXPECT_EQ(*state.banner.current, line);
    EXPECT_TRUE(state.banner.queue.empty()) << "shown once";
    EXPECT_FALSE(a.app().world.windows.skill_tree.open);
  }
}

TEST(LookChange, WeaponOfAnotherPlayerAndOfTheLocalPlayer) {
  NoticeApp a;
  a.t.push(ev::UnitLookChanged{kOther, 1101, 2102, 2});
  a.t.push(ev::UnitLookChanged{kPlayer, 1201, 0, 2});
  a.t.push(ev::UnitLookChanged{kOther, 5, 0, 4});
  a.t.drain();
  const auto& other = a.unit(kOther);
  EXPECT_EQ(other.weapon, 1101);
  EXPECT_EQ(other.weapon_type, game::sprite_path::weapon_view_id_to_type(1101));
  EXPECT_EQ(other.shield, 2102);
  EXPECT_EQ(other.head_top, 5);
  const auto& character = a.app().game.game_state.character;
  EXPECT_EQ(character.weapon_view, 1201);
  EXPECT_EQ(a.unit(kPlayer).weapon, 1201);
  EXPECT_EQ(a.unit(kPlayer).weapon_type, character.resolve_hand_look().first);
}

}  // namespace
}  // namespace kelvanor::client_core::events_unit_notices_test
