// Units in the world: where a unit stands in world space, the keyed-effect
// registry, and units appearing and vanishing through the event drain.
#include "support/event_app.hpp"
#include "support/fake_effect_holder.hpp"

#include <kelvanor/formats/gat.hpp>
#include <kelvanor/formats/map_coordinates.hpp>
#include <kelvanor/game/entity.hpp>
#include <kelvanor/game/events/world.hpp>
#include <kelvanor/network/sender/guild_requests.hpp>
#include <kelvanor/ui_component/game/system_menu.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <variant>
#include <vector>

namespace kelvanor::client_core {
namespace {

namespace ev = game::event;
using models::enums::EffectId;

void put_unit(App& app, std::uint32_t id, std::uint16_t x, std::uint16_t y) {
  app.game.game_state.world.entities.insert(
      game::Entity::new_player(id, 0, 0, 0, 0, 0, 0, 0, 0, 0, x, y, 0));
}

TEST(EntityWorldPos, CellCentreWithTheHeightBetweenTheFourCorners) {
  testing::EventApp t;
  testing::give_small_map(*t.app);
  put_unit(*t.app, 7, 0, 0);
  const auto point = t.app->entity_world_pos(7);
  ASSERT_TRUE(point.has_value());
  EXPECT_FLOAT_EQ(point->x, 5.0F);
  EXPECT_FLOAT_EQ(point->z, 5.0F);
  EXPECT_FLOAT_EQ(point->y, 2.5F);
}

TEST(EntityWorldPos, OutsideTheGridTheHeightIsZero) {
  testing::EventApp t;
  testing::give_small_map(*t.app);
  put_unit(*t.app, 7, 5, 1);
  const auto point = t.app->entity_world_pos(7);
  ASSERT_TRUE(point.has_value());
  EXPECT_FLOAT_EQ(point->y, 0.0F);
}

TEST(EntityWorldPos, NoneWithoutAMapOrForAnUnknownUnit) {
  testing::EventApp t;
  put_unit(*t.app, 7, 0, 0);
  EXPECT_FALSE(t.app->entity_world_pos(7).has_value());
  testing::give_small_map(*t.app);
  EXPECT_FALSE(t.app->entity_world_pos(8).has_value());
}

TEST(EffectKeys, KeysCarryTheTopBitAndTheCounterWrapsBelowIt) {
  events::EffectKeys keys;
  keys.counter = 5;
  EXPECT_EQ(keys.allocate(), 0x80000005U);
  EXPECT_EQ(keys.counter, 6U);
  keys.counter = 0x7FFFFFFF;
  EXPECT_EQ(keys.allocate(), 0xFFFFFFFFU);
  EXPECT_EQ(keys.counter, 0U);
}

// --- event 38 ---

constexpr std::uint32_t kPlayerId = 2000001;

ev::EntityAppearance appearance(std::uint32_t id, std::uint16_t job) {
  ev::EntityAppearance a;
  a.gid = id;
  a.aid = id;
  a.job = job;
  a.speed = 150;
  a.x = 4;
  a.y = 5;
  a.dir = 2;
  a.clevel = 30;
  return a;
}

struct UnitsApp {
  UnitsApp() {
    auto& units = t.app->game.game_state.world.entities;
    units.insert(game::Entity::new_player(kPlayerId, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0));
    units.set_player_id(kPlayerId);
  }
  void appear(const ev::EntityAppearance& a) {
    t.push(ev::UnitAppeared{a});
    t.drain();
  }
  void vanish(std::uint32_t id, std::uint8_t type) {
    t.push(ev::UnitVanished{id, *models::enums::VanishType::from_index(type)});
    t.drain();
  }
  App& app() { return *t.app; }
  game::EntityCollection& units() { return t.app->game.game_state.world.entities; }
  game::Entity* unit(std::uint32_t id) { return units().get_mut(id); }
  const std::vector<effects::SpawnRequest>& spawns() const {
    return t.app->world.effect_queue.requests();
  }
  std::vector<EffectId> spawned_ids() const {
    std::vector<EffectId> out;
    for (const auto& r : spawns()) out.push_back(r.id);
    return out;
  }

