#include <kelvanor/game/cooldown.hpp>
#include <kelvanor/game/event_records.hpp>
#include <kelvanor/game/skill.hpp>

#include <gtest/gtest.h>

#include "skill_names.hpp"

namespace skill_test {
namespace {

namespace sk = kelvanor::game::skill;
using kelvanor::game::cooldown::CooldownTracker;
using kelvanor::game::event::SkillInfo;
using kelvanor::game::test::skill;
using sk::SkillData;
using sk::SkillList;

SkillData learned(std::int16_t level, std::int16_t use_level) {
  SkillData data;
  data.level = level;
  data.use_level_ = use_level;
  return data;
}

SkillInfo info_of(const char* name, std::uint16_t level) {
  SkillInfo info;
  info.skill = skill(name);
  info.level = level;
  info.sp = 10;
  info.range = 9;
  info.upgradable = true;
  return info;
}

TEST(Skill, UseLevels) {
  // Level, selected use level, use_level(), after increment, after decrement.
  const std::tuple<std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::int16_t> rows[] = {
      {5, 9, 5, 5, 8}, {5, 0, 1, 1, 1}, {0, 3, 0, 3, 3},  {5, 2, 2, 3, 1},
      {5, 1, 1, 2, 1}, {5, 3, 3, 4, 2}, {-1, 2, 0, 2, 2},
  };
  for (const auto& [level, use, expected, after_increment, after_decrement] : rows) {
    EXPECT_EQ(learned(level, use).use_level(), expected) << level << " " << use;
    auto up = learned(level, use);
    up.increment_use_level();
    EXPECT_EQ(up.use_level_, after_increment) << level << " " << use;
    auto down = learned(level, use);
    down.decrement_use_level();
    EXPECT_EQ(down.use_level_, after_decrement) << level << " " << use;
  }
  EXPECT_EQ(learned(0, 3).increment_use_level(), 0);
}

TEST(Skill, ListUpdatesFollowTheUseLevelRule) {
  SkillList list;
  const SkillInfo infos[] = {info_of("SM_BASH", 10), info_of("AL_HEAL", 0)};
  EXPECT_EQ(list.apply_skill_list(infos),
            (std::vector<std::string>{"data/texture/유저인터페이스/item/sm_bash.bmp",
                                      "data/texture/유저인터페이스/item/al_heal.bmp"}));
  EXPECT_EQ(list.get_skill_mut(skill("SM_BASH"))->use_level_, 10);
  list.update_skill(skill("SM_BASH"), 5, 8, 1, 0);  // lowered below the selection
  EXPECT_EQ(list.get_skill_mut(skill("SM_BASH"))->use_level_, 5);
  EXPECT_EQ(list.get_skill_mut(skill("SM_BASH"))->sp, 8);
  list.update_skill(skill("AL_HEAL"), 3, 1, 1, 1);  // learned for the first time
  EXPECT_EQ(list.get_skill_mut(skill("AL_HEAL"))->use_level_, 1);
  list.update_skill(skill("MG_FIREBOLT"), 3, 1, 1, 1);  // not held: nothing
  EXPECT_EQ(list.skills().size(), 2u);
  EXPECT_EQ(list.apply_skill_added(info_of("MG_FIREBOLT", 4)),
            "data/texture/유저인터페이스/item/mg_firebolt.bmp");
  EXPECT_EQ(list.get_skill_mut(skill("MG_FIREBOLT"))->use_level_, 4);
  list.apply_skill_added(info_of("SM_BASH", 0));
  EXPECT_EQ(list.get_skill_mut(skill("SM_BASH"))->use_level_, 0);
  EXPECT_EQ(list.skills().size(), 3u);
  EXPECT_EQ(info_of("SM_BASH", 1).icon_path(), sk::skill_icon_path(skill("SM_BASH")));
}

// A list that names a skill twice holds it once, with the later row, where
// the skill first stands; the icons follow the list as held.
TEST(Skill, ListHoldsOneEntryPerSkill) {
  SkillList list;
  const SkillInfo infos[] = {info_of("SM_BASH", 10), info_of("AL_HEAL", 2), info_of("SM_BASH", 3)};
  EXPECT_EQ(list.apply_skill_list(infos),
            (std::vector<std::string>{"data/texture/유저인터페이스/item/sm_bash.bmp",
                                      "data/texture/유저인터페이스/item/al_heal.bmp"}));
  ASSERT_EQ(list.skills().size(), 2u);
  EXPECT_EQ(list.skills()[0].skill, skill("SM_BASH"));
  EXPECT_EQ(list.skills()[0].level, 3);
  EXPECT_EQ(list.skills()[0].use_level_, 3);
  EXPECT_EQ(list.skills()[1].skill, skill("AL_HEAL"));

  list.set_skills({learned(4, 1), learned(5, 2)});
  ASSERT_EQ(list.skills().size(), 1u);
  EXPECT_EQ(list.skills()[0].level, 5);

  // A skill added again is updated where it stands, its target type too;
  // the level steps go through the list.
  SkillData heal = learned(2, 2);
  heal.skill = skill("AL_HEAL");
  list.add_skill(heal);
  heal.level = 4;
  heal.target_type = kelvanor::models::enums::SkillTargetType::Ground;
  list.add_skill(heal);
  ASSERT_EQ(list.skills().size(), 2u);
  const SkillData* held = list.get_skill_mut(skill("AL_HEAL"));
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held, &list.skills()[1]);
  EXPECT_EQ(held->level, 4);
  EXPECT_EQ(held->use_level_, 2);
  EXPECT_EQ(held->target_type, kelvanor::models::enums::SkillTargetType::Ground);
  list.step_use_level(skill("AL_HEAL"), true);
  EXPECT_EQ(held->use_level_, 3);
  list.step_use_level(skill("AL_HEAL"), false);
  list.step_use_level(skill("AL_HEAL"), false);
  EXPECT_EQ(held->use_level_, 1);
}

TEST(Skill, ItemSkillsAndTeleport) {
  sk::ItemSkills grants;
  grants.insert(skill("AL_TELEPORT"), 0x0001'0002);
  grants.insert(skill("AL_TELEPORT"), 0x0003);
  EXPECT_EQ(grants.get(skill("AL_TELEPORT")), 3u);
  EXPECT_FALSE(grants.get(skill("AL_HEAL")));
  grants.clear();
  EXPECT_FALSE(grants.get(skill("AL_TELEPORT")));

  const auto teleport = skill("AL_TELEPORT");
  using Names = std::vector<std::string>;
  const std::tuple<Names, std::optional<std::string>> cases[] = {
      {{"Random"}, "Random"},         {{"RANDOM"}, "RANDOM"},
      {{"random.gat"}, "random.gat"}, {{"RaNdOm.gat"}, "RaNdOm.gat"},
      {{"RANDOM.GAT"}, std::nullopt}, {{"Random", "prontera.gat"}, std::nullopt},
      {{"randomly"}, std::nullopt},   {Names{}, std::nullopt},
  };
  for (const auto& [names, answer] : cases) {
    EXPECT_EQ(sk::teleport_lvl1_destination(teleport, names), answer);
  }
  EXPECT_FALSE(sk::teleport_lvl1_destination(skill("AL_HEAL"), Names{"Random"}));
}

TEST(Skill, ItemSkillGrantPacking) {
  using kelvanor::models::enums::SkillTargetType;
  // Worked out by hand: level 3, SP 0x0102, range 9, Ground (place 2).
  const sk::ItemSkillGrant ground{3, 0x0102, 9, SkillTargetType::Ground};
  EXPECT_EQ(sk::pack_item_skill_grant(ground), 0x0002'0009'0102'0003ULL);
  const sk::ItemSkillGrant grants[] = {
      ground,
      {0xFFFF, 0xFFFF, 0xFFFF, SkillTargetType::Trap},
      {1, 0, 0, SkillTargetType::Passive},
  };
  for (const auto& grant : grants) {
    EXPECT_EQ(sk::unpack_item_skill_grant(sk::pack_item_skill_grant(grant)), grant);
  }
  // The level stays in the low 16 bits, as the hotkey and overlay readers
  // expect; a place past the enumeration reads as a Target skill.
  EXPECT_EQ(sk::pack_item_skill_grant(ground) & 0xFFFFU, 3U);
  EXPECT_EQ(sk::unpack_item_skill_grant(0x0009'0000'0000'0004ULL),
            (sk::ItemSkillGrant{4, 0, 0, SkillTargetType::Target}));
}

TEST(Cooldown, GlobalDelayAndSkillEnds) {
  CooldownTracker tracker;
  const auto bash = skill("SM_BASH");
  tracker.set_skill_cooldown(bash, {10.0f, 5.0f});
  tracker.set_skill_cooldown(bash, {11.0f, 1.0f});  // shorter: the longer end stays
  EXPECT_TRUE(tracker.is_on_cooldown(bash, 14.9f));
  EXPECT_FALSE(tracker.is_on_cooldown(bash, 15.0f));
  EXPECT_FLOAT_EQ(tracker.remaining_secs(bash, 12.0f), 3.0f);
  tracker.set_skill_cooldown(bash, {12.0f, 6.0f});
  EXPECT_FLOAT_EQ(tracker.remaining_secs(bash, 12.0f), 6.0f);
  // A skill without an entry during a global delay: the global remainder.
  tracker.global_end = 13.5f;
  const auto heal = skill("AL_HEAL");
  EXPECT_TRUE(tracker.is_on_cooldown(heal, 13.0f));
  EXPECT_FLOAT_EQ(tracker.remaining_secs(heal, 13.0f), 0.5f);
  EXPECT_FLOAT_EQ(tracker.remaining_secs(heal, 20.0f), 0.0f);
  EXPECT_FALSE(tracker.is_on_cooldown(heal, 13.5f));
}

}  // namespace
}  // namespace skill_test
