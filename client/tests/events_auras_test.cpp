// The unit auras (level, boss, detection, PK rank) and the events that show
// effects on units: effects by number, the old effect kinds, spirit
// spheres, PK ranks, blade stops and resurrection.
#include "events/auras.hpp"
#include "support/chat_log.hpp"
#include "support/unit_state_app.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <kelvanor/ui_component/game/chat_window.hpp>
#include <kelvanor/ui_component/game/level_up_notification_window.hpp>
#include <kelvanor/ui_component/game/system_menu.hpp>
#include <optional>
#include <string>
#include <vector>

namespace kelvanor::client_core::events_auras_test {
namespace {

namespace ev = game::event;
using models::enums::EffectId;
using testing::kMonster;
using testing::kOther;
using testing::kPlayer;
using AuraApp = testing::UnitStateApp;

const std::vector<EffectId> kNormalPlain{EffectId::Level993, EffectId::Level993};
const std::vector<EffectId> kNormalFull{EffectId::Level993, EffectId::Level993, EffectId::Level99,
                                        EffectId::Level992};
const std::vector<EffectId> kHighPlain{EffectId::Level994, EffectId::Level994};
const std::vector<EffectId> kHighFull{EffectId::Level994, EffectId::Level994, EffectId::Level995,
                                      EffectId::Level996};

// --- the level aura ---

TEST(LevelAura, WhoWearsWhichList) {
  struct Case {
    const char* name;
    std::function<void(AuraApp&, game::Entity&)> edit;
    std::optional<std::vector<EffectId>> effects;
  };
  const auto level = [](std::uint16_t value) {
    return [value](AuraApp&, game::Entity& u) { u.level = value; };
  };
  const auto class_at_99 = [](std::uint16_t class_id, bool show) {
    return [class_id, show](AuraApp& a, game::Entity& u) {
      u.level = 99;
      u.class_ = class_id;
      a.app().screens.config.display.show_level_aura = show;
    };
  };
  const std::vector<Case> cases = {
      {"level 99, setting off", class_at_99(1, false), kNormalPlain},
      {"level 99, setting on", class_at_99(1, true), kNormalFull},
      {"below the aura level", level(98), std::nullopt},
      {"a level above 32767 counts as negative", level(40000), std::nullopt},
      {"a gunslinger", class_at_99(24, true), kHighFull},
      {"a transcendent class", class_at_99(4016, false), kHighPlain},
      {"a soul linker", class_at_99(4049, false), kHighPlain},
      {"a baby class", class_at_99(4030, false), kNormalPlain},
      {"a mounted lord knight", class_at_99(4014, false), kHighPlain},
      {"a mounted knight", class_at_99(13, false), kNormalPlain},
      {"a costume body", class_at_99(22, false), kNormalPlain},
      {"a wedding class", class_at_99(21, false), kNormalPlain},
      {"a cloaked player",
       [](AuraApp&, game::Entity& u) {
         u.level = 99;
         u.effect_state = 0x4;
       },
       std::nullopt},
      {"a dead player",
       [](AuraApp&, game::Entity& u) {
         u.level = 99;
         u.change_state(game::EntityState::Dead);
       },
       std::nullopt},
      {"a dying player",
       [](AuraApp&, game::Entity& u) {
         u.level = 99;
         u.dead_pending = true;
       },
       std::nullopt},
      {"a fading player",
       [](AuraApp&, game::Entity& u) {
         u.level = 99;
         u.fade_out = game::EntityFade{0.0F, 0.5F};
       },
       std::nullopt},
      {"a monster",
       [](AuraApp&, game::Entity& u) {
         u.level = 99;
         u.type = game::EntityType::Monster;
       },
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AuraApp a;
    c.edit(a, a.unit(kOther));
    a.app().refresh_level_aura(kOther);
    const auto& auras = a.keys().level_auras;
    if (!c.effects) {
      EXPECT_FALSE(auras.contains(kOther));
      EXPECT_TRUE(a.queue().requests().empty());
      continue;
    }
    ASSERT_TRUE(auras.contains(kOther));
    EXPECT_EQ(auras.at(kOther).effects, *c.effects);
    EXPECT_EQ(a.spawned(), *c.effects);
    for (const auto& request : a.queue().requests()) EXPECT_EQ(request.key, auras.at(kOther).key);
  }
}

TEST(LevelAura, TheLocalPlayerCountsTheCharacterLevel) {
  AuraApp a;
  a.unit(kPlayer).level = 99;
  a.app().refresh_level_aura(kPlayer);
  EXPECT_FALSE(a.keys().level_auras.contains(kPlayer));
  a.app().game.game_state.character.base_level = 99;
  a.app().refresh_level_aura(kPlayer);
  EXPECT_TRUE(a.keys().level_auras.contains(kPlayer));
}

TEST(LevelAura, TheSettingReplacesTheListAtTheNextRefreshOnly) {
  AuraApp a;
  a.unit(kOther).level = 99;
  a.app().screens.config.display.show_level_aura = false;
  a.app().refresh_level_aura(kOther);
  const auto first = a.keys().level_auras.at(kOther).key;
  a.clear_queue();
  a.app().refresh_level_aura(kOther);
  EXPECT_TRUE(a.queue().requests().empty()) << "the same list stays";
  a.app().screens.config.display.show_level_aura = true;
  a.app().refresh_level_aura(kOther);
  EXPECT_EQ(a.queue().despawned(), std::vector<std::uint32_t>{first});
  EXPECT_EQ(a.keys().level_auras.at(kOther).effects, kNormalFull);
  EXPECT_EQ(a.spawned(), kNormalFull);
}

TEST(LevelAura, ACloakedPlayerLosesItsLevelAndRankAuras) {
  AuraApp a;
  a.app().game.game_state.session.map_property_type = 5;
  auto& unit = a.unit(kOther);
  unit.level = 99;
  unit.pk_rank = 4;
  a.app().refresh_level_aura(kOther);
  a.app().refresh_pk_rank_aura(kOther);
  const auto level_key = a.keys().level_auras.at(kOther).key;
  const auto rank_key = a.keys().pk_rank_auras.at(kOther).key;
  a.unit(kOther).effect_state = 0x4;
  a.app().refresh_level_aura(kOther);
  a.app().refresh_pk_rank_aura(kOther);
  EXPECT_TRUE(a.keys().level_auras.empty());
  EXPECT_TRUE(a.keys().pk_rank_auras.empty());
  EXPECT_EQ(a.queue().despawned(), (std::vector<std::uint32_t>{level_key, rank_key}));
}

// --- boss, detection and PK rank ---

TEST(BossAura, BossMonstersAtTheAuraLevel) {
  struct Case {
    const char* name;
    std::uint16_t level;
    bool boss_setting;
    bool show_level_aura;
    bool boss;
    bool shown;
  };
  const Case cases[] = {
      {"at the aura level", 99, true, true, true, true},
      {"below it", 98, true, true, true, false},
      {"the boss setting off", 99, false, true, true, false},
      {"the level aura setting off", 99, true, false, true, false},
      {"no boss", 99, true, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AuraApp a;
    auto& config = a.app().screens.config;
    config.custom.boss_aura = c.boss_setting;
    config.display.show_level_aura = c.show_level_aura;
    a.unit(kMonster).level = c.level;
    a.unit(kMonster).boss = c.boss;
    a.app().refresh_boss_aura(kMonster);
    a.app().refresh_boss_aura(kMonster);
    EXPECT_EQ(a.keys().boss_auras.contains(kMonster), c.shown);
    if (c.shown) {
      EXPECT_EQ(a.spawned(), (std::vector<EffectId>{EffectId::Green995, EffectId::Green996,
                                                    EffectId::Green993}));
    } else {
      EXPECT_TRUE(a.queue().requests().empty());
    }
  }
}

TEST(BossAura, LeavesWhenTheBossIsHidden) {
  AuraApp a;
  a.app().screens.config.custom.boss_aura = true;
  a.unit(kMonster).level = 120;
  a.unit(kMonster).boss = true;
  a.app().refresh_boss_aura(kMonster);
  const auto key = a.keys().boss_auras.at(kMonster);
  a.unit(kMonster).effect_state = 0x2;
  a.app().refresh_boss_aura(kMonster);
  EXPECT_FALSE(a.keys().boss_auras.contains(kMonster));
  EXPECT_EQ(a.queue().despawned(), std::vector<std::uint32_t>{key});
}

TEST(DetectAura, SightAndRuwachFollowTheirBitsWithTheirSound) {
  AuraApp a;
  a.unit(kOther).effect_state = 0x1 | 0x2000;
  a.app().refresh_detect_aura(kOther);
  a.app().refresh_detect_aura(kOther);
  EXPECT_EQ(a.spawned(), (std::vector<EffectId>{EffectId::Sight2, EffectId::Ruwach}));
  EXPECT_EQ(a.sounds(), (std::vector<std::string>{"effect\\EF_Sight.wav", "effect\\EF_Sight.wav"}));
  const auto sight = a.keys().sight_auras.at(kOther);
  a.unit(kOther).effect_state = 0x2000;
  a.app().refresh_detect_aura(kOther);
  EXPECT_FALSE(a.keys().sight_auras.contains(kOther));
  EXPECT_TRUE(a.keys().ruwach_auras.contains(kOther));
  EXPECT_EQ(a.queue().despawned(), std::vector<std::uint32_t>{sight});
  EXPECT_TRUE(a.sounds().empty());
}

TEST(PkRankAura, RanksOneToTenOnPkMaps) {
  struct Case {
    const char* name;
    std::uint8_t map_type;
    std::uint32_t rank;
    bool shown;
  };
  const Case cases[] = {
      {"map type 1", 1, 1, true}, {"map type 5", 5, 10, true}, {"map type 2", 2, 3, false},
      {"rank 11", 1, 11, false},  {"no rank", 1, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AuraApp a;
    a.app().game.game_state.session.map_property_type = c.map_type;
    a.unit(kOther).pk_rank = c.rank;
    a.app().refresh_pk_rank_aura(kOther);
    EXPECT_EQ(a.keys().pk_rank_auras.contains(kOther), c.shown);
    if (c.shown) {
      ASSERT_EQ(a.queue().requests().size(), 1U);
      EXPECT_EQ(a.queue().requests()[0].id, EffectId::Toprank);
      EXPECT_EQ(a.queue().requests()[0].count, c.rank);
    }
  }
}

TEST(PkRankAura, ANewRankRespawnsWithItsCount) {
  AuraApp a;
  a.app().game.game_state.session.map_property_type = 1;
  a.unit(kOther).pk_rank = 3;
  a.app().refresh_pk_rank_aura(kOther);
  const auto first = a.keys().pk_rank_auras.at(kOther).key;
  a.app().refresh_pk_rank_aura(kOther);
  EXPECT_EQ(a.queue().requests().size(), 1U) << "the same rank is kept";
  a.unit(kOther).pk_rank = 5;
  a.app().refresh_pk_rank_aura(kOther);
  EXPECT_EQ(a.queue().despawned(), std::vector<std::uint32_t>{first});
  // The old spawn, still queued, went with its key.
  ASSERT_EQ(a.queue().requests().size(), 1U);
  EXPECT_EQ(a.queue().requests()[0].count, 5);
  EXPECT_EQ(a.keys().pk_rank_auras.at(kOther).rank, 5U);
  a.app().game.game_state.session.map_property_type = 0;
  a.app().refresh_pk_rank_aura(kOther);
  EXPECT_TRUE(a.keys().pk_rank_auras.empty());
}

// --- events 51 to 53 ---

TEST(EffectShown, MapWideOnceCountsLimitedUnknownNumbersIgnored) {
  AuraApp a;
  const auto snow = static_cast<std::int32_t>(EffectId(EffectId::Snow).value());
  const auto hit = static_cast<std::int32_t>(EffectId(EffectId::Hit1).value());
  a.t.push(ev::EffectShown{std::nullopt, kOther, snow});
  a.t.push(ev::EffectShown{std::nullopt, kMonster, snow});
  a.t.push(ev::EffectShown{300, kOther, hit});
  a.t.push(ev::EffectShown{0, kOther, hit});
  a.t.push(ev::EffectShown{std::nullopt, kOther, -1});
  a.t.push(ev::EffectShown{std::nullopt, kOther, 99999});
  a.t.drain();
  const auto& requests = a.queue().requests();
  ASSERT_EQ(requests.size(), 3U);
  EXPECT_EQ(requests[0].id, EffectId::Snow);
  EXPECT_EQ(requests[0].key, a.keys().map_wide.at(EffectId::Snow));
  EXPECT_EQ(requests[0].duration, effects::kEndlessDurationMs);
  EXPECT_EQ(requests[1].id, EffectId::Hit1);
  EXPECT_EQ(requests[1].count, 255);
  EXPECT_FALSE(requests[2].count.has_value());
  EXPECT_FALSE(requests[2].key.has_value());
  EXPECT_TRUE(events::auras::is_map_wide(EffectId::PokjukSound));
  EXPECT_FALSE(events::auras::is_map_wide(EffectId::Hit1));
}

// Kinds 0, 7 and 9 are base level-ups, 1 and 8 job level-ups: each plays
// the sound; on the player's own unit it also raises its notice icon.
TEST(OldEffectShown, KindsTheLevelUpSoundAndNotice) {
  enum LevelUp { kNone, kBase, kJob };
  struct Case {
    std::uint8_t kind;
    std::optional<EffectId> effect;
    LevelUp level_up;
  };
  const Case cases[] = {
      {0, EffectId::Angel, kBase},        {1, EffectId::Joblvup, kJob},
      {2, EffectId::Refinefail, kNone},   {3, EffectId::Refineok, kNone},
      {4, std::nullopt, kNone},           {5, EffectId::PharmacyOk, kNone},
      {6, EffectId::PharmacyFail, kNone}, {7, EffectId::Angel2, kBase},
      {8, EffectId::Joblvup50, kJob},     {9, EffectId::Angel3, kBase},
      {10, std::nullopt, kNone},          {255, std::nullopt, kNone},
  };
  for (const auto& c : cases) {
    for (const auto unit : {kOther, kPlayer}) {
      SCOPED_TRACE(::testing::Message() << int(c.kind) << " on unit " << unit);
      AuraApp a;
      a.t.push(ev::OldEffectShown{unit, c.kind});
      a.t.drain();
      EXPECT_EQ(a.spawned(), c.effect ? std::vector<EffectId>{*c.effect} : std::vector<EffectId>{});
      EXPECT_EQ(a.sounds(), c.level_up == kBase ? std::vector<std::string>{"levelup.wav"}
                                                : std::vector<std::string>{});
      const auto& notice = a.app().world.windows.level_up;
      EXPECT_EQ(notice.base_pending, unit == kPlayer && c.level_up == kBase);
      EXPECT_EQ(notice.job_pending, unit == kPlayer && c.level_up == kJob);
    }
  }
}

TEST(SpiritsChanged, SpheresByClassAndCountZeroOnlyRemoves) {
  struct Case {
    const char* name;
    std::uint16_t class_id;
    std::uint8_t count;
    std::optional<EffectId> effect;
  };
  const Case cases[] = {
      {"a gunslinger", 24, 3, EffectId::Chookgi3}, {"a champion", 4016, 5, EffectId::Chookgi2},
      {"a monk", 15, 2, EffectId::Chookgi},        {"count 0", 15, 0, std::nullopt},
      {"no job", 1002, 2, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AuraApp a;
    a.unit(kOther).class_ = c.class_id;
    a.keys().spirit_spheres[kOther] = 0x80000077;
    a.t.push(ev::SpiritsChanged{kOther, c.count});
    a.t.drain();
    EXPECT_EQ(a.queue().despawned(), std::vector<std::uint32_t>{0x80000077});
    EXPECT_EQ(a.keys().spirit_spheres.contains(kOther), c.effect.has_value());
    if (!c.effect) {
      EXPECT_TRUE(a.queue().requests().empty());
      continue;
    }
    ASSERT_EQ(a.queue().requests().size(), 1U);
    const auto& request = a.queue().requests()[0];
    EXPECT_EQ(request.id, *c.effect);
    EXPECT_EQ(request.count, c.count);
    EXPECT_EQ(request.key, a.keys().spirit_spheres.at(kOther));
  }
}

// --- event 54 ---

TEST(RankShown, TheLocalPlayersLinesAndSound) {
  struct Case {
    const char* name;
    std::uint32_t old_rank;
    std::int32_t rank;
    std::vector<std::string> lines;
    bool sound;
  };
  const std::vector<Case> cases = {
      {"into the ten best", 12, 3, {"Congratulations, Ana moved up to rank 3."}, true},
      {"within the ten best", 3, 5, {}, true},
      {"out of the ten best", 10, 11, {"Too bad, Ana dropped to rank 11."}, true},
      {"unchanged", 5, 5, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AuraApp a;
    a.app().game.game_state.session.map_property_type = 1;
    a.app().game.game_state.character.name = "Ana";
    a.unit(kPlayer).pk_rank = c.old_rank;
    a.t.push(ev::UnitRankShown{kPlayer, c.rank, 77});
    a.t.drain();
    EXPECT_EQ(testing::system_texts(a.app().world.windows.chat), c.lines);
    EXPECT_EQ(a.sounds(), c.sound ? std::vector<std::string>{"effect\\number_change.wav"}
                                  : std::vector<std::string>{});
    EXPECT_EQ(a.unit(kPlayer).pk_rank, static_cast<std::uint32_t>(c.rank));
    EXPECT_EQ(a.unit(kPlayer).pk_points, 77U);
    EXPECT_EQ(a.keys().pk_rank_auras.contains(kPlayer), c.rank <= 10);
  }
}

TEST(RankShown, OtherUnitsPkMapsAndAliases) {
  AuraApp a;
  auto& state = a.app().game.game_state;
  a.units().register_account_id(150009, kOther);
  a.t.push(ev::UnitRankShown{150009, 4, 10});
  a.t.drain();
  EXPECT_EQ(a.unit(kOther).pk_rank, 0U) << "not a PK map";
  state.session.map_property_type = 5;
  a.t.push(ev::UnitRankShown{150009, 4, 10});
  a.t.drain();
  EXPECT_EQ(a.unit(kOther).pk_rank, 4U);
  EXPECT_EQ(a.unit(kOther).pk_points, 10U);
  EXPECT_TRUE(a.keys().pk_rank_auras.contains(kOther));
  EXPECT_TRUE(a.sounds().empty());
  a.unit(kOther).effect_state = 0x4000;
  a.t.push(ev::UnitRankShown{kOther, 2, 30});
  a.t.drain();
  EXPECT_EQ(a.unit(kOther).pk_rank, 4U) << "a hidden unit stores nothing";
  EXPECT_EQ(a.unit(kOther).pk_points, 10U);
}

// --- events 55 and 57 ---

TEST(BladeStopped, HoldsBothUnitsAndPosesTheSource) {
  AuraApp a;
  testing::walk(a.unit(kOther));
  testing::walk(a.unit(kMonster));
  a.t.push(ev::BladeStopped{kOther, kMonster, true});
  a.t.drain();
  for (const auto id : {kOther, kMonster}) {
    EXPECT_TRUE(a.unit(id).incapacitated) << id;
    EXPECT_FALSE(testing::walking(a.unit(id))) << id;
  }
  const auto& pose = a.unit(kOther).action_override;
  EXPECT_EQ(pose.kind, game::ActionOverride::kPlain);
  EXPECT_EQ(pose.action_index, 12U);
  EXPECT_EQ(pose.start_frame, 4U);
  EXPECT_EQ(pose.duration_ms, 0.0F);
  EXPECT_TRUE(pose.first_flag);
  EXPECT_FALSE(pose.second_flag);
  EXPECT_FALSE(pose.third_flag);
  EXPECT_EQ(a.unit(kMonster).action_override, game::ActionOverride{});

  a.t.push(ev::BladeStopped{kOther, kMonster, false});
  a.t.drain();
  EXPECT_FALSE(a.unit(kOther).incapacitated);
  EXPECT_FALSE(a.unit(kMonster).incapacitated);
  EXPECT_EQ(a.unit(kOther).action_override, game::ActionOverride{});

  // A player known by its character is named by its account.
  a.units().register_account_id(150009, kOther);
  a.t.push(ev::BladeStopped{150009, kMonster, true});
  a.t.drain();
  EXPECT_TRUE(a.unit(kOther).incapacitated);
  EXPECT_EQ(a.unit(kOther).action_override.action_index, 12U);
}

TEST(UnitResurrected, StandsAgainWithItsAurasAndClearsThePlayersDeath) {
  AuraApp a;
  auto& flags = a.app().event_handling;
  auto& player = a.unit(kPlayer);
  player.change_state(game::EntityState::Dead);
  player.dead_pending = true;
  player.state_timer = 2.0F;
  a.app().game.game_state.character.base_level = 99;
  flags.player_dead = true;
  a.app().world.windows.system_menu.visible = true;
  a.app().world.windows.system_menu.death_mode = true;
  const auto counter = player.state_counter;
  a.t.push(ev::UnitResurrected{kPlayer});
  a.t.push(ev::UnitResurrected{4242});
  a.t.drain();
  EXPECT_EQ(a.unit(kPlayer).state, game::EntityState::Standing);
  EXPECT_EQ(a.unit(kPlayer).state_counter, counter + 1);
  EXPECT_EQ(a.unit(kPlayer).state_timer, 0.0F);
  EXPECT_FALSE(a.unit(kPlayer).dead_pending);
  EXPECT_TRUE(a.keys().level_auras.contains(kPlayer));
  EXPECT_FALSE(flags.player_dead);
  EXPECT_FALSE(a.app().world.windows.system_menu.visible);
  EXPECT_FALSE(a.app().world.windows.system_menu.death_mode);
}

}  // namespace
}  // namespace kelvanor::client_core::events_auras_test
