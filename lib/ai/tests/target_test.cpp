#include <kelvanor/ai/companion_ai.hpp>

#include <cstdint>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "ai_scene.hpp"

namespace kelvanor::ai::target_test {
namespace {

using test::AiScene;
using test::candidate_ids;
using test::kCompanionId;
using test::kOwnerId;

using Ids = std::vector<std::uint32_t>;

class EnemyChoice : public ::testing::Test {
 protected:
  CompanionAi engine = CompanionAi::new_(CompanionAi::kHomunculus);
  AiScene scene;
};

TEST_F(EnemyChoice, NoOwnerInViewListsNothingUnlessPatrolling) {
  scene.monster(10, 53, 50);
  scene.hide_owner();
  EXPECT_TRUE(engine.enemy_list(scene.ctx(), false, 1).empty());
  // Patrolling, the list is built around the companion.
  EXPECT_EQ(candidate_ids(engine.enemy_list(scene.ctx(), true, 1)), Ids{10});
}

TEST_F(EnemyChoice, BasicClassDecidesWhichListsAMonsterJoins) {
  scene.row(1100).basic = BasicTactic::Ignore;
  scene.row(1101).basic = BasicTactic::Tank;
  scene.monster(10, 52, 50, 1100, 2, kOwnerId);  // attacking the owner, yet ignored
  auto& tank = scene.monster(11, 53, 50, 1101);
  scene.monster(12, 54, 50);  // the default row attacks on sight
  for (const std::int32_t mode : {0, 1}) {
    EXPECT_EQ(candidate_ids(engine.enemy_list(scene.ctx(), false, mode)),
              (mode == 1 ? Ids{12} : Ids{}));
  }
  EXPECT_EQ(candidate_ids(engine.enemy_list(scene.ctx(), false, -1)), Ids{11});
  // A drawable monster already on the companion is not drawn again.
  tank.target = kCompanionId;
  EXPECT_TRUE(engine.enemy_list(scene.ctx(), false, -1).empty());
  EXPECT_EQ(engine.tank_count(scene.ctx()), 1U);
}

TEST_F(EnemyChoice, LastFullSpClassWaitsForFullSp) {
  scene.row(1102).basic = BasicTactic::Class14;
  scene.monster(10, 53, 50, 1102);
  struct Case {
    bool flag;
    std::uint32_t sp;
    bool listed;
  };
  for (const auto& c : {Case{true, 99, false}, Case{true, 100, true}, Case{false, 99, true}}) {
    scene.context.attack_last_full_sp = c.flag;
    scene.context.sp = c.sp;
    EXPECT_EQ(engine.enemy_list(scene.ctx(), false, 1).size(), c.listed ? 1U : 0U)
        << c.flag << " " << c.sp;
  }
}

TEST_F(EnemyChoice, DefensiveListTakesOnlyWhatFightsTheParty) {
  scene.monster(10, 53, 50, test::kPlainMonster, 2, kOwnerId);
  scene.monster(11, 54, 50, test::kPlainMonster, 2, kCompanionId);
  scene.monster(12, 55, 50);                                    // idle
  scene.monster(13, 80, 50, test::kPlainMonster, 2, kOwnerId);  // beyond the bounds
  scene.monster(14, 56, 50, test::kPlainMonster, 7, kOwnerId);  // dead
  EXPECT_EQ(candidate_ids(engine.enemy_list(scene.ctx(), false, 0)), (Ids{10, 11}));
}

TEST_F(EnemyChoice, ChaseRowLimitsTheListToAttackRange) {
  scene.row(1103).chase = ChaseTactic::Never;
  scene.monster(10, 51, 50, 1103);
  scene.monster(11, 53, 50, 1103);
  scene.monster(12, 54, 50);
  EXPECT_EQ(candidate_ids(engine.enemy_list(scene.ctx(), false, 1)), (Ids{10, 12}));
  scene.context.do_not_chase = true;  // the default row's normal chase stops too
  EXPECT_EQ(candidate_ids(engine.enemy_list(scene.ctx(), false, 1)), Ids{10});
}

TEST_F(EnemyChoice, MobClassTurnsAggressiveOnlyWhenMobbedBeyondTheCount) {
  auto& mob_row = scene.row(1104);
  mob_row.basic = BasicTactic::TankMob;
  mob_row.weight = 0.5F;
  scene.context.auto_mob_count = 1;
  scene.monster(10, 52, 50, 1104, 2, kOwnerId);
  scene.monster(11, 53, 50, 1104, 2, kOwnerId);
  EXPECT_FLOAT_EQ(engine.aggro_count(scene.ctx()), 1.0F);
  // 1.0 is not above 1: both stay drawable (class -1), not aggressive.
  auto list = engine.enemy_list(scene.ctx(), false, -1);
  ASSERT_EQ(list.size(), 2U);
  EXPECT_EQ(list[0].class_, -1);
  EXPECT_TRUE(engine.enemy_list(scene.ctx(), false, 1).empty());

  scene.monster(12, 54, 50, 1104, 2, kCompanionId);
  EXPECT_FLOAT_EQ(engine.aggro_count(scene.ctx()), 1.5F);
  list = engine.enemy_list(scene.ctx(), false, 1);
  ASSERT_EQ(candidate_ids(list), (Ids{10, 11, 12}));
  EXPECT_EQ(list[0].class_, 3);
}

TEST_F(EnemyChoice, AggroCountsOnlyMonstersOnThePartyNearTheOwner) {
  scene.player(30, 60, 60);
  scene.monster(10, 52, 50, test::kPlainMonster, 2, kOwnerId);
  scene.monster(11, 52, 51, test::kPlainMonster, 2, 30);        // on a stranger
  scene.monster(12, 52, 52);                                    // no target
  scene.monster(13, 90, 90, test::kPlainMonster, 2, kOwnerId);  // far from the owner
  EXPECT_FLOAT_EQ(engine.aggro_count(scene.ctx()), 1.0F);
  scene.friends[30] = FriendClass::Class13;  // a friendly player's attacker counts
  EXPECT_FLOAT_EQ(engine.aggro_count(scene.ctx()), 2.0F);
  scene.hide_owner();
  EXPECT_FLOAT_EQ(engine.aggro_count(scene.ctx()), 0.0F);
}

TEST_F(EnemyChoice, PvpModeListsUnfriendlyPlayersByThePlayerRows) {
  scene.pvp_rows.push_back(PvpTactic{.key = 0, .basic = BasicTactic::AttackMed});
  scene.player(30, 53, 50);
  scene.player(31, 54, 50);
  scene.friends[31] = FriendClass::Friend;
  EXPECT_TRUE(engine.enemy_list(scene.ctx(), false, 1).empty());
  scene.context.pvp_mode = true;
  const auto list = engine.enemy_list(scene.ctx(), false, 1);
  EXPECT_EQ(candidate_ids(list), Ids{30});
  // Without a row for the class the monster table decides.
  scene.pvp_rows.clear();
  scene.row(4001).basic = BasicTactic::Ignore;
  EXPECT_TRUE(engine.enemy_list(scene.ctx(), false, 1).empty());
}

TEST_F(EnemyChoice, KillStealRuleProtectsStrangersFights) {
  scene.player(40, 60, 60);
  scene.monster(10, 53, 50, test::kPlainMonster, 2, 40);
  EXPECT_FALSE(engine.is_not_ks(scene.ctx(), 10));
  scene.friends[40] = FriendClass::Friend;
  EXPECT_TRUE(engine.is_not_ks(scene.ctx(), 10));
  scene.friends[40] = FriendClass::Stranger;
  scene.row(test::kPlainMonster).ks = KsTactic::Always;
  EXPECT_TRUE(engine.is_not_ks(scene.ctx(), 10));
}

TEST_F(EnemyChoice, KillStealRuleCases) {
  scene.player(40, 60, 60, 2, 11);  // a stranger hitting monster 11
  scene.monster(10, 53, 50, test::kPlainMonster, 1);
  scene.monster(11, 54, 50, test::kPlainMonster, 2, kOwnerId);
  scene.monster(12, 55, 50, test::kPlainMonster, 2, kCompanionId);
  scene.monster(13, 56, 50);
  struct Case {
    std::uint32_t id;
    bool moving_rule;
    bool may_attack;
  };
  const std::vector<Case> cases = {
      {10, false, true},  // moving is fine by default
      {10, true, false},  // but not with "do not attack moving"
      {11, false, true},  // on the owner: always ours, whoever else hits it
      {12, false, true},  // on the companion
      {13, false, true},  // nobody's
      {99, false, true},  // not in view
      {40, false, true},  // a player
  };
  for (const auto& c : cases) {
    scene.context.do_not_attack_moving = c.moving_rule;
    EXPECT_EQ(engine.is_not_ks(scene.ctx(), c.id), c.may_attack) << c.id;
  }
  // Monster 13 attacked by a stranger (it has no target of its own).
  scene.actors[2].target = 13;
  scene.context.do_not_attack_moving = false;
  EXPECT_FALSE(engine.is_not_ks(scene.ctx(), 13));
}

TEST_F(EnemyChoice, FriendTargetsListWhatTheOwnerAndCloseFriendsFight) {
  scene.row(1101).basic = BasicTactic::Tank;
  scene.monster(10, 53, 50, test::kPlainMonster, 7);
  scene.monster(11, 54, 50, 1101);
  scene.monster(12, 55, 50);
  scene.actors[0].motion = 2;
  scene.actors[0].target = 10;
  scene.player(40, 58, 58, 2, 11);  // close friend on a drawable monster: skipped
  scene.player(41, 58, 57, 2, 12);  // a stranger's fight: not counted
  scene.friends[40] = FriendClass::Friend;
  const auto list = engine.friend_targets(scene.ctx());
  ASSERT_EQ(candidate_ids(list), Ids{10});
  EXPECT_EQ(list[0].activity, -1);
  scene.friends[41] = FriendClass::Own;
  EXPECT_EQ(candidate_ids(engine.friend_targets(scene.ctx())), (Ids{10, 12}));
}

TEST_F(EnemyChoice, SelectPicksPriorityThenNearestThenEarliest) {
  scene.monster(10, 55, 50);
  scene.monster(11, 50, 55);
  scene.monster(12, 54, 50);
  const Candidate plain{.id = 0, .activity = 0, .relation = 0, .class_ = 3, .cast = 0};
  auto with_id = [&](std::uint32_t id, std::int32_t class_ = 3) {
    auto c = plain;
    c.id = id;
    c.class_ = class_;
    return c;
  };
  EXPECT_EQ(engine.select_enemy(scene.ctx(), {with_id(10), with_id(11)}, 0), 10U);
  EXPECT_EQ(engine.select_enemy(scene.ctx(), {with_id(11), with_id(10)}, 0), 11U);
  EXPECT_EQ(engine.select_enemy(scene.ctx(), {with_id(10), with_id(12)}, 0), 12U);
  EXPECT_EQ(engine.select_enemy(scene.ctx(), {with_id(12), with_id(10, 4)}, 0), 10U);
  EXPECT_EQ(engine.select_enemy(scene.ctx(), {}, 0), 0U);
}

TEST(EnemyPriority, ActiveCandidatesOutrankByClass) {
  // (class, active priority, passive priority); snipe classes rank as
  // attack classes.
  struct Case {
    std::int32_t class_, active, passive;
  };
  const std::vector<Case> cases = {{2, 1, 1},    {3, 4, 2},  {4, 5, 3},  {7, 7, 0},
                                   {9, 9, 0},    {10, 1, 1}, {12, 5, 3}, {13, 7, 1},
                                   {15, 15, 14}, {5, 0, 0},  {14, 0, 0}, {-1, 0, 0}};
  AiScene scene;
  auto engine = CompanionAi::new_(CompanionAi::kHomunculus);
  scene.monster(10, 52, 50);
  scene.monster(11, 51, 50);  // nearer
  for (const auto& c : cases) {
    for (const bool active : {true, false}) {
      // Candidate 10 wins over a nearer rival exactly when its priority is
      // above the rival's; a rival of priority p - 1 (or none when p is 0)
      // shows the number.
      const std::int32_t priority = active ? c.active : c.passive;
      const Candidate candidate{10, active ? 3 : 0, 1, c.class_, 0};
      EXPECT_EQ(engine.select_enemy(scene.ctx(), {candidate}, 0), 10U);
      // Rival: class 7 active (priority 7), 9 (9), 15 (15), 15 passive (14),
      // 4 active (5), 3 active (4), 4 passive (3), 3 passive (2), 2 (1).
      for (const auto& [rival_class, rival_active, rival_priority] :
           std::vector<std::tuple<std::int32_t, bool, std::int32_t>>{{2, false, 1},
                                                                     {3, false, 2},
                                                                     {4, false, 3},
                                                                     {3, true, 4},
                                                                     {4, true, 5},
                                                                     {7, true, 7},
                                                                     {9, true, 9},
                                                                     {15, false, 14},
                                                                     {15, true, 15}}) {
        const Candidate rival{11, rival_active ? 3 : 0, 1, rival_class, 0};
        const auto winner = engine.select_enemy(scene.ctx(), {candidate, rival}, 0);
        EXPECT_EQ(winner, priority > rival_priority ? 10U : 11U)
            << "class " << c.class_ << (active ? " active" : " passive") << " against "
            << rival_priority;
      }
    }
  }
}

TEST_F(EnemyChoice, ActiveMeansOnThePartyAndAttackingOrCasting) {
  scene.monster(10, 52, 50);
  scene.monster(11, 51, 50);
  const Candidate rival{11, 0, 0, 4, 0};  // priority 3
  // Class 3 is 4 when active, 2 when not.
  struct Case {
    std::int32_t activity, relation, cast;
    bool active;
  };
  for (const auto& c : {Case{3, 1, 0, true}, Case{0, 2, 1, true}, Case{3, 0, 0, false},
                        Case{1, 1, 0, false}, Case{3, -1, 1, false}}) {
    const Candidate candidate{10, c.activity, c.relation, 3, c.cast};
    EXPECT_EQ(engine.select_enemy(scene.ctx(), {candidate, rival}, 0), c.active ? 10U : 11U)
        << c.activity << " " << c.relation << " " << c.cast;
  }
}

TEST_F(EnemyChoice, FreshUnreachableMarkLosesToUnmarkedCandidates) {
  scene.monster(10, 55, 50);
  scene.monster(11, 53, 50);
  const Candidate unmarked{10, 0, 0, 3, 0};
  const Candidate marked_better{11, 0, 0, 4, 0};
  // Across the clock's wrap as well as from zero.
  for (const std::uint32_t start : {0U, 0xFFFFFF00U}) {
    engine.unreachable.clear();
    engine.clock = start;
    engine.mark_unreachable(11);
    engine.clock = start + 29900;
    EXPECT_TRUE(engine.recently_unreachable(11));
    EXPECT_EQ(engine.select_enemy(scene.ctx(), {unmarked, marked_better}, 0), 10U);
    // Listed first it competes, and wins on priority.
    EXPECT_EQ(engine.select_enemy(scene.ctx(), {marked_better, unmarked}, 0), 11U);
    engine.clock = start + 30000;
    EXPECT_FALSE(engine.recently_unreachable(11));
    EXPECT_EQ(engine.select_enemy(scene.ctx(), {unmarked, marked_better}, 0), 11U);
  }
}

TEST_F(EnemyChoice, MarkingForgetsExpiredMarks) {
  engine.mark_unreachable(10);
  engine.clock = 20000;
  engine.mark_unreachable(11);
  engine.clock = 30000;
  engine.mark_unreachable(12);
  EXPECT_EQ(engine.unreachable.count(10), 0U);
  EXPECT_EQ(engine.unreachable.at(11), 20000U);
  engine.clock = 31000;
  engine.mark_unreachable(11);
  EXPECT_EQ(engine.unreachable.at(11), 31000U);
}

TEST_F(EnemyChoice, RetargetKeepsANearTargetAndNeedsAClearlyNearerRival) {
  auto& current = scene.monster(20, 52, 50);
  auto& rival_unit = scene.monster(21, 56, 50);
  const Candidate rival{21, 0, 0, 3, 0};  // same class as the current target
  const Candidate strong{22, 3, 1, 4, 0};
  scene.monster(22, 51, 50);
  EXPECT_EQ(engine.select_enemy(scene.ctx(), {strong}, 1, 20), 0U);  // two cells away
  current.x = 60;
  EXPECT_EQ(engine.select_enemy(scene.ctx(), {rival}, 1, 20), 21U);  // 6 < 10 - 3
  rival_unit.x = 57;
  EXPECT_EQ(engine.select_enemy(scene.ctx(), {rival}, 1, 20), 0U);
  // A current target on the owner ranks as active (4), above the rival (2).
  rival_unit.x = 51;
  current.target = kOwnerId;
  EXPECT_EQ(engine.select_enemy(scene.ctx(), {rival}, 1, 20), 0U);
}

TEST_F(EnemyChoice, CommandTargetPrefersFriendsFights) {
  scene.monster(10, 52, 50);
  scene.monster(11, 58, 50);
  scene.actors[0].motion = 2;
  scene.actors[0].target = 11;
  EXPECT_EQ(engine.command_target(scene.ctx()), 11U);
  scene.actors[0].target.reset();
  EXPECT_EQ(engine.command_target(scene.ctx()), 10U);
  // Not aggressive (standing by): only what fights the party.
  engine.standby = true;
  EXPECT_EQ(engine.command_target(scene.ctx()), 0U);
}

}  // namespace
}  // namespace kelvanor::ai::target_test
