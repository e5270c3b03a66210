#include <kelvanor/formats/act.hpp>
#include <kelvanor/game/entity.hpp>
#include <kelvanor/models/enums/class.hpp>

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "skill_names.hpp"

namespace entity_action_test {
namespace {

using kelvanor::formats::act::ActFile;
using kelvanor::game::ActionOverride;
using kelvanor::game::Entity;
using kelvanor::game::EntityState;
using kelvanor::game::EntityType;
using kelvanor::game::test::skill;
using kelvanor::models::enums::JobName;

Entity unit_of(EntityType type, std::uint16_t class_id, std::uint8_t sex = 1,
               std::uint16_t weapon = 0) {
  return Entity::new_(1, type, class_id, sex, 0, 0, weapon, 0, 0, 0, 0, 10, 10, 0, 150);
}

Entity player(JobName job, std::uint8_t sex, std::uint8_t weapon_type) {
  auto unit = unit_of(EntityType::Player, static_cast<std::uint16_t>(job.value()), sex);
  unit.weapon_type = weapon_type;
  return unit;
}

TEST(EntityAction, StateTableByUnitKind) {
  struct Row {
    EntityState state;
    std::uint64_t monster, mercenary, player;
  };
  // The player's attack and skill columns come from a male swordsman with a
  // dagger (attack 10) and no skill in use (cast action 12).
  const Row rows[] = {
      {EntityState::Standing, 0, 0, 0},   {EntityState::Moving, 1, 1, 1},
      {EntityState::Sitting, 0, 2, 2},    {EntityState::Attacking, 2, 10, 10},
      {EntityState::Casting, 2, 12, 12},  {EntityState::SkillExec, 2, 10, 12},
      {EntityState::ReadyFight, 0, 4, 4}, {EntityState::Hurt, 3, 6, 6},
      {EntityState::Dead, 4, 8, 8},       {EntityState::Pickup, 0, 3, 3},
  };
  for (const auto& row : rows) {
    for (const auto type : {EntityType::Npc, EntityType::Monster, EntityType::Homunculus}) {
      auto unit = unit_of(type, 1002);
      unit.state = row.state;
      EXPECT_EQ(unit.action_index(), row.monster) << to_string(row.state) << to_string(type);
    }
    auto mercenary = unit_of(EntityType::Mercenary, 6017);
    mercenary.state = row.state;
    EXPECT_EQ(mercenary.action_index(), row.mercenary) << to_string(row.state);
    auto swordsman = player(JobName::Swordsman, 1, 1);
    swordsman.state = row.state;
    EXPECT_EQ(swordsman.action_index(), row.player) << to_string(row.state);
  }
}

// Weapon types 0..31 for which a job group uses the second attack motion.
struct AttackRow {
  std::vector<JobName::Member> jobs;
  std::set<int> male;
  std::set<int> female;
  bool bare_second;  // the motion without a weapon is 11
};

std::set<int> all_but(std::set<int> excluded) {
  std::set<int> types;
  for (int w = 0; w <= 31; ++w) {
    if (!excluded.contains(w)) types.insert(w);
  }
  return types;
}

TEST(EntityAction, AttackMotionOfEveryJobSexAndWeapon) {
  const std::set<int> katars = {16, 26, 27, 28, 29, 30, 31};
  const AttackRow rows[] = {
      {{JobName::Novice, JobName::SuperNovice, JobName::NoviceHigh, JobName::BabyNovice,
        JobName::SuperBaby},
       all_but({1}),
       {1},
       false},
      {{JobName::Mage, JobName::Merchant, JobName::MageHigh, JobName::MerchantHigh,
        JobName::BabyMage, JobName::BabyMerchant},
       {1},
       {1},
       false},
      {{JobName::Swordsman, JobName::Knight, JobName::Crusader, JobName::SwordsmanHigh,
        JobName::LordKnight, JobName::Paladin, JobName::BabySwordsman, JobName::BabyKnight,
        JobName::BabyCrusader},
       {4, 5},
       {4, 5},
       false},
      {{JobName::Archer, JobName::ArcherHigh, JobName::BabyArcher},
       all_but({11}),
       all_but({11}),
       true},
      {{JobName::Acolyte, JobName::Wedding, JobName::Xmas, JobName::Summer, JobName::AcolyteHigh,
        JobName::BabyAcolyte},
       {},
       {},
       false},
      {{JobName::Priest, JobName::HighPriest, JobName::BabyPriest}, {15}, {15}, false},
      {{JobName::Wizard, JobName::HighWizard, JobName::BabyWizard, JobName::SoulLinker},
       {1},
       {10, 24},
       false},
      {{JobName::Blacksmith, JobName::Alchemist, JobName::Whitesmith, JobName::Creator,
        JobName::BabyBlacksmith, JobName::BabyAlchemist},
       {2, 6, 7, 8},
       {2, 6, 7, 8},
       false},
      {{JobName::Assassin, JobName::AssassinCross, JobName::BabyAssassin}, katars, katars, false},
      {{JobName::Monk, JobName::Champion, JobName::BabyMonk}, {12}, {12}, true},
      {{JobName::Sage, JobName::Professor, JobName::BabySage},
       {5, 10, 15, 24},
       {5, 10, 15, 24},
       false},
      {{JobName::Gunslinger}, {18, 19, 20, 21}, {18, 19, 20, 21}, false},
      {{JobName::Ninja}, {23}, {23}, false},
      {{JobName::Thief, JobName::Hunter, JobName::Rogue, JobName::Bard, JobName::Dancer,
        JobName::ThiefHigh, JobName::Sniper, JobName::Stalker, JobName::Clown, JobName::Gypsy,
        JobName::BabyThief, JobName::BabyHunter, JobName::BabyRogue, JobName::BabyBard,
        JobName::BabyDancer},
       {11},
       {11},
       false},
  };
  std::set<std::size_t> covered;
  for (const auto& row : rows) {
    for (const auto member : row.jobs) {
      const JobName job(member);
      covered.insert(job.index());
      for (const std::uint8_t sex : {0, 1}) {
        const auto& second = sex == 1 ? row.male : row.female;
        for (int w = 0; w <= 31; ++w) {
          EXPECT_EQ(player(job, sex, static_cast<std::uint8_t>(w)).attack_action_for_weapon(),
                    second.contains(w) ? 11u : 10u)
              << job.as_str() << " sex " << int(sex) << " weapon " << w;
        }
        EXPECT_EQ(player(job, sex, 255).attack_action_for_weapon(), row.bare_second ? 11u : 10u)
            << job.as_str() << " without a weapon";
      }
    }
  }
  // The taekwon line follows its rolled variant with any weapon.
  for (const auto member :
       {JobName::Taekwon, JobName::StarGladiator, JobName::StarGladiatorUnion}) {
    covered.insert(JobName(member).index());
    for (const std::uint8_t w : {1, 11, 255}) {
      auto unit = player(member, 0, w);
      EXPECT_EQ(unit.attack_action_for_weapon(), 10u);
      unit.attack_variant = true;
      EXPECT_EQ(unit.attack_action_for_weapon(), 11u);
    }
  }
  EXPECT_EQ(covered.size(), JobName::kCount) << "every job is in the table";
  // Classes that are no job: the peco knight outfit 13, 4014, 4022, 5000.
  for (const std::uint16_t class_id : {13, 4014, 4022, 5000}) {
    EXPECT_EQ(unit_of(EntityType::Player, class_id).attack_action_for_weapon(), 5u);
  }
}

TEST(EntityAction, AttackIndexAndSecondAttackByKind) {
  EXPECT_EQ(unit_of(EntityType::Monster, 1002).attack_action_index(), 2u);
  EXPECT_EQ(unit_of(EntityType::Mercenary, 6017).attack_action_index(), 10u);
  auto novice = player(JobName::Novice, 0, 1);
  EXPECT_EQ(novice.attack_action_index(), 11u);
  EXPECT_TRUE(novice.is_second_attack());
  EXPECT_FALSE(player(JobName::Novice, 1, 1).is_second_attack());
  EXPECT_FALSE(unit_of(EntityType::Monster, 1002).is_second_attack());
}

ActFile act_with_group_five(bool animated) {
  ActFile act;
  act.actions.resize(48);
  if (animated) {
    for (int picture : {0, 1}) {
      kelvanor::formats::act::Motion frame;
      kelvanor::formats::act::SpriteFrame layer;
      layer.sprite_index = picture;
      frame.layers.push_back(layer);
      act.actions[40].frames.push_back(frame);
    }
  }
  return act;
}

TEST(EntityAction, NonJobAttackFallsBackWhenGroupFiveIsStatic) {
  const auto still = act_with_group_five(false);
  const auto moving = act_with_group_five(true);
  ASSERT_TRUE(still.action_group_is_static(5));
  ASSERT_FALSE(moving.action_group_is_static(5));
  auto outfit = unit_of(EntityType::Player, 13);
  outfit.state = EntityState::Attacking;
  EXPECT_EQ(outfit.action_index(), 5u);
  EXPECT_EQ(outfit.resolved_action_index(still), 10u);
  EXPECT_EQ(outfit.resolved_attack_action_index(still), 10u);
  EXPECT_EQ(outfit.resolved_action_index(moving), 5u);
  EXPECT_EQ(outfit.resolved_attack_action_index(moving), 5u);
  // Another index, or another kind of unit, is left alone.
  outfit.state = EntityState::Standing;
  EXPECT_EQ(outfit.resolved_action_index(still), 0u);
  auto monster = unit_of(EntityType::Npc, 5);
  EXPECT_EQ(monster.resolved_attack_action_index(still), 2u);
}

TEST(EntityAction, SkillActionAndStartFrame) {
  struct Row {
    JobName::Member job;
    std::uint8_t sex;
    const char* skill;  // empty: no skill in use
    std::uint64_t action;
    std::uint64_t start_frame;
  };
  const Row rows[] = {
      {JobName::Swordsman, 1, "", 12, 1},
      {JobName::Swordsman, 1, "SM_BASH", 10, 0},  // motion 0: the attack action
      {JobName::Crusader, 1, "AL_HEAL", 4, 1},    // motion 8, a ready-pose job
      {JobName::Monk, 0, "AL_HEAL", 4, 1},
      {JobName::Monk, 1, "AL_HEAL", 12, 1},
      {JobName::Wizard, 1, "AL_HEAL", 12, 1},
      {JobName::Taekwon, 1, "TK_READYSTORM", 12, 0},
      {JobName::Taekwon, 1, "TK_STORMKICK", 4, 1},  // the kicks move by job
      {JobName::Swordsman, 1, "PA_GOSPEL", 0, 0},   // motion 6
      {JobName::Swordsman, 1, "TK_RUN", 1, 0},      // motion 7
      {JobName::Taekwon, 1, "TK_READYDOWN", 12, 2},
      {JobName::Taekwon, 1, "TK_READYTURN", 12, 3},
      {JobName::Taekwon, 1, "TK_READYCOUNTER", 12, 4},
      {JobName::Taekwon, 1, "TK_DODGE", 3, 1},
  };
  for (const auto& row : rows) {
    auto unit = player(row.job, row.sex, 1);
    if (*row.skill) unit.skill_in_use = skill(row.skill);
    EXPECT_EQ(unit.skill_exec_action_index(), row.action) << row.skill;
    EXPECT_EQ(unit.skill_exec_start_frame(), row.start_frame) << row.skill;
  }
}

TEST(EntityAction, SkillMotionOverrideByJob) {
  struct Row {
    JobName::Member job;
    std::uint8_t sex;
    std::optional<ActionOverride> expected;  // none: left as it was
  };
  const ActionOverride pose{ActionOverride::kPlain, 0, 12, 0, 400, true, false, false};
  const Row rows[] = {
      {JobName::Monk, 1, pose},
      {JobName::Monk, 0, std::nullopt},
      {JobName::Paladin, 0, pose},
      {JobName::Gypsy, 0, pose},
      {JobName::Gunslinger, 1,
       ActionOverride{ActionOverride::kWithFrameCount, 3, 12, 0, 1000, false, true, false}},
      {JobName::Ninja, 1,
       ActionOverride{ActionOverride::kWithFrameCount, 5, 12, 2, 1000, false, true, false}},
      {JobName::Wizard, 1, std::nullopt},
  };
  for (const auto& row : rows) {
    auto unit = player(row.job, row.sex, 1);
    unit.enter_skill_exec(0.6f, skill("AL_HEAL"), 1);
    EXPECT_EQ(unit.action_override, row.expected.value_or(ActionOverride{}))
        << JobName(row.job).as_str();
  }
  // A skill with a fixed motion sets no override.
  auto monk = player(JobName::Monk, 1, 1);
  monk.enter_skill_exec(0.6f, skill("SM_BASH"), 1);
  EXPECT_EQ(monk.action_override.kind, ActionOverride::kNone);
}

TEST(EntityAction, AttackKeyFrame) {
  struct Row {
    EntityType type;
    JobName::Member job;
    std::uint8_t sex;
    std::uint8_t weapon_type;
    float frame;
  };
  const Row rows[] = {
      {EntityType::Player, JobName::Thief, 1, 1, 5.75f},  // first motion
      {EntityType::Player, JobName::Merchant, 1, 2, 5.85f},
      {EntityType::Player, JobName::Knight, 1, 2, 6.0f},
      {EntityType::Npc, JobName::Thief, 1, 11, 5.75f},    // not a player
      {EntityType::Player, JobName::Thief, 1, 11, 6.0f},  // second motion
      {EntityType::Player, JobName::Novice, 1, 16, 3.0f},
      {EntityType::Player, JobName::Novice, 0, 1, 6.0f},
      {EntityType::Player, JobName::SuperBaby, 1, 2, 3.0f},
      {EntityType::Player, JobName::Assassin, 1, 16, 5.85f},
      {EntityType::Player, JobName::BabyAssassin, 0, 29, 5.85f},
  };
  for (const auto& row : rows) {
    auto unit = unit_of(row.type, static_cast<std::uint16_t>(JobName(row.job).value()), row.sex);
    unit.weapon_type = row.weapon_type;
    EXPECT_FLOAT_EQ(unit.player_attack_keyframe(), row.frame) << JobName(row.job).as_str();
  }
}

TEST(EntityAction, TaekwonAttackFollowsTheLastRoll) {
  auto unit = player(JobName::Taekwon, 1, 255);
  for (std::uint32_t random = 0; random < 20; ++random) {
    unit.roll_attack_variant(random);
    EXPECT_EQ(unit.attack_action_for_weapon(), random % 10 < 7 ? 11u : 10u) << random;
  }
  auto swordsman = player(JobName::Swordsman, 1, 255);
  swordsman.roll_attack_variant(3);
  EXPECT_FALSE(swordsman.attack_variant);
}

TEST(EntityAction, HoverRisesAndSinks) {
  // Times are chosen so that time × 60 frames is exact in binary.
  auto union_ = player(JobName::StarGladiatorUnion, 1, 255);
  // Standing: one unit every 15 frames, toward 20.
  union_.tick_hover(0.25f, false);  // 15 frames
  EXPECT_EQ(union_.hover.height, 1);
  EXPECT_EQ(union_.hover.angle, 30);
  union_.tick_hover(0.125f, false);  // 7.5 frames: half a frame waits
  EXPECT_EQ(union_.hover.angle, 44);
  EXPECT_EQ(union_.hover.height, 1);
  union_.tick_hover(0.125f, false);
  EXPECT_EQ(union_.hover.angle, 60);
  EXPECT_EQ(union_.hover.height, 2);
  union_.tick_hover(100.0f, false);
  EXPECT_EQ(union_.hover.height, 20);
  // Sitting: toward 100.
  union_.state = EntityState::Sitting;
  union_.tick_hover(5.0f, false);  // 300 frames, 20 steps
  EXPECT_EQ(union_.hover.height, 40);
  // Another state sinks one unit a frame.
  union_.state = EntityState::Attacking;
  union_.tick_hover(0.125f, false);
  EXPECT_EQ(union_.hover.height, 33);
  union_.tick_hover(0.125f, false);
  EXPECT_EQ(union_.hover.height, 25);
  // Kept hovering, it climbs back toward 20.
  union_.tick_hover(2.5f, true);
  EXPECT_EQ(union_.hover.height, 20);
  // A grounded unit of another class does not move; a raised one sinks.
  auto knight = player(JobName::Knight, 1, 2);
  knight.tick_hover(1.0f, false);
  EXPECT_EQ(knight.hover.height, 0);
  EXPECT_EQ(knight.hover.angle, 0);
  knight.hover.height = 3;
  knight.tick_hover(1.0f, false);
  EXPECT_EQ(knight.hover.height, 0);
}

}  // namespace
}  // namespace entity_action_test
