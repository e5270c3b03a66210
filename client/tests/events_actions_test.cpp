// What units do, through the event drain: attacks (their speed, time,
// turning, the hits they schedule and the arrows they fire), pickup, sitting,
// standing and the lucky dodge; and the combat helpers the attack shares with
// the skill events: arrow timing, attack target cells and hit sounds.
#include "events/combat_helpers.hpp"
#include "scene_fixture.hpp"
#include "support/event_app.hpp"
#include "support/receive_event.hpp"

#include <kelvanor/formats/gat.hpp>
#include <kelvanor/game/events/world.hpp>
#include <kelvanor/game/sound/tables.hpp>
#include <kelvanor/models/enums/action.hpp>
#include <kelvanor/models/enums/class.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace kelvanor::client_core::events_actions_test {
namespace {

namespace ev = game::event;
namespace combat = events::combat_helpers;
using namespace std::chrono_literals;
using game::Entity;
using game::EntityState;
using game::EntityType;
using models::enums::ActionType;
using models::enums::JobName;

constexpr std::uint32_t kPlayer = 100;
constexpr std::uint32_t kMonster = 200;
constexpr std::uint32_t kOther = 300;
constexpr std::uint32_t kTrap = 900;
constexpr std::uint32_t kSeed = 0x2468ACE1;
constexpr std::uint8_t kSword = 2;
constexpr std::uint8_t kBow = 11;

std::uint16_t job(JobName name) { return static_cast<std::uint16_t>(name.value()); }

// A windowless client: the player (a Knight) at (10, 10), a monster at
// (12, 10) and another player at (10, 14), a ground skill unit at (5, 6);
// a 32 × 32 flat map at height -4 when asked for; the random generator at
// a known seed; 10 s on the clock.
struct ActionApp {
  explicit ActionApp(bool with_map = true) {
    auto& units = state().world.entities;
    units.insert(testing::standing_unit(kPlayer, EntityType::Player, job(JobName::Knight), 10, 10));
    units.insert(testing::standing_unit(kMonster, EntityType::Monster, 1002, 12, 10));
    units.insert(testing::standing_unit(kOther, EntityType::Player, job(JobName::Hunter), 10, 14));
    units.set_player_id(kPlayer);
    state().world.skill_units.insert_or_assign(kTrap, TrapUnit{5, 6, 141, {55.0F, 1.0F, 65.0F}});
    if (with_map) testing::give_flat_map(*t.app, 32, -4.0F);
    t.app->game.random.state = kSeed;
    t.advance(10s);
  }
  GameState& state() { return t.app->game.game_state; }
  Entity& unit(std::uint32_t id) { return *state().world.entities.get_mut(id); }
  float now() const { return static_cast<float>(t.app->now_ms()) / 1000.0F; }
  void act(const ev::UnitActed& event) {
    t.push(event);
    t.drain();
  }
  // A synced server clock whose estimate now is `server_now`.
  void sync(std::uint32_t server_now, bool coupled) {
    testing::sync_server_clock(*t.app, server_now, coupled);
  }
  // Gives the unit a body animation whose every row of action group
  // `group` has `frames` frames at frame delay `delay`.
  void give_body(std::uint32_t id, std::size_t group, std::size_t frames, float delay,
                 std::size_t rows = 0) {
    auto sprite = std::make_shared<UnitSprite>();
    auto& act = sprite->body_animation;
    act.actions.resize(std::max(rows, (group + 1) * 8));
    act.intervals.assign(act.actions.size(), 1.0F);
    for (std::size_t row = group * 8; row < group * 8 + 8; ++row) {
      act.actions[row].frames.resize(frames);
      act.intervals[row] = delay;
    }
    state().sprites.unit_sprites[id] = std::move(sprite);
  }

