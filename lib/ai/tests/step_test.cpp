#include <kelvanor/ai/companion_ai.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "ai_scene.hpp"

namespace kelvanor::ai::step_test {
namespace {

using test::AiScene;
using test::kCompanionId;
using test::kOwnerId;
using test::move_to;
namespace oc = owner_command;

const AiIntent kStepMoveToOwner{.kind = AiIntent::MoveToOwner};

AiIntent attack_on(std::uint32_t id) { return AiIntent{.kind = AiIntent::Attack, .target = id}; }

class EngineSteps : public ::testing::Test {
 protected:
  std::vector<AiIntent> step() { return engine.tick(0.14F, scene.ctx()); }

  CompanionAi engine = CompanionAi::new_(CompanionAi::kHomunculus);
  AiScene scene;
};

TEST_F(EngineSteps, ClockRunsInStepsOf140Ms) {
  scene.context.use_offensive_buff = 3;  // a due buff shows each step
  scene.skills = {{1, 8004, 0, 1}};
  scene.context.companion_type = 1;
  EXPECT_TRUE(engine.tick(0.139F, scene.ctx()).empty());
  EXPECT_EQ(engine.clock, 0U);
  EXPECT_EQ(engine.tick(0.001F, scene.ctx()).size(), 1U);
  EXPECT_EQ(engine.clock, 140U);
  EXPECT_EQ(engine.acc, 0U);

  (void)engine.tick(1.0F, scene.ctx());  // four steps, 440 ms dropped
  EXPECT_EQ(engine.clock, 700U);
  EXPECT_EQ(engine.acc, 0U);
  (void)engine.tick(0.3F, scene.ctx());  // two steps, 20 ms kept
  EXPECT_EQ(engine.clock, 980U);
  EXPECT_EQ(engine.acc, 20U);
  for (const float odd : {-1.0F, std::numeric_limits<float>::quiet_NaN(), -0.0F}) {
    EXPECT_TRUE(engine.tick(odd, scene.ctx()).empty());
    EXPECT_EQ(engine.clock, 980U);
  }
  // A huge time is the largest count, four steps and the rest dropped.
  engine.acc = 0;
  (void)engine.tick(std::numeric_limits<float>::infinity(), scene.ctx());
  EXPECT_EQ(engine.clock, 1540U);
  EXPECT_EQ(engine.acc, 0U);
}

TEST_F(EngineSteps, CommandsOfOneStepAndTheQueue) {
  engine.command_slot = oc::Move{55, 50};
  engine.reserved_slot = oc::Move{40, 50};
  EXPECT_EQ(step(), std::vector{move_to(55, 50)});
  EXPECT_TRUE(engine.queue.empty());
  // Queued commands wait for the idle state, one per step.
  engine.reserved_slot = oc::Move{45, 50};
  scene.place_companion(55, 50);
  EXPECT_TRUE(step().empty());  // MoveTo arrives: Idle
  EXPECT_EQ(engine.state, AiState::Idle);
  EXPECT_EQ(step(), std::vector{move_to(45, 50)});
  EXPECT_EQ(engine.state, AiState::MoveTo);
}

TEST_F(EngineSteps, FightAttacksEverySecondWithoutAnAttackDelay) {
  scene.monster(10, 51, 50);
  std::vector<std::uint32_t> attack_clocks;
  for (int i = 0; i < 30; ++i) {
    for (const auto& intent : step()) {
      if (intent == attack_on(10)) attack_clocks.push_back(engine.clock);
    }
  }
  // Idle finds it, Chase reaches it, Fight attacks.
  ASSERT_GE(attack_clocks.size(), 3U);
  EXPECT_EQ(attack_clocks[0], 420U);
  EXPECT_EQ(attack_clocks[1], 1540U);  // the first step at or after 1420
  EXPECT_EQ(attack_clocks[2], 2660U);
}

TEST_F(EngineSteps, ChaseGivesUpAfterNineStillSteps) {
  scene.monster(10, 60, 50);
  scene.row(1002).chase = ChaseTactic::Never;  // it stands and waits
  engine.state = AiState::Chase;
  engine.target = 10;
  for (int i = 0; i < 9; ++i) EXPECT_TRUE(step().empty());
  EXPECT_EQ(engine.chase_count, 9U);
  EXPECT_EQ(engine.state, AiState::Chase);
  EXPECT_TRUE(step().empty());
  EXPECT_EQ(engine.state, AiState::Idle);
  EXPECT_EQ(engine.target, 0U);
  EXPECT_TRUE(engine.recently_unreachable(10));
  EXPECT_EQ(engine.chase_count, 0U);
}

TEST_F(EngineSteps, ChaseWalksToItsTargetOnceAndDropsItBeyondTwentyCells) {
  auto& monster = scene.monster(10, 60, 50);
  engine.state = AiState::Chase;
  engine.target = 10;
  EXPECT_EQ(step(), std::vector{move_to(60, 50)});
  scene.context.companion_motion = 1;
  EXPECT_TRUE(step().empty());  // already heading there
  monster.x = 71;
  EXPECT_TRUE(step().empty());
  EXPECT_EQ(engine.state, AiState::Idle);
}

TEST_F(EngineSteps, TankHitGoesIdleOnceTheMonsterTurnsOnTheCompanion) {
  scene.row(1002).basic = BasicTactic::Tank;
  auto& monster = scene.monster(10, 51, 50);
  engine.state = AiState::TankHit;
  engine.target = 10;
  engine.clock = 2000;
  EXPECT_EQ(step(), std::vector{attack_on(10)});
  monster.target = kCompanionId;
  EXPECT_TRUE(step().empty());
  EXPECT_EQ(engine.state, AiState::Idle);
  EXPECT_EQ(engine.target, 10U);  // the next idle step forgets it
}

TEST_F(EngineSteps, IdleDrawsTankMonstersWhileAggressive) {
  scene.row(1002).basic = BasicTactic::Tank;
  scene.monster(10, 52, 50);
  step();
  EXPECT_EQ(engine.state, AiState::TankChase);
  EXPECT_EQ(engine.target, 10U);
  scene.context.tank_monster_limit = 0;
  engine = CompanionAi::new_(CompanionAi::kHomunculus);
  step();
  EXPECT_EQ(engine.state, AiState::Idle);
}

TEST_F(EngineSteps, CommandedSkillDropsTheTargetWhenSelfOrMercenary) {
  engine.command_slot = oc::SkillOnTarget{kCompanionId, 8002, 1};
  step();  // Chase: in range of itself
  EXPECT_EQ(engine.state, AiState::Fight);
  const AiIntent self_skill{
      .kind = AiIntent::UseSkill, .level = 1, .skill = 8002, .target = kCompanionId};
  EXPECT_EQ(step(), std::vector{self_skill});
  EXPECT_EQ(engine.state, AiState::Idle);
  EXPECT_EQ(engine.target, 0U);

  // A homunculus keeps fighting after a commanded skill on a monster; a
  // mercenary drops it.
  scene.monster(10, 51, 50);
  for (const auto kind : {CompanionAi::kHomunculus, CompanionAi::kMercenary}) {
    engine = CompanionAi::new_(kind);
    engine.command_slot = oc::SkillOnTarget{10, 8207, 2};
    step();
    EXPECT_EQ(step().front().skill, 8207U);
    EXPECT_EQ(engine.state, kind == CompanionAi::kMercenary ? AiState::Idle : AiState::Fight);
  }
}

TEST_F(EngineSteps, AvoidStepsAwayFromBossesTowardsTheOwner) {
  scene.context.use_avoid = true;
  scene.monster(10, 53, 50, 1038);
  struct Case {
    std::int32_t owner_x, owner_y;
    AiIntent move;
  };
  for (const auto& c : {Case{48, 50, move_to(48, 50)}, Case{50, 55, move_to(48, 52)},
                        Case{52, 50, move_to(50, 50)}, Case{90, 90, move_to(50, 52)}}) {
    scene.place_owner(c.owner_x, c.owner_y);
    engine = CompanionAi::new_(CompanionAi::kHomunculus);
    EXPECT_EQ(step(), std::vector{c.move}) << c.owner_x << "," << c.owner_y;
    EXPECT_EQ(engine.state, AiState::Idle);
  }
  // A boss beyond the aggro distance, or no owner in view: no step away.
  scene.actors.back().x = 61;
  scene.place_owner(48, 50);
  engine = CompanionAi::new_(CompanionAi::kHomunculus);
  for (const auto& intent : step()) EXPECT_NE(intent, move_to(48, 50));
}

TEST_F(EngineSteps, FollowCallsTheCompanionBackEveryHalfSecond) {
  scene.place_owner(60, 50);
  EXPECT_TRUE(step().empty());
  EXPECT_EQ(engine.state, AiState::Follow);
  std::vector<std::uint32_t> calls;
  for (int i = 0; i < 8; ++i) {
    if (step() == std::vector{kStepMoveToOwner}) calls.push_back(engine.clock);
  }
  EXPECT_EQ(calls, (std::vector<std::uint32_t>{280, 840}));
  scene.place_owner(52, 50);  // near again
  step();
  EXPECT_EQ(engine.state, AiState::Idle);
}

TEST_F(EngineSteps, HoldAttacksOnlyWithinAttackRange) {
  engine.command_slot = oc::Hold{};
  auto& monster = scene.monster(10, 51, 50, 1002, 2, kOwnerId);
  step();  // takes the target
  EXPECT_EQ(engine.target, 10U);
  EXPECT_EQ(step(), std::vector{attack_on(10)});
  monster.x = 53;
  EXPECT_TRUE(step().empty());
  EXPECT_EQ(engine.target, 0U);
  EXPECT_EQ(engine.state, AiState::Hold);
}

TEST_F(EngineSteps, MoveCastCastsOnArrivalInRange) {
  scene.skills = {{3, 8013, 0, 2}};
  engine.command_slot = oc::SkillOnGround{60, 50, 8013, 2};
  EXPECT_EQ(step(), std::vector{move_to(60, 50)});
  EXPECT_EQ(engine.state, AiState::MoveCast);
  scene.place_companion(57, 50);
  const AiIntent ground_skill{
      .kind = AiIntent::UseSkillOnGround, .level = 2, .skill = 8013, .x = 60, .y = 50};
  EXPECT_EQ(step(), std::vector{ground_skill});
  EXPECT_EQ(engine.state, AiState::Idle);
}

TEST_F(EngineSteps, StandbyKeepsCloseToTheOwnerAndPicksNoFight) {
  engine.command_slot = oc::Standby{};
  scene.monster(10, 51, 50);
  EXPECT_EQ(step(), std::vector{kStepMoveToOwner});
  scene.place_owner(60, 50);
  std::size_t calls = 0;
  for (int i = 0; i < 8; ++i) calls += step().size();
  EXPECT_EQ(calls, 2U);
  EXPECT_EQ(engine.state, AiState::Standby);
  EXPECT_EQ(engine.dest, (Cell{60, 50}));
  scene.place_owner(80, 50);  // far: only the aim changes
  engine.clock += 1000;
  EXPECT_TRUE(step().empty());
  EXPECT_EQ(engine.dest, (Cell{80, 50}));
}

TEST_F(EngineSteps, PatrolWalksAndFightsWhatItMeets) {
  engine.command_slot = oc::Patrol{60, 50};
  // The command's move, then the patrol step of the same step aims there
  // as well.
  EXPECT_EQ(step(), (std::vector{move_to(60, 50), move_to(60, 50)}));
  scene.place_companion(60, 50);
  EXPECT_EQ(step(), std::vector{move_to(50, 50)});
  scene.monster(10, 57, 50);
  step();
  EXPECT_EQ(engine.state, AiState::Chase);
  EXPECT_TRUE(engine.patrolling);
  // The fight over, the idle state resumes the patrol.
  scene.actors.pop_back();
  step();  // Chase loses the target
  step();  // Idle: back on patrol
  EXPECT_EQ(engine.state, AiState::Patrol);
}

// A walking owner, a few monsters with random rows, 100 frames of 16 ms.
std::vector<AiIntent> scenario(std::uint32_t seed, std::vector<AiState>& states) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::int32_t> offset(-12, 12);
  std::uniform_int_distribution<std::int32_t> basic(-2, 15);
  std::uniform_int_distribution<std::int32_t> small(-1, 2);
  AiScene scene;
  scene.context.use_idle_walk = 1;
  scene.context.opportunistic_targeting = true;
  scene.context.attack_skill_reserve_sp = 5;
  scene.context.use_attack_skill = true;
  scene.context.companion_type = 7;
  scene.skills = {{5, 8009, 10, 3}, {1, 8010, 20, 2}};
  scene.context.use_offensive_buff = 1;
  for (std::uint32_t id = 10; id < 16; ++id) {
    const auto class_id = static_cast<std::uint16_t>(1100 + id);
    auto& row = scene.row(class_id);
    row.basic = basic_tactic_from_number(basic(random));
    row.chase = chase_tactic_from_number(small(random));
    row.ks = ks_tactic_from_number(small(random));
    row.skill = skill_use_from_number(small(random) * 2);
    auto& monster = scene.monster(id, 50 + offset(random), 50 + offset(random), class_id,
                                  static_cast<std::uint8_t>(small(random) + 1));
    if (id % 2 == 0) monster.target = id % 4 == 0 ? kOwnerId : kCompanionId;
  }
  auto engine = CompanionAi::new_(CompanionAi::kHomunculus);
  std::vector<AiIntent> all;
  for (int frame = 0; frame < 100; ++frame) {
    scene.place_owner(50 + frame / 10, 50);
    scene.context.owner_motion = frame % 20 < 10 ? 1 : 0;
    scene.context.companion_motion = static_cast<std::uint8_t>(frame % 3 == 0 ? 1 : 0);
    const Cell companion{scene.actors[1].x, scene.actors[1].y};
    for (const auto& intent : engine.tick(0.016F, scene.ctx())) {
      if (intent.kind == AiIntent::Move) {
        const Cell to{static_cast<std::int32_t>(intent.x), static_cast<std::int32_t>(intent.y)};
        EXPECT_LE(cell_distance(to, companion), 24) << frame;
      }
      all.push_back(intent);
    }
    states.push_back(engine.state);
    // The companion follows its last move now and then.
    if (!all.empty() && all.back().kind == AiIntent::Move && frame % 4 == 0) {
      scene.place_companion(static_cast<std::int32_t>(all.back().x),
                            static_cast<std::int32_t>(all.back().y));
    }
  }
  return all;
}

TEST(EngineScenario, StaysInItsStatesAndRepeatsWithTheSameSeed) {
  for (const std::uint32_t seed : {1U, 2U, 3U, 4U}) {
    std::vector<AiState> states;
    const auto first = scenario(seed, states);
    for (const auto state : states) {
      const auto code = static_cast<int>(state);
      EXPECT_TRUE(code <= 6 || code == 9 || code == 10 || code == 11 || code == 13 || code == 14)
          << code;
    }
    std::vector<AiState> again_states;
    EXPECT_EQ(scenario(seed, again_states), first) << seed;
    EXPECT_EQ(again_states, states);
  }
}

}  // namespace
}  // namespace kelvanor::ai::step_test
