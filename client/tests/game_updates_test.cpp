// The per-frame updates: the order of their steps, the clock they read,
// walking on the server's clock, facing, timed hits and caster replays.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/client_core/game_updates.hpp>
#include <kelvanor/effects/kinds/hit.hpp>
#include <kelvanor/effects/kinds/hit2.hpp>
#include <kelvanor/effects/skill_effects.hpp>
#include <kelvanor/game/sprite_path.hpp>
#include <kelvanor/models/enums/skill_enums.hpp>
#include <kelvanor/network/sender/movement_requests.hpp>
#include <kelvanor/test_support/log_capture.hpp>
#include <kelvanor/test_support/scripted_server.hpp>
#include <kelvanor/test_support/str_writer.hpp>

#include <gtest/gtest.h>

#include "scene_fixture.hpp"
#include "support/channel_seam.hpp"
#include "support/event_app.hpp"
#include "support/fake_effect_holder.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace kelvanor::client_core::game_updates_test {
namespace {

using namespace std::chrono_literals;
using game::EntityState;
using game::EntityType;
using game::scheduled_hit::ScheduledHit;
using models::enums::EffectId;
using testing::EventApp;
namespace command = network::command;

constexpr std::uint32_t kPlayer = 100;
constexpr std::uint32_t kMonster = 200;
constexpr std::uint32_t kOther = 300;
constexpr std::uint32_t kHomunculus = 400;

game::Entity unit_at(std::uint32_t id, EntityType type, std::uint16_t x, std::uint16_t y) {
  auto unit = game::Entity::new_(id, type, type == EntityType::Monster ? 1002 : 0, 0, 0, 0, 0, 0, 0,
                                 0, 0, x, y, 0, 150);
  unit.just_spawned = false;
  return unit;
}

// A flat walk grid of `size` × `size` cells at `height`, with map
// coordinates of 10 world units per cell.
void give_map(App& app, std::int32_t size, float height) {
  auto& session = app.game.game_state.session;
  formats::gat::GatFile grid;
  grid.width = size;
  grid.height = size;
  grid.cells.resize(static_cast<std::size_t>(size * size));
  for (auto& cell : grid.cells) cell.heights = {height, height, height, height};
  session.walk_grid = std::move(grid);
  session.coordinates = formats::MapCoordinates{10.0F, size, size, size, size};
}

// The player and a monster beside it, without a map.
std::unique_ptr<EventApp> world_app() {
  auto fixture = std::make_unique<EventApp>();
  auto& units = fixture->app->game.game_state.world.entities;
  units.insert(unit_at(kPlayer, EntityType::Player, 10, 10));
  units.insert(unit_at(kMonster, EntityType::Monster, 12, 10));
  units.insert(unit_at(kOther, EntityType::Player, 20, 20));
  units.set_player_id(kPlayer);
  return fixture;
}

game::movement::PathNode node(std::uint16_t x, std::uint16_t y) {
  game::movement::PathNode n;
  n.x = x;
  n.y = y;
  return n;
}

ScheduledHit hit_of(std::int32_t damage, std::uint32_t attacker) {
  ScheduledHit hit;
  hit.damage = damage;
  hit.attacker = attacker;
  hit.damage_motion = 0.288F;
  return hit;
}

// --- order and the frame's conditions ---

// Each sub-step sees what the ones before it left in the same frame.
TEST(GameUpdates, EachStepSeesWhatTheStepsBeforeItLeft) {
  // Where the owner stood when the companion's engine last ran.
  std::optional<std::pair<std::uint32_t, std::uint32_t>> owner_seen;
  struct Row {
    const char* name;
    std::function<void(App&, testing::FakeEffects&)> before;
    std::function<void(App&)> check;
  };
  // The frame's one number, not yet aged.
  const auto one_fresh_number = [](std::int32_t amount) {
    return [amount](App& app) {
      const auto& numbers = app.game.game_state.damage_numbers.numbers;
      ASSERT_EQ(numbers.size(), 1U);
      EXPECT_EQ(numbers[0].amount, amount);
      EXPECT_FLOAT_EQ(numbers[0].age, 0.0F);
    };
  };
  const Row rows[] = {
      {"a hit that lands shows a fresh number: the numbers aged before it",
       [](App& app, testing::FakeEffects&) {
         app.game.game_state.world.entities.get_mut(kMonster)->pending_hits.push(
             hit_of(15, kPlayer));
       },
       one_fresh_number(15)},
      {"the effect of a hit that lands runs in the same frame",
       [](App& app, testing::FakeEffects& fx) {
         fx.source().add_code_kind(EffectId::Hit1);
         app.game.game_state.world.entities.get_mut(kMonster)->pending_hits.push(
             hit_of(15, kPlayer));
       },
       [](App& app) {
         EXPECT_TRUE(app.world.effect_queue.requests().empty());
         const auto& held = app.assets.effect_holder.effects();
         EXPECT_TRUE(std::any_of(held.begin(), held.end(),
                                 [](const auto& effect) { return effect.id == EffectId::Hit1; }));
       }},
      {"a number an effect asks for is shown in the same frame, fresh",
       [](App&, testing::FakeEffects& fx) {
         fx.spawn(EffectId::Hit1, kMonster)->number =
             effects::NumberRequest{120, std::array{0.0F, 1.0F, 0.0F}, true};
       },
       one_fresh_number(120)},
      {"the companion sees where its owner walked this frame",
       [&owner_seen](App& app, testing::FakeEffects&) {
         auto& state = app.game.game_state;
         state.world.entities.insert(unit_at(kHomunculus, EntityType::Homunculus, 11, 11));
         state.companions.homunculus = game::companion::HomunculusState::new_(kHomunculus);
         state.world.entities.get_mut(kPlayer)->begin_move({node(11, 10), node(12, 10)}, 0.0F);
         app.companion.tick_engine = [&owner_seen](ai::CompanionAi&, float,
                                                   const ai::AiContext& context) {
           owner_seen = context.owner_pos;
           return std::vector<ai::AiIntent>{};
         };
       },
       [&owner_seen](App&) {
         EXPECT_EQ(owner_seen, (std::pair<std::uint32_t, std::uint32_t>{12, 10}));
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto fixture = world_app();
    auto& app = *fixture->app;
    testing::FakeEffects fx(app.assets.effect_holder);
    row.before(app, fx);
    app.run_game_updates(0.1F, 5.0F);
    row.check(app);
  }
}

// Without a renderer or a map the world still moves: units walk, hits
// land and the effect runtime takes the frame's spawns.
TEST(GameUpdates, WithoutRendererOrMapTheWorldStillAdvances) {
  auto fixture = world_app();
  auto& app = *fixture->app;
  auto& units = app.game.game_state.world.entities;
  units.get_mut(kOther)->begin_move({node(21, 20), node(22, 20)}, 0.0F);
  units.get_mut(kMonster)->pending_hits.push(hit_of(15, kPlayer));
  testing::FakeEffects fx(app.assets.effect_holder);
  fx.source().add_code_kind(EffectId::Hit1);
  app.world.effect_queue.spawn_on(EffectId::Hit1, kMonster);

  app.run_game_updates(0.016F, 0.2F);

  EXPECT_GT(units.get(kOther)->movement.position().x, 20.0F);
  EXPECT_EQ(units.get(kMonster)->state, EntityState::Hurt);
  ASSERT_FALSE(app.game.game_state.damage_numbers.numbers.empty());
  EXPECT_EQ(app.game.game_state.damage_numbers.numbers.front().amount, 15);
  EXPECT_TRUE(app.world.effect_queue.requests().empty());
  ASSERT_FALSE(app.assets.effect_holder.effects().empty());
  EXPECT_EQ(app.assets.effect_holder.effects().front().id, EffectId::Hit1);
  EXPECT_FALSE(game_updates::unit_world_position(app, kOther));
}

// With dt 0 nothing ages, but walks are evaluated again at t.
TEST(GameUpdates, ZeroDtKeepsTimersButMovesToT) {
  auto fixture = world_app();
  auto& app = *fixture->app;
  auto& unit = *app.game.game_state.world.entities.get_mut(kOther);
  unit.begin_move({node(21, 20), node(22, 20)}, 0.0F);
  unit.movement.correction_left = 0.1F;
  game::damage_number::DamageNumber number;
  number.target = kOther;
  number.amount = 5;
  app.game.game_state.damage_numbers.add(number);

  app.run_game_updates(0.0F, 0.05F);
  const float early = unit.movement.position().x;
  app.run_game_updates(0.0F, 0.1F);

  EXPECT_GT(unit.movement.position().x, early);
  EXPECT_FLOAT_EQ(unit.movement.correction_left, 0.1F);
  ASSERT_EQ(app.game.game_state.damage_numbers.numbers.size(), 1U);
  EXPECT_FLOAT_EQ(app.game.game_state.damage_numbers.numbers[0].age, 0.0F);
}

// The preview is built from the window's hair (only a female novice with
// hair 3 is in the archive), turns every half second and is built again
// only when the hair changes.
TEST(GameUpdates, CreationPreviewTurnsEveryHalfSecondAndRebuildsOnChange) {
  constexpr std::uint32_t kPreview = 0xFFFFFFFF;
  test_support::TempDir dir;
  testing::Files files;
  testing::plant_sprite(files, game::sprite_path::body_sprite_path(0, false));
  testing::plant_sprite(files, game::sprite_path::head_sprite_path(3, false));
  auto app = testing::windowed_app();
  app->assets.archive = testing::archive_of(dir, files);
  app->game.game_state.session.screen = screen::kCharCreate;
  const auto& sprites = app->game.game_state.sprites.unit_sprites;
  const auto preview = [&]() -> SharedSprite {
    const auto it = sprites.find(kPreview);
    return it == sprites.end() ? nullptr : it->second;
  };

  // No creation window: no preview.
  app->update_creation_preview(1.0F);
  EXPECT_FALSE(preview());
  EXPECT_FALSE(app->game.sprite_animation_clocks.contains(kPreview));

  app->account.char_create_window.emplace();
  app->account.char_create_window->hair_style = 3;
  app->account.char_create_window->hair_color = 2;
  struct Case {
    float t;
    std::uint32_t direction;
  };
  SharedSprite first;
  for (const Case c :
       {Case{0.4F, 0}, Case{0.6F, 1}, Case{3.9F, 7}, Case{4.1F, 0}, Case{-2.0F, 0}}) {
    app->update_creation_preview(c.t);
    EXPECT_EQ(app->game.sprite_animation_clocks.at(kPreview).direction, c.direction) << c.t;
    if (!first) first = preview();
    EXPECT_EQ(preview(), first) << "built once, at " << c.t;
  }
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->head.has_value()) << "the window's hair style";
  EXPECT_FALSE(first->weapon.has_value());

  app->account.char_create_window->hair_color = 5;
  app->update_creation_preview(5.0F);
  ASSERT_TRUE(preview());
  EXPECT_NE(preview(), first) << "a new colour builds it again";
}

// --- lookups ---

TEST(GameUpdates, GroundHeightBlendsTheCellCornersAndIsZeroOutside) {
  formats::gat::GatFile grid;
  grid.width = 2;
  grid.height = 1;
  grid.cells.resize(2);
  grid.cells[0].heights = {0.0F, 4.0F, 8.0F, 12.0F};
  grid.cells[1].heights = {-2.0F, -2.0F, -2.0F, -2.0F};
  struct Case {
    float x, y, height;
  };
  for (const Case c : {Case{0.0F, 0.0F, 0.0F}, Case{0.5F, 0.0F, 2.0F}, Case{0.0F, 0.5F, 4.0F},
                       Case{0.5F, 0.5F, 6.0F}, Case{1.25F, 0.75F, -2.0F}, Case{-0.1F, 0.0F, 0.0F},
                       Case{2.0F, 0.0F, 0.0F}, Case{0.5F, 1.0F, 0.0F}}) {
    EXPECT_FLOAT_EQ(game_updates::ground_height_at(&grid, c.x, c.y), c.height) << c.x << "," << c.y;
  }
  EXPECT_FLOAT_EQ(game_updates::ground_height_at(nullptr, 0.5F, 0.5F), 0.0F);
}

TEST(GameUpdates, UnitOutsideTheWalkGridHasHeightZero) {
  auto fixture = world_app();
  auto& app = *fixture->app;
  give_map(app, 16, 7.0F);  // the unit at (20, 20) stands outside
  const auto inside = game_updates::unit_world_position(app, kPlayer);
  const auto outside = game_updates::unit_world_position(app, kOther);
  ASSERT_TRUE(inside && outside);
  EXPECT_FLOAT_EQ((*inside)[1], 7.0F);
  EXPECT_FLOAT_EQ((*inside)[0], 105.0F);
  EXPECT_FLOAT_EQ((*outside)[1], 0.0F);
  EXPECT_FALSE(game_updates::unit_world_position(app, 999));
}

// --- walking on the server's clock ---

// The walk's start is the server tick seen on the client's clock, on both
// sides of the estimate; a tick just ahead of it is a small step into the
// future, not a wrap of the 32-bit clock.
TEST(GameUpdates, WalkStartTicksAreRebasedOnBothSidesOfTheEstimate) {
  struct Case {
    bool latency_coupled;
    std::int32_t tick_offset;  // start tick minus the server's estimated now
    float expected_offset;     // source time minus now, seconds
  };
  for (const Case c : {Case{false, -300, -0.3F}, Case{false, 40, 0.04F}, Case{true, -300, -0.228F},
                       Case{true, -30, 0.042F}}) {
    auto fixture = world_app();
    auto& app = *fixture->app;
    fixture->advance(5000ms);
    auto& clock = app.game.game_state.session.server_clock;
    clock.synced = true;
    clock.latency_coupled = c.latency_coupled;
    // The estimate has just wrapped past 2^32 (it is 100): ticks behind it
    // lie just below 2^32.
    clock.server_base = static_cast<std::uint32_t>(-900);
    clock.local_base = 4000;
    const std::uint32_t estimate = clock.estimate(app.now_ms());
    auto& walk = app.game.game_state.world.entities.get_mut(kOther)->movement;
    walk.start_move({node(21, 20), node(22, 20)}, 0.0F);
    walk.server_start_tick = estimate + static_cast<std::uint32_t>(c.tick_offset);

    app.update_unit_movement(0.016F, 5.0F);
    EXPECT_NEAR(walk.source_time - 5.0F, c.expected_offset, 1e-3F)
        << c.latency_coupled << " " << c.tick_offset;
  }
}

// Latency-coupled walking before any time answer: the walk is anchored at
// the current time again on every frame.
TEST(GameUpdates, UnsyncedWalkIsReanchoredEveryFrame) {
  auto fixture = world_app();
  auto& app = *fixture->app;
  app.game.game_state.session.server_clock.latency_coupled = true;
  auto& walk = app.game.game_state.world.entities.get_mut(kOther)->movement;
  walk.start_move({node(21, 20), node(22, 20)}, 0.0F);
  walk.server_start_tick = 123456;
  for (const auto at : {1000ms, 1250ms}) {
    fixture->advance(at - std::chrono::milliseconds(app.now_ms()));
    app.update_unit_movement(0.016F, static_cast<float>(at.count()) / 1000.0F + 0.01F);
    EXPECT_FLOAT_EQ(walk.source_time, static_cast<float>(at.count()) / 1000.0F);
  }
}

TEST(GameUpdates, CorrectionBlendRunsDownToZero) {
  auto fixture = world_app();
  auto& app = *fixture->app;
  auto& walk = app.game.game_state.world.entities.get_mut(kOther)->movement;
  walk.correction_left = 0.1F;
  app.update_unit_movement(0.06F, 1.0F);
  EXPECT_NEAR(walk.correction_left, 0.04F, 1e-6F);
  app.update_unit_movement(0.06F, 1.0F);
  EXPECT_FLOAT_EQ(walk.correction_left, 0.0F);
}

// --- facing ---

TEST(GameUpdates, WalkingUnitsFaceTheirStep) {
  auto fixture = world_app();
  auto& app = *fixture->app;
  auto& unit = *app.game.game_state.world.entities.get_mut(kOther);
  unit.begin_move({node(19, 19)}, 0.0F);
  app.update_unit_movement(0.016F, 0.01F);
  app.tick_unit_states(0.016F);
  EXPECT_EQ(unit.body_direction, 3);
  EXPECT_FLOAT_EQ(unit.facing_angle, 315.0F);
}

TEST(GameUpdates, CasterTurnsTowardItsTargetAtMostOncePerPeriod) {
  auto fixture = world_app();
  auto& app = *fixture->app;
  auto& units = app.game.game_state.world.entities;
  auto& caster = *units.get_mut(kMonster);  // at (12, 10), the player at (10, 10)
  caster.state = EntityState::Casting;
  caster.state_timer = 100.0F;
  caster.cast_target = kPlayer;
  caster.body_direction = 0;
  caster.facing_angle = 180.0F;

  app.tick_unit_states(0.5F);
  EXPECT_EQ(caster.body_direction, 0);  // 0.5 s: not yet
  app.tick_unit_states(0.4F);
  EXPECT_EQ(caster.body_direction, 2);  // 0.9 s: turned west
  EXPECT_FLOAT_EQ(caster.facing_angle, 270.0F);
  caster.body_direction = 0;
  app.tick_unit_states(0.5F);
  EXPECT_EQ(caster.body_direction, 0);  // 0.084 + 0.5 s: not again yet

  // Both on one cell: no direction to turn to.
  caster.cast_target = kOther;
  units.get_mut(kOther)->movement = game::movement::MovementState({12.2F, 9.8F}, 150);
  app.tick_unit_states(0.8F);
  EXPECT_EQ(caster.body_direction, 0);
}

// --- hits ---

struct HitCase {
  const char* name;
  std::uint32_t target;
  ScheduledHit hit;
  bool miss_text;
  bool kyrie;
  bool show_other_damage;
  // The expected number (none when no number is shown) and its anchor.
  std::optional<std::int32_t> number;
  std::uint32_t anchor;
  bool guard;
  bool hurt;
  bool sound;
};

class GameUpdatesHit : public ::testing::TestWithParam<HitCase> {};

TEST_P(GameUpdatesHit, LandsWithItsNumberEffectsSoundAndHurt) {
  const auto& c = GetParam();
  auto fixture = world_app();
  auto& app = *fixture->app;
  // A map, so that hit sounds have a place.
  give_map(app, 32, 0.0F);
  auto& state = app.game.game_state;
  state.prefs.miss_text = c.miss_text;
  app.screens.config.display.show_other_damage = c.show_other_damage;
  if (c.kyrie) state.character.active_statuses.push_back({false, 0, 0, 0, 19, 0});
  state.world.entities.get_mut(c.target)->pending_hits.push(c.hit);

  app.process_scheduled_hits();

  const auto& numbers = state.damage_numbers.numbers;
  if (c.number) {
    ASSERT_FALSE(numbers.empty());
    EXPECT_EQ(numbers.front().amount, *c.number);
    EXPECT_EQ(numbers.front().target, c.anchor);
  } else {
    EXPECT_TRUE(numbers.empty());
  }
  const auto& requests = app.world.effect_queue.requests();
  const bool guard = std::any_of(requests.begin(), requests.end(), [&](const auto& r) {
    return r.id == EffectId::Guard &&
           r.attach == effects::Attach{effects::attach::Entity{c.target}};
  });
  EXPECT_EQ(guard, c.guard);
  const bool hit_effect = std::any_of(requests.begin(), requests.end(),
                                      [](const auto& r) { return r.id == EffectId::Hit1; });
  // A plain hit shows EF_HIT1; one's own hit shows nothing.
  EXPECT_EQ(hit_effect, c.hit.damage > 0 && c.hit.attacker != c.target);
  EXPECT_EQ(state.world.entities.get(c.target)->state == EntityState::Hurt, c.hurt);
  const auto sounds = app.world.sound_queue.drain();
  ASSERT_EQ(sounds.size(), c.sound ? 1U : 0U);
  if (c.sound) {
    const auto at = app.entity_world_pos(c.target);
    ASSERT_TRUE(at);
    EXPECT_EQ(sounds[0].placement, (game::sound::Placement{game::sound::World{*at, 0.0F}}));
  }
}

ScheduledHit kind_one(std::int32_t damage, std::uint32_t attacker) {
  auto hit = hit_of(damage, attacker);
  hit.form = game::scheduled_hit::kFormNoTotal;
  return hit;
}

ScheduledHit two_valued(std::int32_t damage, std::int32_t total, std::uint32_t attacker) {
  auto hit = hit_of(damage, attacker);
  hit.form = game::scheduled_hit::kFormWithTotal;
  hit.total = total;
  hit.index = 1;
  return hit;
}

INSTANTIATE_TEST_SUITE_P(
    Hits, GameUpdatesHit,
    ::testing::Values(HitCase{"Ordinary", kMonster, hit_of(25, kPlayer), false, false, true, 25,
                              kMonster, false, true, true},
                      HitCase{"HiddenDamage", kMonster, hit_of(-30000, kPlayer), true, false, true,
                              std::nullopt, 0, false, false, false},
                      HitCase{"HiddenDamageAlt", kMonster, hit_of(-29999, kPlayer), true, false,
                              true, std::nullopt, 0, false, false, false},
                      HitCase{"GuardUnderKyrie", kPlayer, hit_of(0, kMonster), true, true, true,
                              std::nullopt, 0, true, false, false},
                      HitCase{"MissWithoutKyrieAnchorsAtAttacker", kPlayer, hit_of(0, kMonster),
                              true, false, true, 0, kMonster, false, false, false},
                      HitCase{"MissWithoutAttackerAnchorsAtTarget", kMonster, hit_of(0, 0), true,
                              false, true, 0, kMonster, false, false, false},
                      HitCase{"MissWithoutMissText", kMonster, hit_of(0, kPlayer), false, false,
                              true, std::nullopt, 0, false, false, false},
                      HitCase{"KindOneHasNoHurt", kMonster, kind_one(9, kPlayer), false, false,
                              true, 9, kMonster, false, false, true},
                      HitCase{"OthersDamageHidden", kOther, hit_of(7, kMonster), false, false,
                              false, std::nullopt, 0, false, true, true},
                      HitCase{"OwnDamageShownWhenOthersHidden", kMonster, hit_of(7, kPlayer), false,
                              false, false, 7, kMonster, false, true, true},
                      HitCase{"SelfHitHasNoSound", kMonster, hit_of(7, kMonster), false, false,
                              true, 7, kMonster, false, true, false},
                      HitCase{"TwoValuedShowsItsSecondValue", kMonster, two_valued(10, 30, kPlayer),
                              false, false, true, 10, kMonster, false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The hurt motion's length comes from the target's sprite: action 24 for
// monster-like units, 48 for others, frames × 24 ms × the action's delay.
TEST(GameUpdates, HurtLengthComesFromTheSpriteAction) {
  struct Case {
    std::uint32_t target;
    std::size_t frames;
    float delay;  // 0: the file lists none
    float expected_timer;
  };
  for (const Case c : {Case{kMonster, 4, 2.0F, 0.192F}, Case{kMonster, 4, 0.5F, 0.096F},
                       Case{kOther, 5, 0.0F, 0.12F}, Case{kOther, 0, 0.0F, 0.288F}}) {
    auto fixture = world_app();
    auto& app = *fixture->app;
    const std::size_t action = c.target == kMonster ? 24 : 48;
    auto sprite = std::make_shared<UnitSprite>();
    sprite->body_animation.actions.resize(56);
    sprite->body_animation.actions[action].frames.resize(c.frames);
    if (c.delay > 0) sprite->body_animation.intervals.assign(56, c.delay);
    app.game.game_state.sprites.unit_sprites[c.target] = sprite;
    app.game.game_state.world.entities.get_mut(c.target)->pending_hits.push(hit_of(5, kPlayer));

    app.process_scheduled_hits();
    const auto& unit = *app.game.game_state.world.entities.get(c.target);
    EXPECT_EQ(unit.state, EntityState::Hurt);
    EXPECT_NEAR(unit.state_timer, c.expected_timer, 1e-5F) << c.target << " " << c.frames;
  }
}

TEST(GameUpdates, SonicBlowTurnsTheTargetAQuarter) {
  auto fixture = world_app();
  auto& app = *fixture->app;
  auto& target = *app.game.game_state.world.entities.get_mut(kMonster);
  target.body_direction = 7;
  target.facing_angle = 315.0F;
  auto hit = hit_of(30, kPlayer);
  using models::enums::SkillEnum;
  hit.skill = static_cast<std::uint16_t>(SkillEnum(SkillEnum::AsSonicblow).id());
  target.pending_hits.push(hit);
  app.process_scheduled_hits();
  EXPECT_EQ(target.body_direction, 1);
  EXPECT_FLOAT_EQ(target.facing_angle, 45.0F);
}

TEST(GameUpdates, HitsWaitForTheirTime) {
  auto fixture = world_app();
  auto& app = *fixture->app;
  auto& queue = app.game.game_state.world.entities.get_mut(kMonster)->pending_hits;
  auto later = hit_of(3, kPlayer);
  later.due = 0.5F;
  queue.push(later);
  app.process_scheduled_hits();
  EXPECT_TRUE(app.game.game_state.damage_numbers.numbers.empty());
  fixture->advance(500ms);
  app.process_scheduled_hits();
  EXPECT_EQ(app.game.game_state.damage_numbers.numbers.size(), 1U);
  EXPECT_TRUE(queue.empty());
}

// Hits of ground skill units: no hurt, a sound even on oneself, the queue
// goes once empty, and the effects sit at the skill unit (one's own hit shows
// none; one of an unknown attacker has no trail to fly).
TEST(GameUpdates, SkillUnitHitsLandAtTheUnitAndTheirQueueGoes) {
  auto fixture = world_app();
  auto& app = *fixture->app;
  auto& world = app.game.game_state.world;
  constexpr std::uint32_t kTrap = 900;
  world.skill_units.insert_or_assign(kTrap, TrapUnit{5, 6, 141, {55.0F, 1.0F, 65.0F}});
  world.scheduled_hits[kTrap].push(hit_of(12, kTrap));
  world.scheduled_hits[kTrap].push(hit_of(8, 0));
  auto waiting = hit_of(4, kPlayer);
  waiting.due = 9.0F;
  world.scheduled_hits[kMonster].push(waiting);

  app.process_scheduled_hits();

  EXPECT_FALSE(world.scheduled_hits.contains(kTrap));
  EXPECT_TRUE(world.scheduled_hits.contains(kMonster));
  // Both sound where the ground skill unit stands (there is no map).
  const auto sounds = app.world.sound_queue.drain();
  ASSERT_EQ(sounds.size(), 2U);
  const game::sound::Placement at_unit = game::sound::World{{55.0F, 1.0F, 65.0F}, 0.0F};
  EXPECT_EQ(sounds[0].placement, at_unit);
  EXPECT_EQ(sounds[1].placement, at_unit);
  ASSERT_EQ(app.world.effect_queue.requests().size(), 1U);
  EXPECT_EQ(app.world.effect_queue.requests()[0].id, EffectId::Hit1);
  const effects::Attach at_trap = effects::attach::WorldPos{{55.0F, 1.0F, 65.0F}};
  EXPECT_EQ(app.world.effect_queue.requests()[0].attach, at_trap);
  EXPECT_EQ(app.game.game_state.damage_numbers.numbers.size(), 2U);
}

// Travelling effects fly from attacker to target when both are placed;
// others sit on the target. One's own hit shows nothing.
TEST(GameUpdates, TravellingEffectsFlyFromTheAttacker) {
  using models::enums::SkillEnum;
  auto fixture = world_app();
  auto& app = *fixture->app;
  give_map(app, 32, 0.0F);
  auto hit = hit_of(10, kPlayer);
  // A bash shows the travelling EF_HIT1, then its own EF_HIT2.
  hit.skill = static_cast<std::uint16_t>(SkillEnum(SkillEnum::SmBash).id());

  app.spawn_hit_effect(kMonster, hit);
  auto requests = app.world.effect_queue.take_requests();
  ASSERT_EQ(requests.size(), 2U);
  EXPECT_EQ(requests[0].id, EffectId::Hit1);
  const effects::Attach trail =
      effects::attach::Trail{{105.0F, 0.0F, 105.0F}, {125.0F, 0.0F, 105.0F}};
  EXPECT_EQ(requests[0].attach, trail);
  EXPECT_EQ(requests[1].id, EffectId::Hit2);
  EXPECT_EQ(requests[1].attach, effects::Attach{effects::attach::Entity{kMonster}});

  hit.attacker = kMonster;
  app.spawn_hit_effect(kMonster, hit);
  EXPECT_TRUE(app.world.effect_queue.take_requests().empty());

  hit.attacker = kPlayer;
  hit.damage = 0;
  app.spawn_hit_effect(kMonster, hit);
  EXPECT_TRUE(app.world.effect_queue.requests().empty());
}

// A plain hit that lands leaves the spark burst of its effect alive in the
// effect holder, through the real tables and factory, its sparks made by
// the frame that took it.
TEST(GameUpdates, PlainHitLeavesALiveSparkBurst) {
  auto fixture = world_app();
  auto& app = *fixture->app;
  give_map(app, 32, 0.0F);
  app.spawn_hit_effect(kMonster, hit_of(10, kPlayer));
  app.run_game_updates(0.016F, 0.2F);

  const effects::HitEffect* burst = nullptr;
  for (const auto& held : app.assets.effect_holder.effects()) {
    if (held.id != EffectId::Hit1) continue;
    if (const auto* code = std::get_if<renderer::effect::CodePayload>(&held.payload)) {
      burst = dynamic_cast<const effects::HitEffect*>(code->effect.get());
    }
  }
  ASSERT_NE(burst, nullptr);
  EXPECT_TRUE(burst->seeded());
  EXPECT_EQ(burst->particles().size(), 4U);
  EXPECT_EQ(burst->position(), (effects::Float3{125.0F, 0.0F, 105.0F}));
}

// A critical plain hit shows the petal burst beside the spark burst: both
// are alive in the effect holder after the frame that took them, the petals
// made by that frame above the struck unit.
TEST(GameUpdates, CriticalHitLeavesALivePetalBurstAndSparkBurst) {
  auto fixture = world_app();
  auto& app = *fixture->app;
  give_map(app, 32, 0.0F);
  auto hit = hit_of(10, kPlayer);
  hit.critical = true;
  app.spawn_hit_effect(kMonster, hit);
  app.run_game_updates(0.016F, 0.2F);

  const effects::Hit2Effect* petals = nullptr;
  const effects::HitEffect* sparks = nullptr;
  for (const auto& held : app.assets.effect_holder.effects()) {
    const auto* code = std::get_if<renderer::effect::CodePayload>(&held.payload);
    if (code == nullptr) continue;
    if (held.id == EffectId::Hit2) {
      petals = dynamic_cast<const effects::Hit2Effect*>(code->effect.get());
    } else if (held.id == EffectId::Hit1) {
      sparks = dynamic_cast<const effects::HitEffect*>(code->effect.get());
    }
  }
  ASSERT_NE(petals, nullptr);
  ASSERT_NE(sparks, nullptr);
  EXPECT_TRUE(petals->spawned());
  EXPECT_EQ(petals->petals().size(), 8U);
  EXPECT_TRUE(sparks->seeded());
}

// The plain hit follows the attacker's job by its place in the job list: a
// transcendent class (values from 4001) strikes like any first class, the
// Taekwon line with a line hit. A skill value naming no skill shows nothing.
TEST(GameUpdates, HitEffectFollowsTheAttackerJobAndItsSkill) {
  struct Case {
    const char* name;
    std::uint16_t job_class;
    std::uint16_t skill;
    std::vector<EffectId> expected;
  };
  const std::vector<Case> cases{
      {"lord knight", 4008, effects::skill_effects::kPlainAttack, {EffectId::Hit1}},
      {"taekwon", 4046, effects::skill_effects::kPlainAttack, {EffectId::Hitline7}},
      {"no such skill", 0, 9999, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto fixture = world_app();
    auto& app = *fixture->app;
    app.game.game_state.world.entities.get_mut(kPlayer)->class_ = c.job_class;
    auto hit = hit_of(10, kPlayer);
    hit.skill = c.skill;
    app.spawn_hit_effect(kMonster, hit);
    std::vector<EffectId> ids;
    for (const auto& request : app.world.effect_queue.requests()) ids.push_back(request.id);
    EXPECT_EQ(ids, c.expected);
  }
}

TEST(GameUpdates, TravellingEffectListNamesKnownEffects) {
  const auto names = game_updates::travelling_effect_names();
  ASSERT_EQ(names.size(), 70U);
  std::uint64_t value_sum = 0;
  for (const auto name : names) {
    const auto id = EffectId::try_from_string(name);
    ASSERT_TRUE(id) << name;
    EXPECT_TRUE(game_updates::is_travelling_effect(*id)) << name;
    value_sum += id->value();
  }
  // Worked out apart from this list, from the effect numbers.
  EXPECT_EQ(value_sum, 38669U);
  EXPECT_FALSE(game_updates::is_travelling_effect(EffectId::Hit2));
  EXPECT_FALSE(game_updates::is_travelling_effect(EffectId::Guard));
}

// --- caster replays ---

TEST(GameUpdates, DueCasterReplaysPlayTheLastSkill) {
  using models::enums::SkillEnum;
  auto fixture = world_app();
  auto& app = *fixture->app;
  fixture->advance(1000ms);
  auto& units = app.game.game_state.world.entities;
  auto& caster = *units.get_mut(kMonster);
  caster.skill_repeats = {
      {0.5F, SkillEnum::SmBash}, {2.0F, SkillEnum::MgFirebolt}, {1.0F, SkillEnum::MgColdbolt}};
  auto& dead = *units.get_mut(kOther);
  dead.state = EntityState::Dead;
  dead.skill_repeats = {{0.5F, SkillEnum::SmBash}};
  const auto counter = caster.state_counter;

  test_support::LogCapture log;
  app.fire_caster_replays();

  const auto lines = log.texts(spdlog::level::info);
  for (const std::string expected :
       {"Caster replay fired for entity 200: state=Standing, drained 2 replays, 1 remaining",
        "Caster replay fired for entity 300: state=Dead, drained 1 replays, 0 remaining"}) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
  }

  ASSERT_EQ(caster.skill_repeats.size(), 1U);
  EXPECT_EQ(caster.skill_repeats[0].skill, SkillEnum::MgFirebolt);
  EXPECT_EQ(caster.state, EntityState::SkillExec);
  EXPECT_EQ(caster.state_counter, counter + 1);
  EXPECT_FLOAT_EQ(caster.state_timer, 0.3F);
  EXPECT_EQ(caster.skill_in_use, SkillEnum::MgColdbolt);
  EXPECT_EQ(caster.action_length, 0.3F);
  EXPECT_EQ(dead.state, EntityState::Dead);
  EXPECT_TRUE(dead.skill_repeats.empty());
}

// --- the effect runtime's frame ---

TEST(GameUpdates, NumberRequestsBecomeAmountNumbersEvenWhenDamageIsHidden) {
  auto fixture = world_app();
  auto& app = *fixture->app;
  app.game.game_state.damage_numbers.hide = true;
  testing::FakeEffects fx(app.assets.effect_holder);
  fx.spawn(EffectId::Hit1, kMonster)->number =
      effects::NumberRequest{120, std::array{0.0F, 1.0F, 0.0F}, true};
  app.run_game_updates(0.016F, 1.0F);
  const auto& numbers = app.game.game_state.damage_numbers.numbers;
  ASSERT_EQ(numbers.size(), 1U);
  EXPECT_EQ(numbers[0].kind, game::damage_number::kAmount);
  EXPECT_EQ(numbers[0].target, kMonster);
  EXPECT_EQ(numbers[0].amount, 120);
  EXPECT_EQ(numbers[0].colour, (game::damage_number::Rgb{0.0F, 1.0F, 0.0F}));
  EXPECT_FLOAT_EQ(numbers[0].age, 0.0F);
  EXPECT_TRUE(app.assets.effect_holder.drain_number_requests().empty());
}

TEST(GameUpdates, DamageNumbersAgeAndStatusesExpire) {
  auto fixture = world_app();
  auto& app = *fixture->app;
  auto& state = app.game.game_state;
  state.character.active_statuses = {{true, 500, 0, 0, 30, 0}, {true, 5000, 0, 0, 31, 0}};
  game::damage_number::DamageNumber number;
  number.target = kMonster;
  state.damage_numbers.add(number);
  fixture->advance(1000ms);
  app.run_game_updates(0.25F, 1.0F);
  EXPECT_FALSE(state.character.has_status(30));
  EXPECT_TRUE(state.character.has_status(31));
  ASSERT_EQ(state.damage_numbers.numbers.size(), 1U);
  EXPECT_FLOAT_EQ(state.damage_numbers.numbers[0].age, 0.25F);
}

// --- with the renderer ---

TEST(GameUpdatesWindowed, CameraFollowsThePlayerAndFindsTheGroundUnderTheEye) {
  auto app = testing::windowed_app();
  auto& units = app->game.game_state.world.entities;
  units.insert(unit_at(kPlayer, EntityType::Player, 10, 10));
  units.set_player_id(kPlayer);
  auto& camera = app->view.renderer->camera();
  camera.eye_ground_height = 99.0F;

  // Without a map the camera does not move, and no ground is found.
  app->update_camera_follow(0.016F);
  EXPECT_FALSE(camera.eye_ground_height);

  give_map(*app, 32, -3.0F);
  camera.yaw = 0.0F;
  camera.goal_yaw = 0.0F;
  camera.pitch = camera.goal_pitch = 1.0F;
  camera.distance = camera.goal_distance = 50.0F;
  camera.target = {105.0F, -3.0F, 105.0F};
  app->update_camera_follow(0.016F);
  EXPECT_FLOAT_EQ(camera.goal_target.x, 105.0F);
  EXPECT_FLOAT_EQ(camera.goal_target.z, 105.0F);
  EXPECT_FLOAT_EQ(camera.goal_target.y, -3.0F);
  ASSERT_TRUE(camera.eye_ground_height);
  EXPECT_FLOAT_EQ(*camera.eye_ground_height, -3.0F);

  // An eye beyond the grid's edge finds no ground.
  camera.distance = camera.goal_distance = 5000.0F;
  app->update_camera_follow(0.016F);
  EXPECT_FALSE(camera.eye_ground_height);
}

TEST(GameUpdatesWindowed, CameraShakeAndStrPreloadFollowTheEffects) {
  test_support::TempDir dir;
  auto app = testing::windowed_app();
  testing::FakeEffects fx(app->assets.effect_holder);
  const auto quake = fx.spawn(EffectId::Hit1, effects::attach::WorldPos{});
  quake->shake = effects::CameraShake{2.0F, 1000};
  quake->str_overlay = "quake";
  app->run_game_updates(0.016F, 1.0F);
  const auto& shake = app->view.renderer->camera().shake_offset;
  const auto expected = app->assets.effect_holder.camera_shake_offset();
  EXPECT_NE(expected, (std::array{0.0F, 0.0F, 0.0F}));
  EXPECT_FLOAT_EQ(shake.x, expected[0]);
  EXPECT_FLOAT_EQ(shake.y, expected[1]);
  EXPECT_FLOAT_EQ(shake.z, expected[2]);
  EXPECT_FALSE(app->assets.str_effect_cache.get("quake"));  // no archive

  test_support::StrLayerLayout layer;
  layer.keys.push_back({});
  app->assets.archive = testing::archive_of(
      dir, {{"data/texture/effect/quake.str", test_support::write_str({layer})}});
  app->run_game_updates(0.016F, 1.0F);
  EXPECT_TRUE(app->assets.str_effect_cache.get("quake"));
}

// A live effect whose STR file is missing is read once: the warning is
// logged on the first frame only.
TEST(GameUpdatesWindowed, MissingStrIsTriedOnceForTheWholeRun) {
  test_support::TempDir dir;
  auto app = testing::windowed_app();
  app->assets.archive = testing::archive_of(dir, {{"data/placeholder.txt", {1}}});
  testing::FakeEffects fx(app->assets.effect_holder);
  fx.spawn(EffectId::Hit1, effects::attach::WorldPos{})->str_overlay = "nowhere";
  test_support::LogCapture log;
  for (int frame = 0; frame < 3; ++frame) app->run_game_updates(0.016F, 1.0F);
  std::vector<std::string> missing;
  for (const auto& text : log.texts(spdlog::level::warn)) {
    if (text.starts_with("STR file missing")) missing.push_back(text);
  }
  ASSERT_EQ(missing.size(), 1U);
  EXPECT_TRUE(missing[0].starts_with("STR file missing (tried 1 name(s)): nowhere ("))
      << missing[0];
  EXPECT_TRUE(app->assets.str_effect_cache.failed("nowhere"));
}

// --- name requests on the wire ---

TEST(GameUpdates, ProducerNameRequestsReachTheServer) {
  constexpr std::uint32_t kPacketVer = 20200401;
  test_support::ScriptedServer server;
  auto config = client::config::Config::default_();
  config.grf_paths.clear();
  auto app = App::create(config, audio::SoundManager::disabled());
  EventLoop loop;
  app->network.packet_version = kPacketVer;
  app->spawn_network(loop);
  ASSERT_FALSE(loop.exiting());
  app->network.game_channel.set_packet_version(kPacketVer);
  testing::ChannelSeam::send_command(app->network.game_channel,
                                     command::Connect{server.address(), false, std::nullopt});
  auto peer = server.accept();
  ASSERT_TRUE(peer);

  game::Item named;
  named.cards = {255, 0, 0x4567, 0x0123};
  app->game.game_state.character.inventory.items.append(named);
  app->run_game_updates(0.016F, 1.0F);

  const auto expected = network::sender::build_solve_char_name_packet(0x01234567, kPacketVer);
  EXPECT_EQ(peer->read_exact(expected.size()), expected);
}

}  // namespace
}  // namespace kelvanor::client_core::game_updates_test