  testing::EventApp t;
};

TEST(UnitAppeared, PlacesAndRefreshesUnits) {
  struct Case {
    const char* name;
    std::function<void(UnitsApp&)> before;
    std::function<void(ev::EntityAppearance&)> edit;
    std::function<void(UnitsApp&)> check;
  };
  const auto nothing = [](auto&) {};
  const std::vector<Case> cases = {
      {"the local player with option 0 changes nothing", nothing,
       [](auto& a) { a.gid = kPlayerId; },
       [](UnitsApp& u) {
         EXPECT_EQ(u.unit(kPlayerId)->class_, 0);
         EXPECT_EQ(u.unit(kPlayerId)->effect_state, 0U);
         EXPECT_TRUE(u.spawns().empty());
         EXPECT_TRUE(u.app().world.effect_queue.despawned().empty());
       }},
      {"the local player with option bits only gets the option handler", nothing,
       [](auto& a) {
         a.gid = kPlayerId;
         a.effect_state = 0x8;
         a.job = 1100;
       },
       [](UnitsApp& u) {
         const auto* player = u.unit(kPlayerId);
         EXPECT_EQ(player->class_, 0) << "the look stays";
         EXPECT_EQ(player->effect_state, 0x8U);
         EXPECT_EQ(player->cart_type, 1);
         EXPECT_EQ(u.app().game.game_state.character.pushcart, 1);
       }},
      {"a living unit on the same cell keeps its place and refreshes its auras",
       [](UnitsApp& u) {
         auto boss = appearance(9, 1002);
         boss.is_boss = true;
         boss.clevel = 99;
         u.appear(boss);
         u.app().screens.config.custom.boss_aura = true;
       },
       [](auto& a) {
         a.gid = 9;
         a.speed = 300;
         a.job = 1100;
       },
       [](UnitsApp& u) {
         const auto* unit = u.unit(9);
         EXPECT_EQ(unit->walk_speed, 300);
         EXPECT_EQ(unit->class_, 1002) << "no look value changes on this path";
         EXPECT_FALSE(unit->fade_out.has_value());
         EXPECT_TRUE(u.app().game.game_state.effect_keys.boss_auras.contains(9));
       }},
      {"a living unit with other option bits gets the option handler",
       [](UnitsApp& u) { u.appear(appearance(9, 1002)); },
       [](auto& a) {
         a.gid = 9;
         a.job = 1002;
         a.effect_state = 0x1;
       },
       [](UnitsApp& u) {
         EXPECT_EQ(u.unit(9)->effect_state, 0x1U);
         EXPECT_EQ(u.spawned_ids(), std::vector<EffectId>{EffectId::Sight2});
       }},
      {"a living unit on another cell is stopped on the new one",
       [](UnitsApp& u) {
         u.appear(appearance(9, 1002));
         u.unit(9)->change_state(game::EntityState::Attacking);
       },
       [](auto& a) {
         a.gid = 9;
         a.x = 7;
         a.y = 8;
       },
       [](UnitsApp& u) {
         const auto* unit = u.unit(9);
         EXPECT_EQ(unit->movement.position(), (game::movement::CellPoint{7, 8}));
         EXPECT_EQ(unit->movement.source_position, (game::movement::CellPoint{7, 8}));
         EXPECT_EQ(unit->state, game::EntityState::Standing);
         EXPECT_FALSE(unit->movement.moving);
       }},
      {"a corpse is replaced with all its effects",
       [](UnitsApp& u) {
         u.appear(appearance(9, 1002));
         u.unit(9)->change_state(game::EntityState::Dead);
         u.app().game.game_state.effect_keys.boss_auras[9] = 0x80000010;
         testing::FakeEffects fx(u.app().assets.effect_holder);
         fx.spawn(EffectId::Hit1, 9);
         fx.spawn(EffectId::Hit1, 99);
       },
       [](auto& a) {
         a.gid = 9;
         a.job = 1100;
       },
       [](UnitsApp& u) {
         EXPECT_EQ(u.unit(9)->state, game::EntityState::Standing);
         EXPECT_EQ(u.unit(9)->class_, 1100);
         using OnUnit = std::pair<EffectId, std::uint32_t>;
         EXPECT_EQ(testing::effects_on_units(u.app().assets.effect_holder),
                   (std::vector<OnUnit>{{EffectId::Hit1, 99}}));
         EXPECT_EQ(u.app().world.effect_queue.despawned(), std::vector<std::uint32_t>{0x80000010});
       }},
      {"a monster with hair style 100 is a pet", nothing,
       [](auto& a) {
         a.gid = 9;
         a.job = 1002;
         a.head = 100;
         a.accessory = 10013;
       },
       [](UnitsApp& u) {
         EXPECT_TRUE(u.unit(9)->is_pet);
         EXPECT_EQ(u.unit(9)->pet_accessory, 10013);
       }},
      {"a player with hair style 100 is no pet", nothing,
       [](auto& a) {
         a.gid = 9;
         a.job = 1;
         a.head = 100;
       },
       [](UnitsApp& u) { EXPECT_FALSE(u.unit(9)->is_pet); }},
      {"two cart bits give no cart", nothing,
       [](auto& a) {
         a.gid = 9;
         a.job = 10;
         a.effect_state = 0x8 | 0x80;
       },
       [](UnitsApp& u) {
         EXPECT_FALSE(u.unit(9)->has_cart);
         EXPECT_EQ(u.unit(9)->cart_type, 0);
       }},
      {"cart bit 0x400 gives cart 5 and 0x10 a falcon", nothing,
       [](auto& a) {
         a.gid = 9;
         a.job = 10;
         a.effect_state = 0x400 | 0x10;
       },
       [](UnitsApp& u) {
         EXPECT_TRUE(u.unit(9)->has_cart);
         EXPECT_EQ(u.unit(9)->cart_type, 5);
         EXPECT_NE(u.unit(9)->effect_state & 0x10U, 0U);  // the falcon
       }},
      {"a new visible player appears with its entry effect", nothing,
       [](auto& a) {
         a.gid = 9;
         a.job = 1;
         a.is_new = true;
       },
       [](UnitsApp& u) {
         EXPECT_EQ(u.spawned_ids(), std::vector<EffectId>{EffectId::Entry2});
         EXPECT_FALSE(u.unit(9)->spawn_fade.has_value());
       }},
      {"a new monster fades in", nothing,
       [](auto& a) {
         a.gid = 9;
         a.job = 1002;
         a.is_new = true;
       },
       [](UnitsApp& u) {
         EXPECT_TRUE(u.spawns().empty());
         ASSERT_TRUE(u.unit(9)->spawn_fade.has_value());
         EXPECT_FLOAT_EQ(u.unit(9)->spawn_fade->duration, 0.4F);
       }},
      {"a new hidden player shows no entry", nothing,
       [](auto& a) {
         a.gid = 9;
         a.job = 1;
         a.is_new = true;
         a.effect_state = 0x4000;
       },
       [](UnitsApp& u) {
         EXPECT_TRUE(u.spawns().empty());
         EXPECT_FALSE(u.unit(9)->spawn_fade.has_value());
       }},
      {"a unit already in view shows no entry", nothing,
       [](auto& a) {
         a.gid = 9;
         a.job = 1;
       },
       [](UnitsApp& u) { EXPECT_TRUE(u.spawns().empty()); }},
      {"stance, fields, alias and guild emblem", nothing,
       [](auto& a) {
         a.gid = 9;
         a.aid = 150009;
         a.job = 1;
         a.state = 2;
         a.is_boss = true;
         a.guid = 44;
         a.gemblem_ver = 3;
       },
       [](UnitsApp& u) {
         const auto* unit = u.unit(9);
         EXPECT_EQ(unit->state, game::EntityState::Sitting);
         EXPECT_TRUE(unit->boss);
         EXPECT_EQ(unit->level, 30);
         EXPECT_EQ(unit->guild_id, 44U);
         EXPECT_EQ(u.units().resolve_key(150009), 9U);
         const auto sent = u.t.sent_requests();
         EXPECT_EQ(
             std::count(sent.begin(), sent.end(), network::sender::build_req_guild_emblem_img(44)),
             1);
         EXPECT_TRUE(u.app().event_handling.requested_emblems.contains({44U, 3U}));
       }},
  };
  for (const auto& c : cases) {
    UnitsApp u;
    c.before(u);
    auto a = appearance(9, 1002);
    c.edit(a);
    u.app().world.effect_queue = effects::EffectQueue{};
    u.appear(a);
    SCOPED_TRACE(c.name);
    c.check(u);
  }
}

TEST(UnitAppeared, AWarpPortalGetsOneKeyedGlow) {
  UnitsApp u;
  u.app().game.game_state.effect_keys.counter = 5;
  auto portal = appearance(30, 45);
  portal.is_new = true;
  u.appear(portal);
  u.appear(portal);
  const auto& keys = u.app().game.game_state.effect_keys.warp_portals;
  ASSERT_EQ(keys.size(), 1U);
  EXPECT_EQ(keys.at(30), 0x80000005U);
  ASSERT_EQ(u.spawns().size(), 1U);
  EXPECT_EQ(u.spawns()[0].id, EffectId::Warpzone2);
  EXPECT_EQ(u.spawns()[0].key, 0x80000005U);
}

// --- event 40 ---

// Gives unit `id` an entry in every keyed map, and unit 99 one in two.
std::set<std::uint32_t> seed_keys(App& app, std::uint32_t id) {
  auto& k = app.game.game_state.effect_keys;
  k.status_auras[{id, 3}] = 0x80000001;
  k.status_auras[{id, 40}] = 0x80000002;
  k.opt3_auras[{id, 0x10}] = 0x80000003;
  k.level_auras[id] = {0x80000004, {EffectId::Hit1}};
  k.boss_auras[id] = 0x80000005;
  k.pk_rank_auras[id] = {0x80000006, 2};
  k.warp_portals[id] = 0x80000007;
  k.spirit_spheres[id] = 0x80000008;
  k.sight_auras[id] = 0x80000009;
  k.ruwach_auras[id] = 0x8000000A;
  k.status_auras[{99, 3}] = 0x80000020;
  k.boss_auras[99] = 0x80000021;
  std::set<std::uint32_t> keys;
  for (std::uint32_t key = 0x80000001; key <= 0x8000000A; ++key) keys.insert(key);
  return keys;
}

bool unit_in_any_map(const events::EffectKeys& k, std::uint32_t id) {
  const auto in_pairs = [&](const auto& m) {
    return std::any_of(m.begin(), m.end(), [&](const auto& e) { return e.first.first == id; });
  };
  return in_pairs(k.status_auras) || in_pairs(k.opt3_auras) || k.level_auras.contains(id) ||
         k.boss_auras.contains(id) || k.pk_rank_auras.contains(id) || k.warp_portals.contains(id) ||
         k.spirit_spheres.contains(id) || k.sight_auras.contains(id) || k.ruwach_auras.contains(id);
}

TEST(UnitVanished, RemovalTakesEveryKeyedEffectOfTheUnit) {
  for (const std::uint8_t type : {2, 3, 4}) {
    UnitsApp u;
    u.appear(appearance(9, 1002));
    const auto keys = seed_keys(u.app(), 9);
    testing::FakeEffects fx(u.app().assets.effect_holder);
    fx.spawn(EffectId::Hit1, 9);
    fx.spawn(EffectId::Hit2, 99);
    u.vanish(9, type);
    EXPECT_EQ(u.unit(9), nullptr) << int(type);
    const auto& despawned = u.app().world.effect_queue.despawned();
    EXPECT_EQ(std::set<std::uint32_t>(despawned.begin(), despawned.end()), keys) << int(type);
    EXPECT_EQ(despawned.size(), keys.size()) << int(type);
    const auto& k = u.app().game.game_state.effect_keys;
    EXPECT_FALSE(unit_in_any_map(k, 9)) << int(type);
    EXPECT_TRUE(unit_in_any_map(k, 99)) << int(type);
    using OnUnit = std::pair<EffectId, std::uint32_t>;
    EXPECT_EQ(testing::effects_on_units(u.app().assets.effect_holder),
              (std::vector<OnUnit>{{EffectId::Hit2, 99}}))
        << int(type);
  }
}

TEST(UnitVanished, TeleportEffectByTypeAndCloak) {
  struct Case {
    std::uint8_t type;
    std::uint32_t option;
    bool effect;
  };
  for (const auto c : {Case{2, 0, true}, Case{2, 0x4, true}, Case{3, 0, true},
                       Case{3, 0x4000, false}, Case{4, 0, false}}) {
    UnitsApp u;
    testing::give_small_map(u.app());
    auto a = appearance(9, 1002);
    a.x = 0;
    a.y = 0;
    a.effect_state = static_cast<std::int32_t>(c.option);
    u.appear(a);
    u.app().world.effect_queue = effects::EffectQueue{};
    u.vanish(9, c.type);
    EXPECT_EQ(u.unit(9), nullptr);
    EXPECT_EQ(u.spawned_ids(),
              c.effect ? std::vector<EffectId>{EffectId::Teleportation2} : std::vector<EffectId>{})
        << int(c.type) << " " << c.option;
  }
}

TEST(UnitVanished, OutOfSightFadesOut) {
  UnitsApp u;
  u.appear(appearance(9, 1002));
  u.vanish(9, 0);
  ASSERT_NE(u.unit(9), nullptr);
  ASSERT_TRUE(u.unit(9)->fade_out.has_value());
  EXPECT_FLOAT_EQ(u.unit(9)->fade_out->duration, 0.51F);
}

TEST(UnitVanished, DeathWaitsForTheScheduledHits) {
  UnitsApp u;
  u.appear(appearance(9, 1002));
  game::scheduled_hit::ScheduledHit hit;
  hit.due = 1.0F;
  u.unit(9)->pending_hits.push(hit);
  u.app().game.game_state.effect_keys.level_auras[9] = {0x80000001, {}};
  u.app().game.game_state.effect_keys.sight_auras[9] = 0x80000002;
  u.vanish(9, 1);
  auto* unit = u.unit(9);
  ASSERT_NE(unit, nullptr);
  EXPECT_NE(unit->state, game::EntityState::Dead);
  EXPECT_TRUE(unit->dead_pending);
  EXPECT_EQ(u.app().world.effect_queue.despawned(), std::vector<std::uint32_t>{0x80000001});
  EXPECT_TRUE(u.app().game.game_state.effect_keys.sight_auras.contains(9));
  (void)unit->pending_hits.drain_ready(2.0F);
  unit->update_state(0.016F, false);
  EXPECT_EQ(unit->state, game::EntityState::Dead);
  EXPECT_FALSE(unit->dead_pending);
}

TEST(UnitVanished, TheLocalPlayersDeath) {
  UnitsApp u;
  testing::give_small_map(u.app());
  u.app().event_handling.player_status_flag = true;
  u.vanish(kPlayerId, 1);
  EXPECT_EQ(u.unit(kPlayerId)->state, game::EntityState::Dead);
  EXPECT_EQ(u.spawned_ids(), std::vector<EffectId>{EffectId::Devil});
  const auto& flags = u.app().event_handling;
  EXPECT_TRUE(flags.player_dead);
  EXPECT_FALSE(flags.player_status_flag);
  EXPECT_TRUE(u.app().world.windows.system_menu.visible);
  EXPECT_TRUE(u.app().world.windows.system_menu.death_mode);
}

TEST(UnitVanished, IdZeroClearsTheLocalPlayersCastMarkAndItsLockOn) {
  UnitsApp u;
  auto& state = u.app().game.game_state;
  CastMark aimed;
  aimed.total = 1;
  aimed.target = 9;
  state.world.cast_marks.insert_or_assign(kPlayerId, aimed);
  CastMark other;
  other.total = 1;
  state.world.cast_marks.insert_or_assign(9, other);
  state.actions.attack_target = 0;
  testing::FakeEffects fx(u.app().assets.effect_holder);
  fx.spawn(EffectId::Lockon, 9);
  fx.spawn(EffectId::Hit1, 9);
  fx.spawn(EffectId::Lockon, 8);
  u.vanish(0, 4);
  EXPECT_FALSE(state.world.cast_marks.contains(kPlayerId));
  EXPECT_TRUE(state.world.cast_marks.contains(9));
  EXPECT_FALSE(state.actions.attack_target.has_value());
  // Only the lock-on of the aimed unit goes.
  using OnUnit = std::pair<EffectId, std::uint32_t>;
  EXPECT_EQ(testing::effects_on_units(u.app().assets.effect_holder),
            (std::vector<OnUnit>{{EffectId::Hit1, 9}, {EffectId::Lockon, 8}}));
}

TEST(UnitVanished, CompanionsLoseTheirHpOnlyWhenTheyDie) {
  for (const std::uint8_t type : {0, 1}) {
    UnitsApp u;
    auto& companions = u.app().game.game_state.companions;
    companions.pet = 7;
    companions.homunculus = game::companion::HomunculusState::new_(8);
    companions.homunculus->hp = 50;
    companions.mercenary = game::companion::MercenaryState::new_(8);
    companions.mercenary->hp = 60;
    u.vanish(7, type);
    u.vanish(8, type);
    EXPECT_FALSE(companions.pet.has_value());
    EXPECT_EQ(companions.homunculus->hp, type == 1 ? 0U : 50U);
    EXPECT_EQ(companions.mercenary->hp, type == 1 ? 0U : 60U);
  }
}

}  // namespace
}  // namespace kelvanor::client_core