  testing::EventApp t;
};

ev::UnitActed attack(std::uint32_t attacker, std::uint32_t target, std::int32_t motion_ms,
                     ActionType action = ActionType::Attack, std::uint16_t count = 0) {
  ev::UnitActed event{};
  event.gid = attacker;
  event.target_gid = target;
  event.damage = 90;
  event.left_damage = 0;
  event.attack_mt = motion_ms;
  event.attacked_mt = 288;
  event.start_time = 0;
  event.count = count;
  event.action = action;
  return event;
}

ev::UnitActed action_of(std::uint32_t unit, ActionType action, std::uint32_t target = 0) {
  auto event = attack(unit, target, 0, action);
  event.damage = 0;
  return event;
}

std::uint32_t draws_from(std::uint32_t seed, int n) {
  Xorshift32 generator{seed};
  for (int i = 0; i < n; ++i) generator.next();
  return generator.state;
}

// --- attacks ---

struct SpeedCase {
  const char* name;
  std::int32_t motion_ms;
  std::uint8_t weapon;
  float factor;
};

class AttackSpeed : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(AttackSpeed, FollowsTheMotionTimeAndOnlyABowGoesPastDoubleSpeed) {
  const auto& c = GetParam();
  ActionApp a;
  auto& attacker = a.unit(kOther);
  attacker.weapon_type = c.weapon;
  const auto counter = attacker.state_counter;
  a.act(attack(kOther, kMonster, c.motion_ms));
  EXPECT_EQ(attacker.state, EntityState::Attacking);
  EXPECT_EQ(attacker.state_counter, counter + 1);
  EXPECT_FLOAT_EQ(attacker.core_value, c.factor);
}

INSTANTIATE_TEST_SUITE_P(Cases, AttackSpeed,
                         ::testing::Values(SpeedCase{"NoMotion", 0, kSword, 1.0F},
                                           SpeedCase{"NegativeMotion", -40, kSword, 1.0F},
                                           SpeedCase{"PlainMotion", 432, kSword, 1.0F},
                                           SpeedCase{"SlowSword", 1296, kSword, 2.0F},
                                           SpeedCase{"SlowBow", 1296, kBow, 3.0F}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StartCase {
  const char* name;
  bool synced;
  bool coupled;
  std::int32_t tick_offset_ms;  // the server's start time less its time now
  float start_offset;           // the start less now, seconds
};

class AttackStart : public ::testing::TestWithParam<StartCase> {};

// The first hit lands at the start plus the motion time (0 here).
TEST_P(AttackStart, FollowsTheServerClockButNeverStartsInTheFuture) {
  const auto& c = GetParam();
  ActionApp a;
  constexpr std::uint32_t kServerNow = 500000;
  if (c.synced) a.sync(kServerNow, c.coupled);
  auto event = attack(kOther, kMonster, 0);
  event.start_time = kServerNow + static_cast<std::uint32_t>(c.tick_offset_ms);
  a.act(event);
  const auto hits = a.unit(kMonster).pending_hits.drain_ready(1e9F);
  ASSERT_EQ(hits.size(), 1U);
  EXPECT_NEAR(hits[0].due, a.now() + c.start_offset, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Cases, AttackStart,
                         ::testing::Values(StartCase{"InThePast", true, false, -300, -0.3F},
                                           StartCase{"InThePastCoupled", true, true, -300, -0.228F},
                                           StartCase{"InTheFuture", true, false, 400, 0.0F},
                                           StartCase{"WithoutAClock", false, false, -300, 0.0F}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DurationCase {
  const char* name;
  std::int32_t motion_ms;
  std::int32_t past_ms;  // how long ago the server started it
  bool body;             // an attack animation of 6 frames
  float delay;           // its frame delay
  float seconds;
};

class AttackDuration : public ::testing::TestWithParam<DurationCase> {};

TEST_P(AttackDuration, IsTheAnimationElseTheMotionLeftButAtLeastHalfASecond) {
  const auto& c = GetParam();
  ActionApp a;
  constexpr std::uint32_t kServerNow = 500000;
  a.sync(kServerNow, false);
  if (c.body) a.give_body(kMonster, 2, 6, c.delay);
  auto event = attack(kMonster, kPlayer, c.motion_ms);
  event.start_time = kServerNow - static_cast<std::uint32_t>(c.past_ms);
  a.act(event);
  const auto& attacker = a.unit(kMonster);
  EXPECT_NEAR(attacker.state_timer, c.seconds, 1e-5);
  ASSERT_TRUE(attacker.action_length);
  EXPECT_NEAR(*attacker.action_length, c.seconds, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AttackDuration,
    ::testing::Values(DurationCase{"MotionLessTimePassed", 1000, 300, false, 0, 0.7F},
                      DurationCase{"NeverBelowHalfASecond", 600, 300, false, 0, 0.5F},
                      DurationCase{"NoMotionAtAll", 0, 0, false, 0, 0.5F},
                      DurationCase{"Animation", 432, 300, true, 2.0F, 0.288F},
                      DurationCase{"AnimationAtDoubleSpeedFactor", 864, 0, true, 2.0F, 0.576F},
                      DurationCase{"ShortDelayCountsAsOneStep", 432, 0, true, 0.5F, 0.144F}),
    [](const auto& info) { return std::string(info.param.name); });

struct HitsCase {
  const char* name;
  ActionType action;
  std::uint16_t count;
  std::uint32_t attacker;
  std::int32_t left_damage;
  std::size_t hits;  // the second hand's included
  bool no_total;
  bool critical;
};

class AttackHits : public ::testing::TestWithParam<HitsCase> {};

TEST_P(AttackHits, AreScheduledOnTheTargetFromTheAttacker) {
  const auto& c = GetParam();
  ActionApp a;
  auto event = attack(c.attacker, kOther, 0, c.action, c.count);
  event.left_damage = c.left_damage;
  a.act(event);
  const auto hits = a.unit(kOther).pending_hits.drain_ready(1e9F);
  ASSERT_EQ(hits.size(), c.hits);
  for (const auto& hit : hits) {
    EXPECT_EQ(hit.attacker, c.attacker);
    EXPECT_EQ(hit.target, kOther);
    EXPECT_FLOAT_EQ(hit.damage_motion, 0.288F);
    EXPECT_EQ(hit.critical, c.critical);
    EXPECT_EQ(hit.form == game::scheduled_hit::kFormNoTotal, c.no_total);
  }
  if (c.left_damage != 0 && c.hits > 1) {
    EXPECT_EQ(hits.back().damage, c.left_damage);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AttackHits,
    ::testing::Values(
        HitsCase{"MultipleOfNone", ActionType::AttackMultiple, 0, kMonster, 0, 1, false, false},
        HitsCase{"MultipleOfOne", ActionType::AttackMultiple, 1, kMonster, 0, 1, false, false},
        HitsCase{"MultipleOfThree", ActionType::AttackMultiple, 3, kMonster, 0, 3, false, false},
        HitsCase{"MultipleWithoutMotion", ActionType::AttackMultipleNomotion, 3, kMonster, 0, 3,
                 true, false},
        HitsCase{"PlainIgnoresTheCount", ActionType::Attack, 3, kMonster, 0, 1, false, false},
        HitsCase{"RepeatIgnoresTheCount", ActionType::AttackRepeat, 3, kMonster, 0, 1, false,
                 false},
        HitsCase{"WithoutMotion", ActionType::AttackNomotion, 0, kMonster, 0, 1, true, false},
        HitsCase{"Critical", ActionType::AttackCritical, 0, kMonster, 0, 1, false, true},
        HitsCase{"MonsterLeftHandIgnored", ActionType::Attack, 0, kMonster, 40, 1, false, false},
        HitsCase{"PlayerLeftHandKept", ActionType::Attack, 0, kPlayer, 40, 2, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Attack, HitsOnAGroundSkillUnitGoToItsQueueAndOnNothingElseAreDropped) {
  ActionApp a;
  a.act(attack(kMonster, kTrap, 0, ActionType::AttackMultiple, 2));
  auto& queues = a.state().world.scheduled_hits;
  ASSERT_TRUE(queues.contains(kTrap));
  const auto hits = queues[kTrap].drain_ready(1e9F);
  ASSERT_EQ(hits.size(), 2U);
  EXPECT_EQ(hits[0].target, kTrap);
  EXPECT_EQ(hits[0].attacker, kMonster);
  EXPECT_EQ(a.unit(kMonster).current_target, kTrap);

  a.act(attack(kMonster, 4242, 0));
  EXPECT_FALSE(queues.contains(4242));
  EXPECT_EQ(queues.size(), 1U);
  EXPECT_EQ(a.unit(kMonster).state, EntityState::Attacking);
}

TEST(Attack, TurnsTheAttackerTowardItsTargetAndRecordsItEvenWhenDead) {
  ActionApp a;
  auto& attacker = a.unit(kMonster);  // at (12, 10); the player at (10, 10)
  attacker.state = EntityState::Dead;
  const auto counter = attacker.state_counter;
  a.act(attack(kMonster, kPlayer, 500));
  EXPECT_EQ(attacker.state, EntityState::Dead);
  EXPECT_EQ(attacker.state_counter, counter);
  EXPECT_EQ(attacker.body_direction, 2);  // west
  EXPECT_FLOAT_EQ(attacker.facing_angle, 270.0F);
  EXPECT_EQ(attacker.current_target, kPlayer);
  // The hit still lands.
  EXPECT_EQ(a.unit(kPlayer).pending_hits.size(), 1U);
}

TEST(Attack, OnlyTheLocalPlayersAttackSendsItsQueuedMove) {
  ActionApp a;
  auto& queued = a.state().actions.queued_move;
  queued = std::pair<std::uint16_t, std::uint16_t>{14, 10};
  a.act(attack(kOther, kMonster, 0));
  EXPECT_TRUE(queued.has_value());
  EXPECT_TRUE(a.t.sent().empty());
  a.act(attack(kPlayer, kMonster, 0));
  EXPECT_FALSE(queued.has_value());
  EXPECT_EQ(a.t.sent().size(), 1U);
}

TEST(Attack, AnArcherShootsOneArrowPerHitFromItsCell) {
  ActionApp a;
  a.unit(kOther).weapon_type = kBow;  // at (10, 14); the monster at (12, 10)
  a.act(attack(kOther, kMonster, 1000, ActionType::AttackMultiple, 3));
  const auto& arrows = a.state().world.arrows;
  ASSERT_EQ(arrows.size(), 3U);
  const auto& coordinates = *a.state().session.coordinates;
  const auto& grid = *a.state().session.walk_grid;
  EXPECT_EQ(arrows[0].from, combat::arrow_end_point(coordinates, grid, 10.0F, 14.0F));
  EXPECT_EQ(arrows[0].to, combat::arrow_end_point(coordinates, grid, 12.0F, 10.0F));
  const float flight = game::arrow::flight_secs_for_cell_distance(std::sqrt(20.0F));
  EXPECT_FLOAT_EQ(arrows[0].delay, 1.0F - flight);
  EXPECT_FLOAT_EQ(arrows[2].delay, 1.4F - flight);

  // A sword shoots nothing, nor does a bow without a map.
  a.unit(kPlayer).weapon_type = kSword;
  a.act(attack(kPlayer, kMonster, 1000));
  EXPECT_EQ(arrows.size(), 3U);
  ActionApp no_map(false);
  no_map.unit(kOther).weapon_type = kBow;
  no_map.act(attack(kOther, kMonster, 1000));
  EXPECT_TRUE(no_map.state().world.arrows.empty());
  EXPECT_EQ(no_map.unit(kMonster).pending_hits.size(), 1U);
}

// --- the other actions ---

TEST(UnitActions, PickupLastsItsAnimationForPlayersElseHalfASecond) {
  ActionApp a;
  a.give_body(kPlayer, 3, 4, 3.0F);     // row 24: 4 frames of 72 ms
  a.give_body(kMonster, 3, 4, 3.0F);    // a monster's row 24 does not count
  a.give_body(kOther, 2, 4, 3.0F, 24);  // 24 rows: none for the pickup
  for (const auto id : {kPlayer, kMonster, kOther}) a.act(action_of(id, ActionType::Itempickup));
  EXPECT_EQ(a.unit(kPlayer).state, EntityState::Pickup);
  EXPECT_NEAR(a.unit(kPlayer).state_timer, 0.288F, 1e-6);
  EXPECT_FLOAT_EQ(a.unit(kMonster).state_timer, 0.5F);
  EXPECT_FLOAT_EQ(a.unit(kOther).state_timer, 0.5F);

  a.unit(kMonster).state = EntityState::Dead;
  a.act(action_of(kMonster, ActionType::Itempickup));
  EXPECT_EQ(a.unit(kMonster).state, EntityState::Dead);
}

TEST(UnitActions, SitAndStandCountOnlyChanges) {
  ActionApp a;
  auto& unit = a.unit(kOther);
  unit.state_timer = 3.0F;
  const auto counter = unit.state_counter;
  a.act(action_of(kOther, ActionType::Sit));
  a.act(action_of(kOther, ActionType::Sit));
  EXPECT_EQ(unit.state, EntityState::Sitting);
  EXPECT_EQ(unit.state_counter, counter + 1);
  EXPECT_FLOAT_EQ(unit.state_timer, 0.0F);
  a.act(action_of(kOther, ActionType::Stand));
  EXPECT_EQ(unit.state, EntityState::Standing);
  EXPECT_EQ(unit.state_counter, counter + 2);
}

TEST(UnitActions, OnlyTheLocalPlayerStandingForgetsItsHeadShakes) {
  // Five flips 400 ms apart; a sixth makes the shake unless they were
  // forgotten.
  const auto shakes_after_stand_of = [](std::uint32_t who) {
    ActionApp a;
    auto& tracker = a.state().doridori;
    for (std::uint32_t i = 0; i < 5; ++i) tracker.record_flip(1000 + i * 400);
    a.act(action_of(who, ActionType::Stand));
    return tracker.record_flip(3000);
  };
  EXPECT_TRUE(shakes_after_stand_of(kOther));
  EXPECT_FALSE(shakes_after_stand_of(kPlayer));
}

TEST(UnitActions, AStandingStarGladiatorPlayerPullsTheCameraIn) {
  auto app = testing::windowed_app();
  // The map's answers act in game.
  app->game.game_state.session.screen = screen::kInGame;
  auto& units = app->game.game_state.world.entities;
  units.insert(
      testing::standing_unit(kPlayer, EntityType::Player, job(JobName::StarGladiator), 3, 3));
  units.insert(
      testing::standing_unit(kOther, EntityType::Player, job(JobName::StarGladiator), 4, 4));
  units.set_player_id(kPlayer);
  auto& camera = app->view.renderer->camera();
  EventLoop loop;
  const auto stand = [&](std::uint32_t who) {
    camera.distance = camera.goal_distance = 2000.0F;
    testing::receive(*app, loop, GameEvent::make(action_of(who, ActionType::Stand)));
    return std::array{camera.distance, camera.goal_distance};
  };
  EXPECT_EQ(stand(kOther), (std::array{2000.0F, 2000.0F}));
  EXPECT_EQ(stand(kPlayer), (std::array{1500.0F, 1500.0F}));
  units.get_mut(kPlayer)->class_ = job(JobName::Knight);
  EXPECT_EQ(stand(kPlayer), (std::array{2000.0F, 2000.0F}));
}

TEST(UnitActions, ALuckyDodgeShowsItsMarkerOverTheTarget) {
  ActionApp a;
  a.unit(kOther).set_body_direction(3);
  a.act(action_of(kMonster, ActionType::AttackLucky, kOther));
  a.act(action_of(kMonster, ActionType::AttackLucky, 4242));
  const auto& numbers = a.state().damage_numbers.numbers;
  ASSERT_EQ(numbers.size(), 2U);
  EXPECT_EQ(numbers[0].kind, game::damage_number::kLucky);
  EXPECT_EQ(numbers[0].target, kOther);
  EXPECT_EQ(numbers[0].amount, 0);
  EXPECT_FALSE(numbers[0].colour);
  EXPECT_FLOAT_EQ(numbers[0].angle, 315.0F);
  EXPECT_EQ(numbers[1].target, 4242U);
  EXPECT_FLOAT_EQ(numbers[1].angle, 0.0F);
}

TEST(UnitActions, SplashSkillAndLaterActionsDoNothing) {
  ActionApp a;
  const auto state = a.unit(kOther).state;
  const auto counter = a.unit(kOther).state_counter;
  for (const auto action : {ActionType::Splash, ActionType::Skill, ActionType::Touchskill,
                            ActionType::AttackMultipleCritical, ActionType::SplashEndure}) {
    a.act(attack(kOther, kMonster, 500, action, 3));
  }
  EXPECT_EQ(a.unit(kOther).state, state);
  EXPECT_EQ(a.unit(kOther).state_counter, counter);
  EXPECT_TRUE(a.unit(kMonster).pending_hits.empty());
  EXPECT_EQ(a.t.app->game.random.state, kSeed);
}

// One generator for attacks and hit sounds: each takes exactly one step.
TEST(UnitActions, AttacksAndHitSoundsEachDrawOnce) {
  ActionApp a;
  a.act(attack(kOther, kMonster, 0));
  a.t.app->queue_hit_sound(kMonster, kOther, false);
  a.t.app->queue_hit_sound(4242, kOther, false);  // no place: no sound, still a draw
  a.act(action_of(kOther, ActionType::Sit));
  a.act(attack(kMonster, 4242, 0));
  EXPECT_EQ(a.t.app->game.random.state, draws_from(kSeed, 4));
}

// --- arrows ---

struct FlightCase {
  std::uint16_t to_x;
  std::uint16_t to_y;
  float flight;  // as the arrow keeps it
};

TEST(ArrowProjectile, FlightGrowsWithTheDistanceWithinItsBounds) {
  EXPECT_NEAR(game::arrow::flight_secs_for_cell_distance(0.0F), 0.0096F, 1e-7);
  EXPECT_NEAR(game::arrow::flight_secs_for_cell_distance(1.0F), 0.024F, 1e-7);
  const FlightCase cases[] = {
      {10, 10, 0.05F}, {11, 10, 0.05F}, {18, 10, 0.192F}, {22, 19, 0.192F}, {14, 10, 0.096F}};
  for (const auto& c : cases) {
    ActionApp a;
    a.t.app->spawn_arrow_projectile(10, 10, c.to_x, c.to_y, 0, 1);
    const auto& arrows = a.state().world.arrows;
    ASSERT_EQ(arrows.size(), 1U);
    EXPECT_NEAR(arrows[0].flight, c.flight, 1e-6) << c.to_x << "," << c.to_y;
    EXPECT_FLOAT_EQ(arrows[0].delay, 0.0F);
    EXPECT_FLOAT_EQ(arrows[0].age, 0.0F);
  }
  ActionApp no_map(false);
  no_map.t.app->spawn_arrow_projectile(10, 10, 14, 10, 500, 3);
  EXPECT_TRUE(no_map.state().world.arrows.empty());
}

TEST(ArrowProjectile, AVolleyLandsWithItsHitsAFifthOfASecondApart) {
  struct VolleyCase {
    float hit_secs;
    std::uint16_t count;
    std::vector<float> delays;
  };
  const VolleyCase cases[] = {
      {0.1F, 5, {0.0F, 0.2F, 0.4F, 0.6F, 0.8F}},
      {0.5F, 5, {0.35F, 0.55F, 0.75F, 0.95F, 1.15F}},
      {0.5F, 0, {0.35F}},
      {0.5F, 1, {0.35F}},
      {-2.0F, 2, {0.0F, 0.2F}},
  };
  const game::arrow::Point3 from{1, 2, 3};
  const game::arrow::Point3 to{4, 5, 6};
  for (const auto& c : cases) {
    const auto arrows = combat::arrow_volley(from, to, c.hit_secs, 0.15F, c.count);
    ASSERT_EQ(arrows.size(), c.delays.size());
    for (std::size_t i = 0; i < arrows.size(); ++i) {
      EXPECT_NEAR(arrows[i].delay, c.delays[i], 1e-6) << c.hit_secs << " arrow " << i;
      EXPECT_FLOAT_EQ(arrows[i].flight, 0.15F);
      EXPECT_EQ(arrows[i].from, from);
      EXPECT_EQ(arrows[i].to, to);
    }
  }
}

TEST(ArrowProjectile, EndsAboveTheCellCentreAndOutsideTheGridAboveGroundZero) {
  ActionApp a;
  const auto& coordinates = *a.state().session.coordinates;
  const auto& grid = *a.state().session.walk_grid;
  const auto world = coordinates.cell_to_world(3.5F, 4.5F);
  EXPECT_EQ(combat::arrow_end_point(coordinates, grid, 3.0F, 4.0F),
            (game::arrow::Point3{world.x, -14.0F, world.z}));

  // An arrow shower from (5, 0): its cells in order, the one below row 0
  // outside the grid.
  const auto cells = game::arrow::arrow_shower_cells(5, 0);
  const auto east =
      combat::arrow_shower_leg(coordinates, grid, 5, 0, cells[1].first, cells[1].second);
  EXPECT_EQ(east.end, combat::arrow_end_point(coordinates, grid, 6.0F, 0.0F));
  EXPECT_NEAR(east.flight, 0.024F, 1e-7);
  const auto outside = combat::arrow_shower_leg(coordinates, grid, 5, 0, cells[3].first,
                                                cells[3].second);  // (6, -1)
  EXPECT_FLOAT_EQ(outside.end.y, -10.0F);
  EXPECT_NEAR(outside.flight, game::arrow::flight_secs_for_cell_distance(std::sqrt(2.0F)), 1e-7);
}

// --- attack target cells ---

TEST(AttackTargetCell, IsAUnitsRoundedClampedCellOrAGroundSkillUnitsCell) {
  ActionApp a;
  struct CellCase {
    game::movement::CellPoint at;
    std::optional<std::array<std::uint16_t, 2>> cell;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const CellCase cases[] = {
      {{3.4F, 7.6F}, std::array<std::uint16_t, 2>{3, 8}},
      {{-2.3F, 65535.6F}, std::array<std::uint16_t, 2>{0, 65535}},
      {{70000.0F, 0.49F}, std::array<std::uint16_t, 2>{65535, 0}},
      {{nan, 4.0F}, std::nullopt},
  };
  for (const auto& c : cases) {
    a.unit(kOther).movement = game::movement::MovementState(c.at, 150);
    EXPECT_EQ(a.t.app->attack_target_cell(kOther), c.cell) << c.at.x << "," << c.at.y;
  }
  EXPECT_EQ(a.t.app->attack_target_cell(kTrap), (std::array<std::uint16_t, 2>{5, 6}));
  EXPECT_FALSE(a.t.app->attack_target_cell(4242));
}

// --- hit sounds ---

struct SoundCase {
  const char* name;
  EntityType target_type;
  std::uint16_t target_class;
  std::uint32_t attacker;  // kPlayer is the local player
  std::uint16_t attacker_class;
  std::uint8_t weapon;
  bool skill_hit;
  // The expected name from the draw.
  std::string (*expected)(std::uint32_t r);
};

class HitSound : public ::testing::TestWithParam<SoundCase> {};

TEST_P(HitSound, IsChosenByTargetAttackerAndSkillAndPlacedAtTheTarget) {
  const auto& c = GetParam();
  ActionApp a;
  auto& target = a.unit(kOther);
  target.type = c.target_type;
  target.class_ = c.target_class;
  if (c.attacker != 0) {
    auto& attacker = a.unit(c.attacker);
    attacker.class_ = c.attacker_class;
    attacker.weapon_type = c.weapon;
  }
  a.t.app->queue_hit_sound(kOther, c.attacker, c.skill_hit);
  const auto sounds = a.t.app->world.sound_queue.drain();
  ASSERT_EQ(sounds.size(), 1U);
  EXPECT_EQ(sounds[0].name, c.expected(draws_from(kSeed, 1)));
  const auto at = a.t.app->entity_world_pos(kOther);
  ASSERT_TRUE(at);
  EXPECT_EQ(sounds[0].placement, (game::sound::Placement{game::sound::World{*at, 0.0F}}));
  EXPECT_FLOAT_EQ(sounds[0].volume, 1.0F);
  EXPECT_FLOAT_EQ(sounds[0].max_distance, 250.0F);
  EXPECT_FLOAT_EQ(sounds[0].ref_distance, 40.0F);
}

std::string metal(std::uint32_t) { return "player_metal.wav"; }
std::string wooden(std::uint32_t) { return "player_wooden_male.wav"; }
std::string skill(std::uint32_t r) { return game::sound::tables::skill_hit_sound(r); }
std::string kick(std::uint32_t r) { return game::sound::tables::weapon_hit_sound(0, r, true); }
std::string fist(std::uint32_t r) { return game::sound::tables::weapon_hit_sound(0, r, false); }
std::string sword(std::uint32_t r) {
  return game::sound::tables::weapon_hit_sound(kSword, r, false);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HitSound,
    ::testing::Values(SoundCase{"KnightBody", EntityType::Player, job(JobName::Knight), kMonster,
                                1002, 255, false, metal},
                      SoundCase{"MercenaryOfAnArcherClass", EntityType::Mercenary,
                                job(JobName::Archer), kMonster, 1002, 255, false, wooden},
                      SoundCase{"ClassOutsideTheJobs", EntityType::Player, 9999, kMonster, 1002,
                                255, false, skill},
                      SoundCase{"SkillHitOnAKnight", EntityType::Player, job(JobName::Knight),
                                kMonster, 1002, 255, true, skill},
                      SoundCase{"OwnTaekwonOnAMonster", EntityType::Monster, 1002, kPlayer,
                                job(JobName::Taekwon), 0, false, kick},
                      SoundCase{"OtherTaekwonOnAMonster", EntityType::Monster, 1002, kMonster,
                                job(JobName::Taekwon), 0, false, fist},
                      SoundCase{"SwordOnAnNpc", EntityType::Npc, 50, kMonster, 1002, kSword, false,
                                sword},
                      SoundCase{"UnknownAttackerOnAHomunculus", EntityType::Homunculus, 6001, 0, 0,
                                0, false, fist}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HitSoundPlace, AGroundSkillUnitsPlaceElseNoSound) {
  ActionApp a(false);  // no map: units have no place
  a.t.app->queue_hit_sound(kTrap, kMonster, false);
  a.t.app->queue_hit_sound(kOther, kMonster, false);
  a.t.app->queue_hit_sound(4242, kMonster, false);
  const auto sounds = a.t.app->world.sound_queue.drain();
  ASSERT_EQ(sounds.size(), 1U);
  EXPECT_EQ(sounds[0].placement,
            (game::sound::Placement{game::sound::World{{55.0F, 1.0F, 65.0F}, 0.0F}}));
}

// The table against a second list typed by hand: a few classes per row;
// every class has one of the three sounds.
TEST(BodyHitSound, NamesTheSoundOfEveryPlayerClass) {
  const std::pair<JobName, const char*> cases[] = {
      {JobName::Swordsman, "player_metal.wav"},
      {JobName::Monk, "player_metal.wav"},
      {JobName::BabyCrusader, "player_metal.wav"},
      {JobName::StarGladiator, "player_metal.wav"},
      {JobName::Thief, "player_wooden_male.wav"},
      {JobName::Gunslinger, "player_wooden_male.wav"},
      {JobName::Stalker, "player_wooden_male.wav"},
      {JobName::Taekwon, "player_wooden_male.wav"},
      {JobName::Novice, "player_clothes.wav"},
      {JobName::Xmas, "player_clothes.wav"},
      {JobName::HighPriest, "player_clothes.wav"},
      {JobName::SoulLinker, "player_clothes.wav"},
      {JobName::StarGladiatorUnion, "player_clothes.wav"},
  };
  for (const auto& [name, file] : cases) {
    EXPECT_EQ(combat::body_hit_sound(job(name)), file) << JobName(name).value();
  }
  for (std::size_t i = 0; i < JobName::kCount; ++i) {
    const auto name = JobName::from_index(i);
    ASSERT_TRUE(name);
    const auto file = combat::body_hit_sound(job(*name));
    ASSERT_TRUE(file) << name->value();
    EXPECT_TRUE(*file == "player_metal.wav" || *file == "player_wooden_male.wav" ||
                *file == "player_clothes.wav")
        << *file;
  }
  EXPECT_FALSE(combat::body_hit_sound(13));
  EXPECT_FALSE(combat::body_hit_sound(4050));
}

}  // namespace
}  // namespace kelvanor::client_core::events_actions_test
