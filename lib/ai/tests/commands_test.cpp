#include <kelvanor/ai/companion_ai.hpp>

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "ai_scene.hpp"

namespace kelvanor::ai::commands_test {
namespace {

using test::AiScene;
using test::move_to;
namespace oc = owner_command;

const AiIntent kMoveToOwner{.kind = AiIntent::MoveToOwner};

class OwnerCommands : public ::testing::Test {
 protected:
  std::vector<AiIntent> run(const OwnerCommand& command) {
    std::vector<AiIntent> intents;
    engine.process_command(command, scene.ctx(), intents);
    return intents;
  }
  std::vector<AiIntent> take() {
    std::vector<AiIntent> intents;
    engine.take_commands(scene.ctx(), intents);
    return intents;
  }
  // What the idle state does with a waiting command.
  std::vector<AiIntent> run_front() {
    const auto command = engine.queue.front();
    engine.queue.pop_front();
    return run(command);
  }

  CompanionAi engine = CompanionAi::new_(CompanionAi::kHomunculus);
  AiScene scene;
};

TEST(CompanionAiRecord, StartsIdleAndEmpty) {
  const auto engine = CompanionAi::new_(CompanionAi::kMercenary);
  EXPECT_EQ(engine.kind(), CompanionAi::kMercenary);
  EXPECT_EQ(engine.state, AiState::Idle);
  EXPECT_FALSE(engine.has_pending_command());
  EXPECT_TRUE(engine.queue.empty() && engine.unreachable.empty());
  EXPECT_EQ(engine.clock, 0U);
  EXPECT_EQ(engine.target, 0U);
  EXPECT_EQ(engine.dest, Cell{});
}

TEST_F(OwnerCommands, MapChangeEndsAPatrolButKeepsAChase) {
  run(oc::Patrol{60, 50});
  engine.mark_unreachable(10);
  engine.on_map_change();
  EXPECT_EQ(engine.state, AiState::Idle);
  EXPECT_FALSE(engine.patrolling || engine.patrol_throttle);

  run(oc::Attack{10});
  engine.mark_unreachable(10);
  engine.queue.push_back(oc::Hold{});
  engine.on_map_change();
  EXPECT_EQ(engine.state, AiState::Chase);
  EXPECT_EQ(engine.target, 10U);
  EXPECT_TRUE(engine.unreachable.empty());
  EXPECT_EQ(engine.queue.size(), 1U);
}

TEST_F(OwnerCommands, LongMoveGoesByHalves) {
  EXPECT_EQ(run(oc::Move{90, 50}), std::vector{move_to(70, 50)});
  EXPECT_EQ(engine.state, AiState::MoveTo);
  EXPECT_EQ(engine.dest, (Cell{70, 50}));
  ASSERT_EQ(engine.queue.size(), 1U);
  EXPECT_EQ(engine.queue.front(), OwnerCommand(oc::Move{90, 50}));

  scene.place_companion(70, 50);
  EXPECT_EQ(run_front(), std::vector{move_to(80, 50)});
  EXPECT_EQ(engine.queue.size(), 1U);
  scene.place_companion(80, 50);
  EXPECT_EQ(run_front(), std::vector{move_to(90, 50)});
  EXPECT_TRUE(engine.queue.empty());
  EXPECT_EQ(engine.dest, (Cell{90, 50}));
}

TEST_F(OwnerCommands, MoveHalvesTowardsZeroAndSkipsFarHalves) {
  scene.place_companion(3, 3);
  EXPECT_EQ(run(oc::Move{-20, -4}), std::vector{move_to(-8, 0)});  // (-17 / 2, -1 / 2)
  // A first half beyond 24 cells: state and queue change, no request.
  EXPECT_TRUE(run(oc::Move{3, 103}).empty());
  EXPECT_EQ(engine.state, AiState::MoveTo);
  EXPECT_EQ(engine.dest, (Cell{3, 53}));
}

TEST_F(OwnerCommands, RepeatedMoveWhileWalkingChangesNothing) {
  run(oc::Move{55, 50});
  engine.target = 7;
  scene.context.companion_motion = 1;
  EXPECT_TRUE(run(oc::Move{55, 50}).empty());
  EXPECT_EQ(engine.target, 7U);
  // Standing still, the same cell is asked again.
  scene.context.companion_motion = 0;
  EXPECT_EQ(run(oc::Move{55, 50}), std::vector{move_to(55, 50)});
  EXPECT_EQ(engine.target, 0U);
}

TEST_F(OwnerCommands, StopResetsAndHaltsOnlyAWalk) {
  run(oc::Move{55, 50});
  engine.target = 7;
  engine.cmd_skill = 8009;
  EXPECT_TRUE(run(oc::Stop{}).empty());
  EXPECT_EQ(engine.state, AiState::Idle);
  EXPECT_EQ(engine.target, 0U);
  EXPECT_EQ(engine.dest, Cell{});
  EXPECT_EQ(engine.cmd_skill, 0U);
  scene.context.companion_motion = 1;
  scene.place_companion(52, 51);
  EXPECT_EQ(run(oc::Stop{}), std::vector{move_to(52, 51)});
}

TEST_F(OwnerCommands, EachCommandSetsItsStateAndPlan) {
  struct Case {
    OwnerCommand command;
    AiState state;
    std::uint32_t target;
    std::uint16_t cmd_skill;
    Cell dest;
    std::vector<AiIntent> intents;
  };
  const std::vector<Case> cases = {
      {oc::Attack{10}, AiState::Chase, 10, 0, {1, 1}, {}},
      {oc::MoveSearch{54, 50}, AiState::MoveSearch, 0, 99, {54, 50}, {move_to(54, 50)}},
      {oc::Hold{}, AiState::Hold, 0, 99, {0, 0}, {}},
      {oc::SkillOnTarget{10, 8009, 3}, AiState::Chase, 10, 8009, {1, 1}, {}},
      {oc::SkillOnGround{40, 50, 8013, 2}, AiState::MoveCast, 7, 8013, {40, 50}, {move_to(40, 50)}},
      // Beyond 24 cells: the state stands, no request.
      {oc::MoveSearch{90, 50}, AiState::MoveSearch, 0, 99, {90, 50}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command.index());
    engine.target = 7;
    engine.cmd_skill = 99;
    engine.dest = {1, 1};
    engine.patrolling = true;
    engine.standby = true;
    EXPECT_EQ(run(c.command), c.intents);
    EXPECT_EQ(engine.state, c.state);
    EXPECT_EQ(engine.target, c.target);
    EXPECT_EQ(engine.cmd_skill, c.cmd_skill);
    EXPECT_EQ(engine.dest, c.dest);
    EXPECT_FALSE(engine.patrolling || engine.standby);
  }
  EXPECT_EQ(engine.cmd_level, 2U);
}

TEST_F(OwnerCommands, StandbyTogglesAndCallsTheCompanionBackWhenNear) {
  scene.place_owner(55, 50);
  EXPECT_EQ(run(oc::Standby{}), std::vector{kMoveToOwner});
  EXPECT_EQ(engine.state, AiState::Standby);
  EXPECT_TRUE(engine.standby);
  EXPECT_EQ(engine.dest, (Cell{55, 50}));
  EXPECT_TRUE(run(oc::Standby{}).empty());
  EXPECT_EQ(engine.state, AiState::Idle);
  EXPECT_FALSE(engine.standby);

  scene.place_owner(75, 50);  // 25 cells: no request, yet standing by
  engine.clock = 10000;
  EXPECT_TRUE(run(oc::Standby{}).empty());
  EXPECT_EQ(engine.state, AiState::Standby);
  EXPECT_EQ(engine.dest, (Cell{75, 50}));
}

TEST_F(OwnerCommands, StandbyRequestsAreSpacedByTheFollowThrottle) {
  scene.place_owner(55, 50);
  struct Case {
    std::uint32_t gap;
    std::size_t requests;
  };
  for (const auto& c : {Case{140, 1}, Case{499, 1}, Case{500, 2}}) {
    engine = CompanionAi::new_(CompanionAi::kHomunculus);
    engine.clock = 1000;
    std::size_t requests = run(oc::Standby{}).size();
    run(oc::Stop{});
    engine.clock += c.gap;
    requests += run(oc::Standby{}).size();
    EXPECT_EQ(requests, c.requests) << c.gap;
  }
}

TEST_F(OwnerCommands, SlotsFeedTheQueue) {
  // Immediate and reserved in one step: the reserved one is lost.
  engine.queue.push_back(oc::Hold{});
  engine.command_slot = oc::Attack{10};
  engine.reserved_slot = oc::Move{55, 50};
  EXPECT_TRUE(take().empty());
  EXPECT_EQ(engine.state, AiState::Chase);
  EXPECT_TRUE(engine.queue.empty());
  EXPECT_FALSE(engine.has_pending_command());

  // Reserved commands wait, ten at most; a later write replaces the earlier.
  for (std::int32_t i = 0; i < 11; ++i) {
    engine.reserved_slot = oc::Move{i, 0};
    engine.reserved_slot = oc::Move{i, 1};
    EXPECT_TRUE(take().empty());
  }
  ASSERT_EQ(engine.queue.size(), CompanionAi::kQueueLimit);
  EXPECT_EQ(engine.queue.front(), OwnerCommand(oc::Move{0, 1}));
  EXPECT_EQ(engine.queue.back(), OwnerCommand(oc::Move{9, 1}));
  EXPECT_EQ(engine.state, AiState::Chase);  // nothing ran
}

}  // namespace
}  // namespace kelvanor::ai::commands_test
