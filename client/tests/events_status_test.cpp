// The status changes of units (icons, keyed auras, start and end effects,
// sounds, pushcart, devil status, night flag, shown effect-state bits), the
// restoring of the player's auras, and the parameter, recovery, experience
// and stat events.
#include "events/status.hpp"
#include "support/unit_state_app.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <kelvanor/ui_component/game/chat_window.hpp>
#include <optional>
#include <string>
#include <vector>

namespace kelvanor::client_core::events_status_test {
namespace {

namespace ev = game::event;
using models::enums::EffectId;
using testing::kMonster;
using testing::kOther;
using testing::kPlayer;

struct StatusApp : testing::UnitStateApp {
  void status(std::uint32_t id, std::uint16_t value, bool on, std::int32_t val = 0,
              std::uint32_t remain_ms = 0) {
    t.push(ev::StatusIconChanged{id, remain_ms, val, value, on});
    t.drain();
  }
  void learn_devil(std::int16_t level) {
    game::skill::SkillData devil;
    devil.skill = models::enums::SkillEnum::SgDevil;
    devil.level = level;
    app().game.game_state.skills.add_skill(devil);
  }
  std::vector<game::sound::SoundRequest> sound_requests() {
    return app().world.sound_queue.drain();
  }
  // The keyed requests under `key`.
  std::vector<EffectId> keyed(std::uint32_t key) const {
    std::vector<EffectId> ids;
    for (const auto& r : queue().requests()) {
      if (r.key == key) ids.push_back(r.id);
    }
    return ids;
  }
  game::Character& character() { return app().game.game_state.character; }
};

// --- the devil status (152) ---

TEST(DevilStatus, OnlyTheLocalPlayerWithTheSkillWearsIt) {
  struct Case {
    const char* name;
    std::uint32_t unit;
    std::int16_t devil_level;  // 0: not learned
    std::optional<EffectId> aura;
  };
  const std::vector<Case> cases = {
      {"another player", kOther, 4, std::nullopt},
      {"the player without the skill", kPlayer, 0, std::nullopt},
      {"the player at level 4", kPlayer, 4, EffectId::Devil4},
      {"the player at level 10", kPlayer, 10, EffectId::Devil10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StatusApp a;
    if (c.devil_level > 0) a.learn_devil(c.devil_level);
    a.status(c.unit, 152, true);
    const auto sounds = a.sound_requests();
    if (!c.aura) {
      EXPECT_TRUE(a.keys().status_auras.empty());
      EXPECT_TRUE(a.spawned().empty());
      EXPECT_TRUE(sounds.empty());
      continue;
    }
    ASSERT_TRUE(a.keys().status_auras.contains({kPlayer, std::uint16_t{152}}));
    const auto key = a.keys().status_auras.at({kPlayer, 152});
    EXPECT_EQ(a.keyed(key), std::vector<EffectId>{*c.aura});
    EXPECT_EQ(a.spawned(), (std::vector<EffectId>{*c.aura, EffectId::Blackdevil}));
    ASSERT_EQ(sounds.size(), 1U);
    EXPECT_EQ(sounds[0].name, "effect\\_blind.wav");
    EXPECT_EQ(sounds[0].placement, game::sound::Placement{game::sound::Ui{-100.0F}});
  }
}

TEST(DevilStatus, SecondOnKeepsTheAuraAndOffRemovesIt) {
  StatusApp a;
  a.learn_devil(1);
  a.status(kPlayer, 152, true);
  a.status(kPlayer, 152, true);
  EXPECT_EQ(a.spawned(), (std::vector<EffectId>{EffectId::Devil1, EffectId::Blackdevil}));
  const auto key = a.keys().status_auras.at({kPlayer, 152});
  a.status(kPlayer, 152, false);
  EXPECT_TRUE(a.keys().status_auras.empty());
  EXPECT_EQ(a.queue().despawned(), std::vector<std::uint32_t>{key});
}

// --- plain statuses ---

TEST(PlainStatus, TurningOnTwiceKeepsOneSetOfAuras) {
  StatusApp a;
  a.status(kOther, 86, true, 0, 5000);  // Explosionspirits
  const auto first = a.keys().status_auras.at({kOther, 86});
  a.status(kOther, 86, true, 0, 5000);
  const auto second = a.keys().status_auras.at({kOther, 86});
  EXPECT_NE(first, second);
  EXPECT_EQ(a.queue().despawned(), std::vector<std::uint32_t>{first});
  EXPECT_TRUE(a.keyed(first).empty()) << "the pending spawns of the first key are dropped";
  EXPECT_EQ(a.keyed(second), (std::vector<EffectId>{EffectId::Gumgang, EffectId::Makeblur}));
  for (const auto& r : a.queue().requests()) {
    EXPECT_EQ(r.duration, 5000U);
    EXPECT_EQ(r.count, std::uint8_t{1});
  }
  a.status(kOther, 86, false);
  EXPECT_TRUE(a.keys().status_auras.empty());
}

// A server naming ever new units, none of them in view: no aura is kept
// for any, while its start effect still plays; the unit in view keeps its.
TEST(PlainStatus, AnAuraIsKeptOnlyForAUnitInView) {
  StatusApp a;
  for (std::uint32_t id = 9'000'000; id < 9'001'000; ++id) a.status(id, 86, true, 0, 5000);
  EXPECT_TRUE(a.keys().status_auras.empty());
  a.status(kOther, 86, true, 0, 5000);
  EXPECT_EQ(a.keys().status_auras.size(), 1U);
  EXPECT_TRUE(a.keys().status_auras.contains({kOther, std::uint16_t{86}}));
}

TEST(PlainStatus, StartAndEndEffectsAndTheSound) {
  // Run (133) has an end effect only; Ting (134) a start effect and a world
  // sound for every unit; Chasewalk2 (182) an interface sound for the local
  // player only.
  StatusApp a;
  a.status(kOther, 133, false);
  EXPECT_EQ(a.spawned(), std::vector<EffectId>{EffectId::Stopeffect});
  EXPECT_TRUE(a.keys().status_auras.empty());
  a.clear_queue();

  a.status(kOther, 134, true);
  EXPECT_EQ(a.spawned(), std::vector<EffectId>{EffectId::Quakebody});
  EXPECT_EQ(a.sound_requests().size(), 1U);
  a.status(kOther, 182, true);
  EXPECT_TRUE(a.sound_requests().empty()) << "a local-only sound for another unit";
  a.status(kPlayer, 182, true);
  const auto sounds = a.sound_requests();
  ASSERT_EQ(sounds.size(), 1U);
  EXPECT_EQ(sounds[0].name, "lava_golem_move.wav");
}

TEST(PlainStatus, RunAndTingSetTheRunningFlag) {
  StatusApp a;
  a.status(kOther, 133, true);
  EXPECT_TRUE(a.unit(kOther).running);
  a.status(kOther, 134, false);
  EXPECT_TRUE(a.unit(kOther).running) << "Ting turning off leaves it";
  a.status(kOther, 134, true);
  EXPECT_FALSE(a.unit(kOther).running);
}

TEST(PlainStatus, NightAndRippleFollowTheLocalPlayerOnly) {
  StatusApp a;
  auto& state = a.app().game.game_state;
  a.status(kOther, 160, true);
  EXPECT_FALSE(state.schedulers.light.night);
  a.status(kPlayer, 160, true);
  EXPECT_TRUE(state.schedulers.light.night);
  EXPECT_TRUE(a.spawned().empty());
  EXPECT_TRUE(a.keys().status_auras.empty());
  EXPECT_TRUE(a.sound_requests().empty());
  EXPECT_FALSE(state.session.screen_ripple);
  a.status(kPlayer, 149, false);  // Soullink
  EXPECT_FALSE(state.schedulers.light.night);
}

TEST(PlainStatus, UnknownValuesChangeNothing) {
  StatusApp a;
  a.status(kPlayer, 1172, true);
  a.status(kPlayer, 173, true);  // an icon without a reaction
  EXPECT_TRUE(a.spawned().empty());
  EXPECT_TRUE(a.keys().status_auras.empty());
  EXPECT_TRUE(a.character().has_status(173)) << "the icon itself is still tracked";
  EXPECT_FALSE(a.character().has_status(1172));
}

// --- icons of the local player ---

TEST(PlayerIcons, OnRecordsTheValueAndDurationOffForgets) {
  StatusApp a;
  a.t.advance(std::chrono::milliseconds(2500));
  a.status(kPlayer, 86, true, 7, 60000);
  ASSERT_EQ(a.character().active_statuses.size(), 1U);
  const auto& s = a.character().active_statuses[0];
  EXPECT_EQ(s.status_id, 86);
  EXPECT_EQ(s.value, 7U);
  EXPECT_EQ(s.start, 2500U);
  EXPECT_EQ(s.end, 62500U);
  a.status(kOther, 87, true);
  EXPECT_FALSE(a.character().has_status(87)) << "another unit's status is no icon of ours";
  a.status(kPlayer, 86, false);
  EXPECT_TRUE(a.character().active_statuses.empty());
}

// --- the pushcart (673) ---

TEST(PushcartStatus, CartTypeIsTheValueWithin0To255) {
  struct Case {
    std::int32_t value;
    std::uint8_t cart;
  };
  for (const auto c : {Case{300, 255}, Case{-4, 0}, Case{3, 3}}) {
    SCOPED_TRACE(c.value);
    StatusApp a;
    a.status(kPlayer, 673, true, c.value);
    EXPECT_TRUE(a.unit(kPlayer).has_cart);
    EXPECT_EQ(a.unit(kPlayer).cart_type, c.cart);
    EXPECT_EQ(a.character().pushcart, c.cart);
    EXPECT_TRUE(a.character().cart.has_cart);
    EXPECT_TRUE(a.app().event_handling.player_status_flag);
  }
}

TEST(PushcartStatus, OffClearsTheLocalCartAndTheOtherUnitsCart) {
  StatusApp a;
  auto& state = a.app().game.game_state;
  a.status(kPlayer, 673, true, 2);
  a.status(kOther, 673, true, 1);
  state.sprites.carts[kPlayer];
  state.sprites.carts[kOther];
  auto& cart = a.character().cart;
  cart.has_cart = true;
  cart.items.append({});

  a.status(kOther, 673, false);
  EXPECT_FALSE(a.unit(kOther).has_cart);
  EXPECT_FALSE(state.sprites.carts.contains(kOther));
  EXPECT_EQ(cart.items.size(), 1U) << "another unit's cart leaves ours alone";

  a.status(kPlayer, 673, false);
  EXPECT_TRUE(cart.items.empty());
  EXPECT_FALSE(cart.has_cart);
  EXPECT_FALSE(a.character().pushcart.has_value());
  EXPECT_FALSE(a.app().event_handling.player_status_flag);
  EXPECT_FALSE(a.unit(kPlayer).has_cart);
  EXPECT_FALSE(state.sprites.carts.contains(kPlayer));
}

// --- icons with a shown effect-state bit ---

TEST(StatusOpt3Bits, TheTableByHand) {
  using events::status::opt3_bit_of_icon;
  const std::vector<std::pair<std::uint16_t, std::uint32_t>> rows = {
      {2, 0x1},     {161, 0x1},    {25, 0x2},     {188, 0x2},    {31, 0x4},     {86, 0x8},
      {87, 0x10},   {85, 0x20},    {103, 0x40},   {107, 0x80},   {121, 0x400},  {122, 0x400},
      {110, 0x800}, {165, 0x1000}, {153, 0x2000}, {207, 0x4000}, {149, 0x8000}, {97, 0x10000},
  };
  for (const auto& [icon, bit] : rows) EXPECT_EQ(opt3_bit_of_icon(icon), bit) << icon;
  std::size_t with_bit = 0;
  for (std::uint32_t icon = 0; icon < 1000; ++icon) {
    if (opt3_bit_of_icon(static_cast<std::uint16_t>(icon))) ++with_bit;
  }
  EXPECT_EQ(with_bit, 21U);
  EXPECT_FALSE(opt3_bit_of_icon(133).has_value());
}

TEST(StatusOpt3Bits, SetAndClearedOnTheUnitAndTheKeyAlwaysRemoved) {
  StatusApp a;
  auto& opt3 = a.keys().opt3_auras;
  opt3[{kOther, 0x2}] = 77;
  a.status(kOther, 25, true);  // Overthrust
  EXPECT_EQ(a.unit(kOther).opt3, 0x2U);
  EXPECT_FALSE(opt3.contains({kOther, 0x2}));
  EXPECT_EQ(a.queue().despawned(), std::vector<std::uint32_t>{77});
  a.status(kOther, 25, false);
  EXPECT_EQ(a.unit(kOther).opt3, 0U);

  // An unknown unit that is the local player's id: the icon is tracked and
  // the key removed all the same.
  constexpr std::uint32_t kGone = 31337;
  a.units().remove(kPlayer);
  a.units().set_player_id(kGone);
  opt3[{kGone, 0x2}] = 78;
  a.status(kGone, 25, true);
  EXPECT_TRUE(a.character().has_status(25));
  EXPECT_FALSE(opt3.contains({kGone, 0x2}));
}

TEST(StatusOpt3Bits, BladestopOffReleasesTheUnit) {
  StatusApp a;
  auto& unit = a.unit(kMonster);
  unit.incapacitated = true;
  unit.action_override.kind = game::ActionOverride::kPlain;
  a.status(kMonster, 85, false);
  EXPECT_FALSE(unit.incapacitated);
  EXPECT_EQ(unit.action_override, game::ActionOverride{});
}

// --- restoring the player's auras ---

TEST(RefreshStatusBuffs, RespawnsTheActiveAurasWithTheirTimeLeft) {
  StatusApp a;
  a.learn_devil(2);
  a.t.advance(std::chrono::milliseconds(1000));
  auto& character = a.character();
  character.apply_status(86, 0, 0, 5000, false);   // 4000 ms left
  character.apply_status(123, 0, 0, 0, false);     // endless
  character.apply_status(31, 0, 0, 500, false);    // already over
  character.apply_status(152, 0, 0, 0, false);     // the devil status
  character.apply_status(133, 0, 0, 9000, false);  // no aura kept
  a.unit(kPlayer).health_state = 0x10;             // blind
  a.app().refresh_player_status_buffs();

  const auto& auras = a.keys().status_auras;
  ASSERT_TRUE(auras.contains({kPlayer, std::uint16_t{86}}));
  ASSERT_TRUE(auras.contains({kPlayer, std::uint16_t{123}}));
  ASSERT_TRUE(auras.contains({kPlayer, std::uint16_t{152}}));
  EXPECT_EQ(auras.size(), 3U);
  const auto duration_of = [&](std::uint16_t status) {
    const auto key = auras.at({kPlayer, status});
    for (const auto& r : a.queue().requests()) {
      if (r.key == key) return r.duration;
    }
    return std::optional<std::uint32_t>{};
  };
  EXPECT_EQ(duration_of(86), 4000U);
  EXPECT_EQ(duration_of(123), effects::kEndlessDurationMs);
  EXPECT_EQ(a.keyed(auras.at({kPlayer, 152})), std::vector<EffectId>{EffectId::Devil2});
  EXPECT_TRUE(a.keys().overlay.has_value());

  // A second refresh replaces the keys instead of adding more.
  a.app().refresh_player_status_buffs();
  EXPECT_EQ(auras.size(), 3U);
  EXPECT_EQ(a.queue().despawned().size(), 2U);
}

// --- parameters, recovery, experience, stats ---

TEST(ParameterEvents, WalkSpeedAndTheLevelAura) {
  StatusApp a;
  a.t.push(ev::ParameterChanged{100, 0});
  a.t.drain();
  EXPECT_EQ(a.unit(kPlayer).walk_speed, 100);
  EXPECT_EQ(a.unit(kPlayer).movement.ms_per_cell, 100);

  auto& state = a.app().game.game_state;
  state.character.base_level = 99;
  a.unit(kPlayer).level = 99;
  a.t.push(ev::ParameterChanged{99, 11});
  a.t.drain();
  EXPECT_EQ(state.character.base_level, 99);
  EXPECT_TRUE(a.keys().level_auras.contains(kPlayer)) << "refreshed though the value is the same";
}

TEST(RecoveryEvents, HpGreenSpBlue) {
  struct Case {
    std::uint16_t parameter;
    game::damage_number::Rgb colour;
    EffectId effect;
  };
  for (const auto c :
       {Case{5, {0, 1, 0}, EffectId::Hptime}, Case{7, {0, 0, 1}, EffectId::Sptime}}) {
    SCOPED_TRACE(c.parameter);
    StatusApp a;
    a.t.push(ev::HpSpRecovered{250, c.parameter});
    a.t.drain();
    const auto& numbers = a.app().game.game_state.damage_numbers.numbers;
    ASSERT_EQ(numbers.size(), 1U);
    EXPECT_EQ(numbers[0].kind, game::damage_number::kAmount);
    EXPECT_EQ(numbers[0].amount, 250);
    EXPECT_EQ(numbers[0].target, kPlayer);
    EXPECT_EQ(numbers[0].colour, c.colour);
    EXPECT_EQ(a.spawned(), std::vector<EffectId>{c.effect});
  }
}

TEST(ExperienceEvents, LinesWhileTheSwitchIsOn) {
  struct Case {
    std::int32_t amount;
    bool base;
    std::uint32_t total;
    const char* line;
  };
  const std::vector<Case> cases = {
      {150, true, 1000, "Gained 150 base experience (15.00%)"},
      {150, true, 0, "Gained 150 base experience (0.00%)"},
      {1, false, 3, "Gained 1 job experience (33.33%)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    StatusApp a;
    auto& state = a.app().game.game_state;
    state.show_exp_messages = true;
    (c.base ? state.character.next_base_exp : state.character.next_job_exp) = c.total;
    a.t.push(ev::ExpGained{kPlayer, c.amount, c.base, false});
    a.t.drain();
    const auto& lines = a.app().world.windows.chat.lines;
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0].text, c.line);
    EXPECT_EQ(lines[0].color, (std::array<float, 4>{0, 1, 0, 1}));
  }
  StatusApp off;
  off.t.push(ev::ExpGained{kPlayer, 5, true, false});
  off.t.drain();
  EXPECT_TRUE(off.app().world.windows.chat.lines.empty());
}

TEST(StatValueEvents, ReachTheCharacter) {
  StatusApp a;
  a.t.push(ev::StatValueChanged{13, 40, 5});  // STR
  a.t.drain();
  EXPECT_EQ(a.character().base_stats[0], 40);
  EXPECT_EQ(a.character().stat_bonuses[0], 5);
}

}  // namespace
}  // namespace kelvanor::client_core::events_status_test
