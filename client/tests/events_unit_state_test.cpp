// What the client shows of a unit in view: names and HP, the option bits
// with their sounds, body, pushcart, falcon and the local player's overlay,
// and the auras of the shown effect-state bits, through the event drain.
#include "events/unit_state.hpp"
#include "support/unit_state_app.hpp"

#include <kelvanor/game/entity.hpp>
#include <kelvanor/game/events/world.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace kelvanor::client_core::events_unit_state_test {
namespace {

namespace ev = game::event;
using models::enums::EffectId;

using testing::kMonster;
using testing::kOther;
using testing::kPlayer;
using StateApp = testing::UnitStateApp;
using testing::walk;
using testing::walking;

// --- events 45 to 48 ---

TEST(UnitNames, NameAnswersReachTheUnitAndTheNameCache) {
  StateApp s;
  s.units().register_account_id(150009, kOther);
  s.t.push(ev::UnitNameReceived{"Bia", kOther});
  s.t.push(ev::CharacterNameReceived{"Caio", 77});
  s.t.push(ev::UnitNamesReceived{"Dora", "Party", "Guild", "Chief", 150009});
  s.t.push(ev::UnitNameReceived{"Nobody", 4242});
  s.t.drain();
  EXPECT_EQ(s.unit(kOther).name, "Dora");
  EXPECT_EQ(s.unit(kOther).guild_name, "Guild");
  EXPECT_EQ(s.unit(kOther).position_name, "Chief");
  EXPECT_EQ(s.app().game.game_state.character.name_cache.get(77), "Caio");
}

// The message names a party member by account; another player's unit is
// known by it through the alias.
TEST(UnitHp, TheLocalCharacterOrTheUnitTakesIt) {
  StateApp s;
  constexpr std::uint32_t kAliased = 150010;
  s.units().insert(game::Entity::new_player(kAliased, 1, 1, 0, 0, 0, 0, 0, 0, 0, 2, 2, 0));
  s.units().register_account_id(2000010, kAliased);
  s.t.push(ev::UnitHpChanged{kPlayer, 40, 100});
  s.t.push(ev::UnitHpChanged{kOther, 7, 9});
  s.t.push(ev::UnitHpChanged{2000010, 3, 8});
  s.t.push(ev::UnitHpChanged{4242, 1, 2});
  s.t.drain();
  EXPECT_EQ(s.unit(kAliased).hp, 3U);
  EXPECT_EQ(s.unit(kAliased).max_hp, 8U);
  const auto& character = s.app().game.game_state.character;
  EXPECT_EQ(character.hp, 40U);
  EXPECT_EQ(character.max_hp, 100U);
  EXPECT_FALSE(s.unit(kPlayer).hp.has_value());
  EXPECT_EQ(s.unit(kOther).hp, 7U);
  EXPECT_EQ(s.unit(kOther).max_hp, 9U);
  EXPECT_EQ(s.units().get(4242), nullptr);
}

// --- event 49: sounds ---

TEST(OptionChange, BodyAndHealthSounds) {
  struct Case {
    const char* name;
    std::uint16_t old_body, old_health, body, health;
    std::vector<std::string> sounds;
    std::size_t shatters;
  };
  const std::vector<Case> cases = {
      {"frozen to stone breaks the ice only", 2, 0, 1, 0, {"_frozen_explosion.wav"}, 1},
      {"stone to frozen", 1, 0, 2, 0, {"_stonecurse.wav", "_stone_explosion.wav"}, 0},
      {"frozen stays frozen", 2, 0, 2, 0, {}, 0},
      {"stone ends", 1, 0, 0, 0, {"_stone_explosion.wav"}, 0},
      {"stun comes", 0, 0, 3, 0, {"_stun.wav"}, 0},
      {"two poison bits sound once", 0, 0, 0, 0x81, {"_poison.wav"}, 0},
      {"only the bits that came",
       0,
       0x02,
       0,
       0x02 | 0x04 | 0x08 | 0x10,
       {"_silence.wav", "_confusion.wav", "_blind.wav"},
       0},
      {"curse", 0, 0x40, 0, 0x42, {"_curse.wav"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StateApp s;
    s.unit(kOther).body_state = c.old_body;
    s.unit(kOther).health_state = c.old_health;
    s.option(kOther, c.body, c.health, 0);
    EXPECT_EQ(s.sounds(), c.sounds);
    const auto& shatters = s.app().game.game_state.world.freeze_shatters;
    ASSERT_EQ(shatters.size(), c.shatters);
    if (c.shatters != 0) {
      EXPECT_EQ(shatters[0].unit_id, kOther);
    }
    EXPECT_EQ(s.unit(kOther).body_state, c.body);
    EXPECT_EQ(s.unit(kOther).health_state, c.health);
  }
}

TEST(OptionChange, WithoutAWorldPointNoSoundButTheRestHappens) {
  StateApp s;
  s.app().game.game_state.session.coordinates.reset();
  s.unit(kOther).body_state = 2;
  s.option(kOther, 1, 0x01, 0x1);
  EXPECT_TRUE(s.sounds().empty());
  EXPECT_EQ(s.app().game.game_state.world.freeze_shatters.size(), 1U);
  EXPECT_EQ(s.unit(kOther).effect_state, 0x1U);
  EXPECT_TRUE(s.keys().sight_auras.contains(kOther));
}

TEST(OptionChange, AnAccountIdReachesItsUnitAndAnUnknownUnitOnlyLosesItsAuras) {
  StateApp s;
  s.units().register_account_id(150009, kOther);
  s.option(150009, 0, 0, 0x2000);
  EXPECT_EQ(s.unit(kOther).effect_state, 0x2000U);
  EXPECT_TRUE(s.keys().ruwach_auras.contains(kOther));
  EXPECT_EQ(s.sounds(), std::vector<std::string>{"effect\\EF_Sight.wav"});
  s.clear_queue();
  s.option(4242, 3, 0x01, 0x8);
  EXPECT_TRUE(s.sounds().empty());
  EXPECT_TRUE(s.queue().requests().empty());
}

// --- event 49: the local player ---

TEST(OptionChange, LocalPlayerWalkStopsWhenHeldOrImmobile) {
  struct Case {
    const char* name;
    bool held;
    std::uint16_t body;
    bool walks;
  };
  const Case cases[] = {
      {"free", false, 0, true},   {"held", true, 0, false},         {"stone", false, 1, false},
      {"sleep", false, 4, false}, {"body state 5", false, 5, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StateApp s;
    walk(s.unit(kPlayer));
    s.unit(kPlayer).incapacitated = c.held;
    s.option(kPlayer, c.body, 0, 0);
    EXPECT_EQ(walking(s.unit(kPlayer)), c.walks);
  }
}

TEST(OptionChange, HidingStopsTheWalkUnlessThePlayerCanTunnel) {
  for (const bool tunnel : {false, true}) {
    SCOPED_TRACE(tunnel);
    StateApp s;
    if (tunnel) {
      game::skill::SkillData skill;
      skill.skill = models::enums::SkillEnum::RgTunneldrive;
      skill.level = 1;
      s.app().game.game_state.skills.add_skill(skill);
    }
    walk(s.unit(kPlayer));
    s.option(kPlayer, 0, 0, 0x02);
    EXPECT_EQ(walking(s.unit(kPlayer)), tunnel);
    EXPECT_EQ(s.app().game.game_state.character.effect_state, 0x02U);
  }
}

TEST(OptionChange, BlindOverlayFollowsTheHealthBit) {
  StateApp s;
  s.keys().counter = 4;
  s.option(kPlayer, 0, 0x10, 0);
  s.option(kPlayer, 0, 0x10 | 0x01, 0);
  ASSERT_EQ(s.queue().requests().size(), 1U);
  EXPECT_EQ(s.queue().requests()[0].id, EffectId::Blind);
  EXPECT_EQ(s.queue().requests()[0].key, 0x80000004U);
  EXPECT_EQ(s.keys().overlay, 0x80000004U);
  // Another unit's blindness shows no overlay.
  s.option(kOther, 0, 0x10, 0);
  EXPECT_EQ(s.queue().requests().size(), 1U);
  s.option(kPlayer, 0, 0, 0);
  EXPECT_EQ(s.queue().despawned(), std::vector<std::uint32_t>{0x80000004});
  EXPECT_FALSE(s.keys().overlay.has_value());
}

TEST(OptionChange, PushcartAndFalconFollowTheBits) {
  StateApp s;
  auto& state = s.app().game.game_state;
  s.option(kPlayer, 0, 0, 0x80);
  EXPECT_TRUE(s.unit(kPlayer).has_cart);
  EXPECT_EQ(s.unit(kPlayer).cart_type, 2);
  EXPECT_EQ(state.character.pushcart, 2);
  EXPECT_TRUE(state.character.cart.has_cart);
  // Two cart bits are no cart: the cart goes.
  state.sprites.carts[kPlayer] = std::make_shared<CartVisual>();
  state.sprites.falcons[kPlayer] = std::make_shared<FalconVisual>();
  s.option(kPlayer, 0, 0, 0x8 | 0x80 | 0x10);
  EXPECT_FALSE(s.unit(kPlayer).has_cart);
  EXPECT_EQ(s.unit(kPlayer).cart_type, 0);
  EXPECT_FALSE(state.character.pushcart.has_value());
  EXPECT_FALSE(state.character.cart.has_cart);
  EXPECT_FALSE(state.sprites.carts.contains(kPlayer));
  EXPECT_TRUE(state.sprites.falcons.contains(kPlayer)) << "the falcon bit came: none removed";
  s.option(kPlayer, 0, 0, 0);
  EXPECT_FALSE(state.sprites.falcons.contains(kPlayer));
  // Another unit's cart is its own.
  s.option(kOther, 0, 0, 0x400);
  EXPECT_EQ(s.unit(kOther).cart_type, 5);
  EXPECT_FALSE(state.character.pushcart.has_value());
  EXPECT_FALSE(state.character.cart.has_cart);
}

TEST(OptionChange, OneCartBitGivesTheCartToTheCharacterAndTheUnit) {
  struct Case {
    std::uint32_t option;
    std::optional<std::uint8_t> cart;
  };
  const Case cases[] = {{0x8 | 0x80, std::nullopt}, {0x100, 3}, {0x10, std::nullopt}, {0x400, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    StateApp s;
    auto& state = s.app().game.game_state;
    s.option(kPlayer, 0, 0, c.option);
    if (!c.cart) {
      EXPECT_FALSE(s.unit(kPlayer).has_cart);
      EXPECT_FALSE(state.character.pushcart.has_value());
      EXPECT_FALSE(state.character.cart.has_cart);
      continue;
    }
    EXPECT_TRUE(s.unit(kPlayer).has_cart);
    EXPECT_EQ(s.unit(kPlayer).cart_type, *c.cart);
    EXPECT_EQ(state.character.pushcart, *c.cart);
    EXPECT_TRUE(state.character.cart.has_cart);
  }
}

// --- event 50 ---

TEST(Opt3Table, RowsAsTheyAreKept) {
  using events::unit_state::find_opt3_aura;
  const auto& table = events::unit_state::opt3_auras();
  std::set<std::uint32_t> player_values;
  std::size_t others = 0;
  for (const auto& row : table) {
    if (row.player) {
      player_values.insert(row.value);
    } else {
      ++others;
    }
  }
  std::set<std::uint32_t> bits;
  for (std::uint32_t bit = 1; bit <= 0x20000; bit <<= 1) bits.insert(bit);
  EXPECT_EQ(player_values, bits);
  EXPECT_EQ(table.size(), 18U + others);
  EXPECT_EQ(others, 6U);

  const auto* gumgang = find_opt3_aura(true, 0x8);
  ASSERT_NE(gumgang, nullptr);
  EXPECT_EQ(gumgang->effects, (std::vector<EffectId>{EffectId::Gumgang, EffectId::Makeblur}));
  EXPECT_EQ(gumgang->count, 1);
  const auto* doubled = find_opt3_aura(true, 0x1000);
  ASSERT_NE(doubled, nullptr);
  EXPECT_EQ(doubled->effects,
            (std::vector<EffectId>{EffectId::Doublegumgang, EffectId::Redlightbody}));
  EXPECT_FALSE(doubled->count.has_value());
  EXPECT_EQ(find_opt3_aura(true, 0x20000)->effects, std::vector<EffectId>{EffectId::M04});
  EXPECT_TRUE(find_opt3_aura(true, 0x20)->held);
  EXPECT_TRUE(find_opt3_aura(false, 0x20)->held);
  EXPECT_EQ(find_opt3_aura(false, 0x4)->effects, std::vector<EffectId>{EffectId::AsurabodyMonster});
  EXPECT_EQ(find_opt3_aura(false, 0x10000)->on_removal, EffectId::UndeadbodyDel);
  EXPECT_EQ(find_opt3_aura(false, 0x2)->on_removal, EffectId::BabybodyBack);
  EXPECT_FALSE(find_opt3_aura(true, 0x2)->on_removal.has_value());
  EXPECT_EQ(find_opt3_aura(false, 0x8), nullptr);
}

TEST(Opt3Change, KeyedAurasComeAndGo) {
  struct Case {
    const char* name;
    std::uint32_t id;
    std::uint32_t first;
    std::uint32_t second;
    std::vector<EffectId> spawned;  // by the second event
    std::size_t despawned;
    std::set<std::uint32_t> values;  // recorded after it
  };
  const std::vector<Case> cases = {
      {"a player's 0x8 wears two effects",
       kOther,
       0,
       0x8,
       {EffectId::Gumgang, EffectId::Makeblur},
       0,
       {0x8}},
      {"bit index 18 is no aura", kOther, 0, 0x40000, {}, 0, {}},
      {"of the look bits only the first stays", kOther, 0, 0x4006, {EffectId::Makeblur}, 0, {0x2}},
      {"a monster's 0x2 leaves its back effect", kMonster, 0x2, 0, {EffectId::BabybodyBack}, 1, {}},
      {"a monster's undead body",
       kMonster,
       0x10,
       0x10010,
       {EffectId::Undeadbody},
       0,
       {0x10, 0x10000}},
      {"a bit only players wear", kMonster, 0, 0x8, {}, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StateApp s;
    s.opt3(c.id, 0, c.first);
    s.clear_queue();
    s.opt3(c.id, 0, c.second);
    EXPECT_EQ(s.spawned(), c.spawned);
    EXPECT_EQ(s.queue().despawned().size(), c.despawned);
    std::set<std::uint32_t> values;
    std::set<std::uint32_t> keys;
    for (const auto& [entry, key] : s.keys().opt3_auras) {
      EXPECT_EQ(entry.first, c.id);
      values.insert(entry.second);
      keys.insert(key);
    }
    EXPECT_EQ(values, c.values);
    for (const auto& request : s.queue().requests()) {
      if (request.key) {
        EXPECT_TRUE(keys.contains(*request.key));
      }
    }
    EXPECT_EQ(s.unit(c.id).opt3, c.second);
  }
}

TEST(Opt3Change, KeyedSpawnsLastAndCarryTheirCount) {
  StateApp s;
  s.opt3(kOther, 0, 0x8);
  ASSERT_EQ(s.queue().requests().size(), 2U);
  for (const auto& request : s.queue().requests()) {
    EXPECT_EQ(request.duration, effects::kEndlessDurationMs);
    EXPECT_EQ(request.count, 1);
    EXPECT_EQ(request.attach, effects::Attach{effects::attach::Entity{kOther}});
  }
}

TEST(Opt3Change, TheHeldBitHoldsTheUnitWithoutAKey) {
  StateApp s;
  walk(s.unit(kOther));
  s.opt3(kOther, 0, 0x20);
  EXPECT_TRUE(s.unit(kOther).incapacitated);
  EXPECT_FALSE(walking(s.unit(kOther)));
  EXPECT_TRUE(s.keys().opt3_auras.empty());
  EXPECT_TRUE(s.queue().requests().empty());
  s.unit(kOther).action_override.kind = game::ActionOverride::kPlain;
  s.opt3(kOther, 0, 0);
  EXPECT_FALSE(s.unit(kOther).incapacitated);
  EXPECT_EQ(s.unit(kOther).action_override, game::ActionOverride{});
}

TEST(Opt3Change, HidingTakesTheAurasAndUnhidingBringsThemBackOnce) {
  // Hidden and shown through this event.
  StateApp s;
  s.opt3(kOther, 0, 0x10);
  const auto first = s.keys().opt3_auras.at({kOther, 0x10});
  s.opt3(kOther, 0x2, 0x10);
  EXPECT_TRUE(s.keys().opt3_auras.empty());
  EXPECT_EQ(s.queue().despawned(), std::vector<std::uint32_t>{first});
  s.clear_queue();
  s.opt3(kOther, 0, 0x10);
  ASSERT_EQ(s.keys().opt3_auras.size(), 1U);
  EXPECT_NE(s.keys().opt3_auras.at({kOther, 0x10}), first);
  EXPECT_EQ(s.spawned(), std::vector<EffectId>{EffectId::Steelbody});

  // Hidden by an option change, which leaves the auras, then shown here.
  StateApp t;
  t.opt3(kOther, 0, 0x10 | 0x80);
  const auto keys = t.keys().opt3_auras;
  t.option(kOther, 0, 0, 0x4);
  t.clear_queue();
  t.opt3(kOther, 0, 0x10 | 0x80);
  EXPECT_EQ(t.keys().opt3_auras, keys);
  EXPECT_TRUE(t.queue().requests().empty());
  EXPECT_TRUE(t.queue().despawned().empty());
}

TEST(Opt3Change, StoresTheLevelAndRunsTheOptionChange) {
  StateApp s;
  s.t.push(ev::UnitEffectStateChanged{kOther, 0x1, 77, 0});
  s.t.push(ev::UnitEffectStateChanged{4242, 0x1, 77, 0x10});
  s.t.drain();
  EXPECT_EQ(s.unit(kOther).level, 77);
  EXPECT_EQ(s.unit(kOther).effect_state, 0x1U);
  EXPECT_TRUE(s.keys().sight_auras.contains(kOther));
  EXPECT_EQ(s.keys().sight_auras.size(), 1U);
  EXPECT_TRUE(s.keys().opt3_auras.empty());
}

}  // namespace
}  // namespace kelvanor::client_core::events_unit_state_test
