#include <kelvanor/ai/companion_ai.hpp>

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "ai_scene.hpp"

namespace kelvanor::ai::skills_test {
namespace {

using test::AiScene;
using test::kCompanionId;
using test::kOwnerId;

AiIntent attack_intent(std::uint32_t id) {
  return AiIntent{.kind = AiIntent::Attack, .target = id};
}

AiIntent skill_use(std::uint16_t skill, std::uint8_t level, std::uint32_t target) {
  return AiIntent{.kind = AiIntent::UseSkill, .level = level, .skill = skill, .target = target};
}

// The skill uses among the intents of `steps` steps, with the clock of each.
struct SkillUseLog {
  std::vector<std::pair<std::uint32_t, AiIntent>> uses;
  std::vector<AiIntent> all;
};

SkillUseLog run_skill_steps(CompanionAi& engine, AiScene& scene, int steps) {
  SkillUseLog log;
  for (int i = 0; i < steps; ++i) {
    for (const auto& intent : engine.tick(0.14F, scene.ctx())) {
      log.all.push_back(intent);
      if (intent.kind == AiIntent::UseSkill) log.uses.emplace_back(engine.clock, intent);
    }
  }
  return log;
}

class AutoSkills : public ::testing::Test {
 protected:
  AutoSkills() { scene.context.use_idle_walk = 0; }
  CompanionAi engine = CompanionAi::new_(CompanionAi::kHomunculus);
  AiScene scene;
};

TEST_F(AutoSkills, OffensiveBuffEveryStepPhaseWithItsLockoutAndDuration) {
  scene.context.companion_type = 1;
  scene.skills = {{1, 8004, 10, 2}};
  scene.context.use_offensive_buff = 3;
  scene.context.auto_skill_delay = 500;
  const auto log = run_skill_steps(engine, scene, 1);
  EXPECT_EQ(log.all, std::vector{skill_use(8004, 2, kCompanionId)});
  EXPECT_EQ(engine.skill_lockout, 640U);
  EXPECT_EQ(engine.next_offensive_buff, 780640U);
  EXPECT_TRUE(engine.cast_pending);
  EXPECT_EQ(engine.cast_skill, 8004U);
}

TEST_F(AutoSkills, BuffIsCastAgainWhenItsDurationAfterTheLockoutHasPassed) {
  // A mercenary's parrying at level 3 lasts 25000 ms after the lockout.
  engine = CompanionAi::new_(CompanionAi::kMercenary);
  scene.skills = {{1, 8204, 10, 3}};
  scene.context.use_defensive_buff = 3;
  scene.context.auto_skill_delay = 1000;
  const auto log = run_skill_steps(engine, scene, 200);
  ASSERT_EQ(log.uses.size(), 2U);
  EXPECT_EQ(log.uses[0].first, 140U);
  // Due at 140 + 1000 + 25000; the first step at or after it.
  EXPECT_EQ(log.uses[1].first, 26180U);
}

TEST_F(AutoSkills, MercenaryDefensiveBuffIsTheFirstOfItsListItHas) {
  engine = CompanionAi::new_(CompanionAi::kMercenary);
  scene.skills = {{1, 8204, 10, 3}, {1, 8220, 10, 1}};
  scene.context.use_defensive_buff = 3;
  EXPECT_EQ(run_skill_steps(engine, scene, 1).all, std::vector{skill_use(8220, 1, kCompanionId)});
}

TEST_F(AutoSkills, UnaffordableOffensiveBuffLetsTheDefensiveOneGo) {
  scene.context.companion_type = 1;
  scene.skills = {{1, 8004, 200, 2}, {1, 8002, 10, 1}};
  scene.context.use_offensive_buff = 1;
  scene.context.use_defensive_buff = 1;
  EXPECT_EQ(run_skill_steps(engine, scene, 1).all, std::vector{skill_use(8002, 1, kCompanionId)});
}

TEST_F(AutoSkills, BuffTimingSettingsOutsideThePhasesMeanNever) {
  scene.context.companion_type = 1;
  scene.skills = {{1, 8004, 10, 2}, {1, 8002, 10, 1}};
  for (const std::int32_t setting : {-1, -2, 0, 4}) {
    scene.context.use_offensive_buff = setting;
    scene.context.use_defensive_buff = setting;
    engine = CompanionAi::new_(CompanionAi::kHomunculus);
    EXPECT_TRUE(run_skill_steps(engine, scene, 20).uses.empty()) << setting;
  }
  // Family 0 has no buffs at all; a type outside 1..16 neither.
  for (const std::uint16_t type : {4, 17}) {
    scene.context.companion_type = type;
    scene.context.use_offensive_buff = 3;
    engine = CompanionAi::new_(CompanionAi::kHomunculus);
    EXPECT_TRUE(run_skill_steps(engine, scene, 5).uses.empty()) << type;
  }
}

TEST_F(AutoSkills, OwnerHealBelowTheThresholdOnly) {
  scene.context.companion_type = 1;
  scene.skills = {{9, 8001, 10, 3}};
  scene.context.use_auto_heal = 1;
  struct Case {
    std::optional<std::uint32_t> owner_hp;
    std::int32_t threshold;
    bool healed;
  };
  for (const auto& c : {Case{50, 50, false}, Case{49, 50, true}, Case{std::nullopt, 100, false},
                        Case{99, 100, true}}) {
    scene.context.owner_hp = c.owner_hp;
    scene.context.heal_owner_hp = c.threshold;
    engine = CompanionAi::new_(CompanionAi::kHomunculus);
    const auto log = run_skill_steps(engine, scene, 1);
    EXPECT_EQ(log.all,
              c.healed ? std::vector{skill_use(8001, 3, kOwnerId)} : std::vector<AiIntent>{})
        << c.owner_hp.value_or(0) << " " << c.threshold;
  }
}

TEST_F(AutoSkills, HealWaitsForItsCastWaitBeyondTheLockout) {
  scene.context.companion_type = 1;
  scene.skills = {{9, 8001, 10, 3}};
  scene.context.use_auto_heal = 1;
  scene.context.heal_owner_hp = 100;
  scene.context.owner_hp = 10;
  scene.context.auto_skill_delay = 1000;
  const auto log = run_skill_steps(engine, scene, 40);
  ASSERT_GE(log.uses.size(), 2U);
  EXPECT_EQ(log.uses[0].first, 140U);
  EXPECT_EQ(log.uses[1].first, 5180U);  // the first step at or after 140 + 5000
}

TEST_F(AutoSkills, SelfHealOfTheCasterFamily) {
  scene.context.companion_type = 8;
  scene.skills = {{9, 8014, 10, 1}};
  scene.context.use_auto_heal = 2;
  scene.context.heal_self_hp = 50;
  scene.context.hp = 40;
  EXPECT_EQ(run_skill_steps(engine, scene, 1).all, std::vector{skill_use(8014, 1, kCompanionId)});
}

TEST_F(AutoSkills, GuardOnAMobbedOwnerEveryThreeSeconds) {
  scene.context.companion_type = 2;
  scene.skills = {{9, 8005, 10, 4}};
  scene.context.use_castle_defend = true;
  scene.context.castle_defend_threshold = 3;
  scene.context.super_passive = true;  // stays idle beside the owner
  for (std::uint32_t id = 10; id < 13; ++id) scene.monster(id, 52, 50, 1002, 2, kOwnerId);
  const auto log = run_skill_steps(engine, scene, 30);
  ASSERT_EQ(log.uses.size(), 2U);
  EXPECT_EQ(log.uses[0].second, skill_use(8005, 4, kOwnerId));
  EXPECT_EQ(log.uses[0].first, 140U);
  EXPECT_EQ(log.uses[1].first, 3220U);  // the first step at or after 3140
  // Two attackers are not enough.
  scene.actors.pop_back();
  engine = CompanionAi::new_(CompanionAi::kHomunculus);
  EXPECT_TRUE(run_skill_steps(engine, scene, 3).uses.empty());
}

class AttackSkills : public ::testing::Test {
 protected:
  AttackSkills() {
    scene.context.companion_type = 4;  // the caster family: HVAN_CAPRICE
    scene.context.use_attack_skill = true;
    scene.skills = {{9, 8013, 10, 5}};
    scene.monster(10, 51, 50, 1300);
    engine.state = AiState::Fight;
    engine.target = 10;
  }
  Tactic& target_row() { return scene.rows.empty() ? scene.row(1300) : scene.rows.front(); }

