// The player's actions carried on by later frames: the held left button,
// the queued move, the auto-attack and the skills waiting for range or a
// cooldown, with the client's clock moved by the test.
#include "support/click_world.hpp"

#include <kelvanor/network/sender/movement_requests.hpp>
#include <kelvanor/network/sender/skill_requests.hpp>
#include <kelvanor/network/sender/trade_npc_requests.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

namespace kelvanor::client_core::input_continuation_test {
namespace {

using game::EntityState;
using game::EntityType;
using models::enums::SkillEnum;
using models::enums::SkillTargetType;
using testing::Bytes;
using testing::ClickWorld;
using testing::kMonster;
namespace sender = network::sender;
using namespace std::chrono_literals;

// Holds the left button as a press into the world does.
void hold_left(ClickWorld& w) {
  w.app->input.left_held = true;
  w.app->handle_left_click();
  w.app->input.hold_click_timer_s = 0.5F;
}

TEST(HeldLeftButton, RepeatsTheClickEveryHalfSecondOverTheWorld) {
  ClickWorld world;
  hold_left(world);
  const auto move = std::vector<Bytes>{sender::build_request_move_packet(5, 5, world.version())};
  EXPECT_EQ(world.sent(), move);
  world.app->repeat_held_click(0.25F);
  EXPECT_TRUE(world.sent().empty());
  world.app->repeat_held_click(0.25F);
  EXPECT_EQ(world.sent(), move);
  world.app->repeat_held_click(0.4F);
  EXPECT_TRUE(world.sent().empty());
  world.app->repeat_held_click(0.1F);
  EXPECT_EQ(world.sent(), move);
}

TEST(HeldLeftButton, DoesNotRepeatOverTheChatWindow) {
  ClickWorld world;
  const auto cursor = world.app->input.cursor;
  // The cursor lies on the window's right border.
  world.app->world.windows.chat.rect = ui_core::Rect{
      static_cast<float>(cursor[0]) - 40.0F, static_cast<float>(cursor[1]) - 10.0F, 40.0F, 20.0F};
  hold_left(world);
  (void)world.sent();
  world.app->repeat_held_click(2.0F);
  EXPECT_TRUE(world.sent().empty());
  EXPECT_EQ(world.app->input.hold_click_timer_s, 0.5F);
}

TEST(AutoAttack, GoesOnAgainstATrapThatNoUnitStandsFor) {
  ClickWorld world;
  auto& state = world.state();
  state.world.skill_units.insert_or_assign(900, TrapUnit{3, 2, 141});
  state.actions.attack_target = 900;
  state.actions.continuous_attack = true;
  world.app->continue_attack(0.016F);
  EXPECT_EQ(world.sent(),
            std::vector<Bytes>{sender::build_action_request_packet(900, 7, world.version())});
  EXPECT_EQ(state.actions.attack_target, 900U);
}

TEST(AutoAttack, TheRepeatTimerRunsDownBeforeItIsTested) {
  ClickWorld world;
  world.add_unit(kMonster, EntityType::Monster, 1002, 3, 3);
  auto& actions = world.state().actions;
  actions.attack_target = kMonster;
  actions.continuous_attack = true;
  actions.attack_repeat_timer_s = 0.1F;
  world.app->continue_attack(0.1F);
  EXPECT_EQ(world.sent(),
            std::vector<Bytes>{sender::build_action_request_packet(kMonster, 7, world.version())});
  EXPECT_EQ(actions.attack_repeat_timer_s, 0.3F);
}

// A monster clicked out of reach: the click walks next to it, and the
// attack waits for the arrival only while the button stays held, or for
// good with Ctrl; a plain click released on the way gives the attack up,
// and the walk ends beside the monster without a blow.
TEST(AutoAttack, AMonsterOutOfReachIsAttackedOnArrivalWhileHeldOrWithCtrl) {
  struct Case {
    const char* name;
    bool ctrl;
    bool held;
    bool attacks;
  };
  const Case cases[] = {
      {"a plain click, released on the way", false, false, false},
      {"a plain click, held", false, true, true},
      {"Ctrl and a click, released on the way", true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClickWorld world;
    world.add_unit(kMonster, EntityType::Monster, 1002, 5, 2);
    world.app->hover.record.cursor_unit = kMonster;
    world.app->input.ctrl_held = c.ctrl;
    hold_left(world);
    EXPECT_EQ(world.sent(),
              std::vector<Bytes>{sender::build_request_move_packet(4, 2, world.version())});
    world.app->input.left_held = c.held;
    world.app->continue_attack(0.016F);
    (void)world.sent();
    world.place_player(4.0F, 2.0F);
    world.app->continue_attack(0.016F);
    const auto blow =
        std::vector<Bytes>{sender::build_action_request_packet(kMonster, 7, world.version())};
    EXPECT_EQ(world.sent(), c.attacks ? blow : std::vector<Bytes>{});
    EXPECT_EQ(world.state().actions.attack_target.has_value(), c.attacks);
  }
}

TEST(QueuedMove, WithoutAPlayerAndNoAwaitedStateStaysQueued) {
  ClickWorld world;
  world.state().world.entities.remove(testing::kPlayer);
  world.state().world.entities.set_player_id(std::nullopt);
  auto& actions = world.state().actions;
  actions.queued_move = std::pair<std::uint16_t, std::uint16_t>{5, 5};
  actions.queued_move_awaited_state = 255;
  world.app->update_queued_move();
  EXPECT_TRUE(actions.queued_move);
  EXPECT_TRUE(world.sent().empty());
}

TEST(QueuedMove, GoesOutOnceThePlayerLeavesTheAwaitedState) {
  ClickWorld world;
  auto& actions = world.state().actions;
  world.player().state = EntityState::Attacking;
  actions.queued_move = std::pair<std::uint16_t, std::uint16_t>{5, 5};
  actions.queued_move_awaited_state = static_cast<std::uint8_t>(EntityState::Attacking);
  world.app->update_queued_move();
  EXPECT_TRUE(world.sent().empty());
  world.player().state = EntityState::Standing;
  world.app->update_queued_move();
  EXPECT_EQ(world.sent(),
            std::vector<Bytes>{sender::build_request_move_packet(5, 5, world.version())});
  EXPECT_FALSE(actions.queued_move);
}

TEST(PendingSkills, AGroundSkillOnCooldownKeepsThePlayerStandingUntilItEnds) {
  ClickWorld world;
  world.learn(SkillEnum::MgFirewall, SkillTargetType::Ground, 9);
  auto& actions = world.state().actions;
  actions.pending_ground_skill = static_cast<std::uint16_t>(SkillEnum(SkillEnum::MgFirewall).id());
  actions.pending_ground_skill_level = 4;
  actions.pending_ground_cell = {4, 4};
  world.player().movement.moving = true;
  world.player().movement.path.resize(2);
  world.state().cooldowns.global_end = world.seconds() + 1.0F;
  world.app->continue_pending_skills();
  EXPECT_FALSE(world.player().movement.moving);
  EXPECT_TRUE(world.player().movement.path.empty());
  EXPECT_TRUE(world.sent().empty());
  world.elapsed += 2s;
  world.app->continue_pending_skills();
  EXPECT_EQ(world.sent(), std::vector<Bytes>{sender::build_use_skill_to_ground_packet(
                              SkillEnum::MgFirewall, 4, 4, 4, world.version())});
  EXPECT_FALSE(actions.pending_ground_skill);
}

TEST(PendingSkills, AnItemGrantedGroundSkillWaitsForTheGrantsRange) {
  // The player at (2, 2) walks; the cell (8, 2) is 6 cells away: within
  // the grant's range 9, so the walk stops and the skill goes out.
  ClickWorld world;
  world.state().character.item_skills.insert(
      SkillEnum::WzMeteor, game::skill::pack_item_skill_grant({3, 20, 9, SkillTargetType::Ground}));
  auto& actions = world.state().actions;
  actions.pending_ground_skill = static_cast<std::uint16_t>(SkillEnum(SkillEnum::WzMeteor).id());
  actions.pending_ground_skill_level = 3;
  actions.pending_ground_cell = {8, 2};
  world.player().movement.moving = true;
  world.player().movement.path.resize(2);
  world.app->continue_pending_skills();
  EXPECT_FALSE(world.player().movement.moving);
  EXPECT_EQ(world.sent(), std::vector<Bytes>{sender::build_use_skill_to_ground_packet(
                              SkillEnum::WzMeteor, 3, 8, 2, world.version())});
}

TEST(PendingSkills, AUnitSkillIsCastAtOnceByAPlayerStandingStillOutOfRange) {
  ClickWorld world;
  world.learn(SkillEnum::MgColdbolt, SkillTargetType::Target, 1);
  world.add_unit(kMonster, EntityType::Monster, 1002, 7, 7);
  auto& actions = world.state().actions;
  actions.pending_unit_skill = static_cast<std::uint16_t>(SkillEnum(SkillEnum::MgColdbolt).id());
  actions.pending_unit_skill_flag = 1;
  actions.pending_unit_skill_level = 2;
  actions.attack_target = kMonster;
  world.app->continue_pending_skills();
  EXPECT_EQ(world.sent(), std::vector<Bytes>{sender::build_use_skill_packet(
                              SkillEnum::MgColdbolt, 2, kMonster, world.version())});
  EXPECT_EQ(actions.pending_unit_skill, kNoSkill);
  EXPECT_FALSE(actions.attack_target);
}

// A skill aimed beyond its reach, here one cell, has the player ask for a
// walk from (2, 2) toward (6, 2). Until the server answers, the skill
// waits (the frame after the click sees no walk yet) and the walk is not
// asked for again; a walk left unanswered for a second leaves the player
// standing, and the skill goes out from there.
TEST(PendingSkills, AWalkAskedForIsAwaitedForASecondBeforeTheSkillGoesOutInPlace) {
  struct Case {
    const char* target;
    std::function<void(ClickWorld&)> aim;
    std::function<Bytes(std::uint32_t version)> cast;
  };
  static constexpr std::uint32_t kTrap = 900;
  const Case cases[] = {
      {"a unit",
       [](ClickWorld& w) {
         w.learn(SkillEnum::MgColdbolt, SkillTargetType::Target, 1);
         w.add_unit(kMonster, EntityType::Monster, 1002, 6, 2);
         auto& actions = w.state().actions;
         actions.pending_unit_skill =
             static_cast<std::uint16_t>(SkillEnum(SkillEnum::MgColdbolt).id());
         actions.pending_unit_skill_flag = 1;
         actions.pending_unit_skill_level = 2;
         actions.attack_target = kMonster;
       },
       [](std::uint32_t v) {
         return sender::build_use_skill_packet(SkillEnum::MgColdbolt, 2, kMonster, v);
       }},
      {"a cell",
       [](ClickWorld& w) {
         w.learn(SkillEnum::MgFirewall, SkillTargetType::Ground, 1);
         auto& actions = w.state().actions;
         actions.pending_ground_skill =
             static_cast<std::uint16_t>(SkillEnum(SkillEnum::MgFirewall).id());
         actions.pending_ground_skill_level = 2;
         actions.pending_ground_cell = {6, 2};
       },
       [](std::uint32_t v) {
         return sender::build_use_skill_to_ground_packet(SkillEnum::MgFirewall, 2, 6, 2, v);
       }},
      {"a trap",
       [](ClickWorld& w) {
         w.learn(SkillEnum::HtRemovetrap, SkillTargetType::Trap, 1);
         w.state().world.skill_units.insert_or_assign(kTrap, TrapUnit{6, 2, 141});
         auto& actions = w.state().actions;
         actions.pending_trap_skill =
             static_cast<std::uint16_t>(SkillEnum(SkillEnum::HtRemovetrap).id());
         actions.pending_trap_skill_level = 2;
         actions.pending_trap_id = kTrap;
       },
       [](std::uint32_t v) {
         return sender::build_use_skill_packet(SkillEnum::HtRemovetrap, 2, kTrap, v);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    ClickWorld world;
    c.aim(world);
    ASSERT_TRUE(world.app->try_move_toward(6, 2, 2, 2, 1));
    EXPECT_EQ(world.sent(),
              std::vector<Bytes>{sender::build_request_move_packet(5, 2, world.version())});
    world.app->continue_pending_skills();
    EXPECT_TRUE(world.sent().empty());
    world.elapsed += 900ms;
    world.app->continue_pending_skills();
    EXPECT_TRUE(world.sent().empty());
    world.elapsed += 200ms;
    world.app->continue_pending_skills();
    EXPECT_EQ(world.sent(), std::vector<Bytes>{c.cast(world.version())});
  }
}

TEST(ProgressBar, FinishesOnceItsTimeHasRunAndTellsTheServer) {
  ClickWorld world;
  auto& bar = world.state().session.progress_bar;
  bar = game::progress_bar::ProgressBar::new_(500);
  world.app->continue_attack(0.3F);
  EXPECT_TRUE(bar);
  EXPECT_TRUE(world.sent().empty());
  world.app->continue_attack(0.3F);
  EXPECT_FALSE(bar);
  EXPECT_EQ(world.sent(), std::vector<Bytes>{sender::build_progress_done_packet(world.version())});
}

}  // namespace
}  // namespace kelvanor::client_core::input_continuation_test
