#include <kelvanor/ai/companion_ai.hpp>

#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "ai_scene.hpp"

namespace kelvanor::ai::movement_test {
namespace {

using test::AiScene;
using test::move_to;
namespace oc = owner_command;

class CompanionMovement : public ::testing::Test {
 protected:
  std::vector<AiIntent> patrol_step() {
    std::vector<AiIntent> intents;
    engine.on_patrol_cmd(scene.ctx(), intents);
    return intents;
  }
  std::vector<AiIntent> idle_walk() {
    std::vector<AiIntent> intents;
    engine.idle_walk(scene.ctx(), intents);
    return intents;
  }
  std::vector<AiIntent> dance() {
    std::vector<AiIntent> intents;
    engine.dance_step(scene.ctx(), intents);
    return intents;
  }

  CompanionAi engine = CompanionAi::new_(CompanionAi::kHomunculus);
  AiScene scene;
};

TEST_F(CompanionMovement, PatrolWalksBackAndForthAndChasesWhatItMeets) {
  std::vector<AiIntent> intents;
  engine.process_command(oc::Patrol{60, 50}, scene.ctx(), intents);
  EXPECT_EQ(intents, std::vector{move_to(60, 50)});
  EXPECT_EQ(engine.state, AiState::Patrol);
  EXPECT_TRUE(engine.patrolling);
  EXPECT_EQ(engine.patrol_a, (Cell{50, 50}));
  EXPECT_EQ(engine.patrol_b, (Cell{60, 50}));

  scene.place_companion(55, 50);
  scene.context.companion_motion = 1;
  EXPECT_TRUE(patrol_step().empty());  // on its way
  scene.context.companion_motion = 0;
  EXPECT_EQ(patrol_step(), std::vector{move_to(60, 50)});  // stopped short: on again
  engine.clock += 140;
  EXPECT_TRUE(patrol_step().empty());  // not within 500 ms
  scene.place_companion(60, 50);
  EXPECT_EQ(patrol_step(), std::vector{move_to(50, 50)});
  EXPECT_EQ(engine.dest, (Cell{50, 50}));
  EXPECT_EQ(engine.return_point, (Cell{60, 50}));
  scene.place_companion(50, 50);
  EXPECT_EQ(patrol_step(), std::vector{move_to(60, 50)});
  EXPECT_EQ(engine.state, AiState::Patrol);

  // A monster met on the way: around the companion, even with the owner
  // out of view.
  scene.hide_owner();
  scene.monster(10, 45, 50);
  patrol_step();
  EXPECT_EQ(engine.state, AiState::Chase);
  EXPECT_EQ(engine.target, 10U);
}

TEST_F(CompanionMovement, PatrolHalvesAFarAim) {
  engine.dest = {90, 50};
  engine.return_point = {50, 50};
  EXPECT_EQ(patrol_step(), std::vector{move_to(60, 50)});  // 40 → 20 → 10
  engine.clock = 500;
  engine.dest = {30, 31};  // step sum 39: (40, 40), then (45, 45)
  EXPECT_EQ(patrol_step(), std::vector{move_to(45, 45)});
}

TEST_F(CompanionMovement, IdleWalkCirclesTheOwnerWithinTheBounds) {
  scene.context.use_idle_walk = 1;
  scene.context.stationary_move_bounds = 4;
  engine.clock = 14000;              // index 7: (1, -1)
  EXPECT_TRUE(idle_walk().empty());  // diagonal, distance 4: not below 4
  EXPECT_EQ(engine.last_idle_walk, 14000U);
  engine.clock = 15999;
  EXPECT_TRUE(idle_walk().empty());  // under 2 s since the last walk
  engine.clock = 16000;              // index 0: (1, 0)
  EXPECT_EQ(idle_walk(), std::vector{move_to(53, 50)});
  // The owner walking: the mobile bounds apply.
  scene.context.stationary_move_bounds = 3;
  scene.context.owner_motion = 1;
  scene.context.mobile_move_bounds = 5;
  engine.clock = 32000;  // index 16 mod 8 = 0: (1, 0)
  EXPECT_EQ(idle_walk(), std::vector{move_to(53, 50)});
}

TEST_F(CompanionMovement, IdleWalkGates) {
  struct Case {
    const char* name;
    void (*apply)(AiScene&);
  };
  const std::vector<Case> cases = {
      {"off", [](AiScene& s) { s.context.use_idle_walk = 0; }},
      {"moving", [](AiScene& s) { s.context.companion_motion = 1; }},
      {"hp", [](AiScene& s) { s.context.aggro_hp = 100; }},
      {"sp", [](AiScene& s) { s.context.idle_walk_sp = 100; }},
      {"aggro sp", [](AiScene& s) { s.context.aggro_sp = 100; }},
      {"no owner", [](AiScene& s) { s.context.owner_pos.reset(); }},
  };
  for (const auto& c : cases) {
    AiScene scene;
    scene.context.use_idle_walk = 1;
    c.apply(scene);
    auto engine = CompanionAi::new_(CompanionAi::kHomunculus);
    engine.clock = 16000;
    std::vector<AiIntent> intents;
    engine.idle_walk(scene.ctx(), intents);
    EXPECT_TRUE(intents.empty()) << c.name;
  }
}

TEST_F(CompanionMovement, DanceStepsRoundTheTargetAndAlwaysFlipsSide) {
  scene.context.use_dance_attack = true;
  scene.context.do_not_chase = true;
  scene.context.companion_type = 4;  // family 0
  scene.place_companion(51, 50);
  scene.monster(10, 52, 50);
  engine.target = 10;
  EXPECT_EQ(dance(), std::vector{move_to(51, 51)});
  EXPECT_TRUE(engine.dance_side);
  // The next side step would leave the bounds around the owner: not sent.
  scene.context.stationary_move_bounds = 1;
  EXPECT_TRUE(dance().empty());
  EXPECT_FALSE(engine.dance_side);
  // A mercenary of type 3 dances as well (the type test alone decides).
  scene.context.stationary_move_bounds = 15;
  engine = CompanionAi::new_(CompanionAi::kMercenary);
  engine.target = 10;
  scene.context.companion_type = 3;
  EXPECT_EQ(dance(), std::vector{move_to(51, 51)});
}

TEST_F(CompanionMovement, DanceGates) {
  struct Case {
    const char* name;
    void (*apply)(AiScene&, CompanionAi&);
  };
  const std::vector<Case> cases = {
      {"family 1", [](AiScene& s, CompanionAi&) { s.context.companion_type = 5; }},
      {"type 17", [](AiScene& s, CompanionAi&) { s.context.companion_type = 19; }},
      {"chasing", [](AiScene& s, CompanionAi&) { s.context.do_not_chase = false; }},
      {"low sp", [](AiScene& s, CompanionAi&) { s.context.dance_min_sp = 101; }},
      {"off", [](AiScene& s, CompanionAi&) { s.context.use_dance_attack = false; }},
      {"no target", [](AiScene&, CompanionAi& e) { e.target = 11; }},
      {"far from owner", [](AiScene& s, CompanionAi&) { s.place_owner(65, 50); }},
  };
  for (const auto& c : cases) {
    AiScene scene;
    scene.context.use_dance_attack = true;
    scene.context.do_not_chase = true;
    scene.context.companion_type = 8;
    scene.monster(10, 52, 50);
    auto engine = CompanionAi::new_(CompanionAi::kHomunculus);
    engine.target = 10;
    c.apply(scene, engine);
    std::vector<AiIntent> intents;
    engine.dance_step(scene.ctx(), intents);
    EXPECT_TRUE(intents.empty()) << c.name;
    EXPECT_FALSE(engine.dance_side) << c.name;
  }
}

TEST_F(CompanionMovement, NoCommandOrPatrolMoveGoesBeyondTwentyFourCells) {
  std::mt19937 random(20261218);
  std::uniform_int_distribution<std::int32_t> cell(0, 200);
  std::uniform_int_distribution<int> kind(0, 4);
  scene.context.use_idle_walk = 1;
  for (int round = 0; round < 2000; ++round) {
    const Cell companion{cell(random), cell(random)};
    scene.place_companion(companion.x, companion.y);
    scene.place_owner(cell(random), cell(random));
    scene.context.companion_motion = static_cast<std::uint8_t>(round % 2);
    const std::int32_t x = cell(random);
    const std::int32_t y = cell(random);
    std::vector<AiIntent> intents;
    switch (kind(random)) {
      case 0:
        engine.process_command(oc::Move{x, y}, scene.ctx(), intents);
        break;
      case 1:
        engine.process_command(oc::MoveSearch{x, y}, scene.ctx(), intents);
        break;
      case 2:
        engine.process_command(oc::Patrol{x, y}, scene.ctx(), intents);
        break;
      case 3:
        engine.process_command(oc::SkillOnGround{x, y, 8013, 1}, scene.ctx(), intents);
        break;
      default:
        engine.dest = {x, y};
        engine.on_patrol_cmd(scene.ctx(), intents);
        break;
    }
    engine.clock += 2000;
    engine.idle_walk(scene.ctx(), intents);
    for (const auto& intent : intents) {
      if (intent.kind != AiIntent::Move) continue;
      const Cell to{static_cast<std::int32_t>(intent.x), static_cast<std::int32_t>(intent.y)};
      ASSERT_LE(cell_distance(to, companion), 24) << round;
    }
  }
}

}  // namespace
}  // namespace kelvanor::ai::movement_test