  CompanionAi engine = CompanionAi::new_(CompanionAi::kHomunculus);
  AiScene scene;
};

TEST_F(AttackSkills, OnceAtACappedLevelPerTarget) {
  target_row().skill = SkillUse::once_at_level(3);
  const auto log = run_skill_steps(engine, scene, 40);
  ASSERT_EQ(log.uses.size(), 1U);
  EXPECT_EQ(log.uses[0].second, skill_use(8013, 3, 10));
  EXPECT_EQ(log.all[1].kind, AiIntent::Attack);  // plain attacks after it
}

TEST_F(AttackSkills, CountedUsesIncludeRetries) {
  // The SP never drops: each use is retried once it is 1500 ms overdue.
  target_row().skill = SkillUse::uses(2);
  const auto log = run_skill_steps(engine, scene, 60);
  ASSERT_EQ(log.uses.size(), 2U);
  EXPECT_EQ(log.uses[0].first, 140U);
  EXPECT_EQ(log.uses[1].first, 1680U);
  EXPECT_EQ(engine.uses_on_target, 2U);
}

TEST_F(AttackSkills, AConfirmedUseIsNotRetried) {
  target_row().skill = SkillUse::always();
  scene.context.auto_skill_delay = 10000;
  run_skill_steps(engine, scene, 1);
  EXPECT_TRUE(engine.verify);
  scene.context.sp = 90;  // it went off
  run_skill_steps(engine, scene, 1);
  EXPECT_FALSE(engine.verify);
  EXPECT_EQ(engine.retry, 0U);
  EXPECT_EQ(engine.skill_lockout, 10140U);
}

TEST_F(AttackSkills, SpReserveOfTheRowOrTheSetting) {
  target_row().sp = -1;
  scene.context.attack_skill_reserve_sp = 20;
  for (const auto& [sp, used] : {std::pair{29U, false}, std::pair{30U, true}}) {
    scene.context.sp = sp;
    engine.uses_on_target = 0;
    engine.cast_pending = false;
    engine.skill_lockout = 0;
    const auto log = run_skill_steps(engine, scene, 1);
    EXPECT_EQ(log.uses.size(), used ? 1U : 0U) << sp;
  }
}

TEST_F(AttackSkills, NoSkillOutOfItsRangeOrForbiddenByTheRow) {
  scene.skills[0].range = 0;
  EXPECT_TRUE(run_skill_steps(engine, scene, 1).uses.empty());
  scene.skills[0].range = 9;
  target_row().skill = SkillUse::never();
  EXPECT_TRUE(run_skill_steps(engine, scene, 10).uses.empty());
}

TEST_F(AttackSkills, MercenaryUsesTheFirstAttackSkillItHas) {
  engine = CompanionAi::new_(CompanionAi::kMercenary);
  engine.state = AiState::Fight;
  engine.target = 10;
  scene.skills = {{9, 8201, 10, 1}, {9, 8216, 10, 2}, {9, 8207, 10, 0}};
  EXPECT_EQ(run_skill_steps(engine, scene, 1).all, std::vector{skill_use(8216, 2, 10)});
}

TEST(PlainAttack, SpacedByTheDelayAndNeverOnTheCompanion) {
  auto engine = CompanionAi::new_(CompanionAi::kHomunculus);
  std::vector<AiIntent> intents;
  engine.target = 10;
  engine.emit_attack(kCompanionId, 0, intents);
  EXPECT_EQ(intents, std::vector{attack_intent(10)});
  EXPECT_EQ(engine.next_attack, 1000U);
  engine.clock = 999;
  engine.emit_attack(kCompanionId, 0, intents);
  EXPECT_EQ(intents.size(), 1U);
  engine.clock = 1000;
  engine.emit_attack(kCompanionId, 300, intents);
  EXPECT_EQ(intents.size(), 2U);
  EXPECT_EQ(engine.next_attack, 1300U);

  engine.state = AiState::Fight;
  engine.target = kCompanionId;
  engine.dest = {3, 3};
  engine.clock = 5000;
  engine.emit_attack(kCompanionId, 0, intents);
  EXPECT_EQ(intents.size(), 2U);
  EXPECT_EQ(engine.state, AiState::Idle);
  EXPECT_EQ(engine.target, 0U);
  EXPECT_EQ(engine.dest, Cell{});
}

}  // namespace
}  // namespace kelvanor::ai::skills_test
