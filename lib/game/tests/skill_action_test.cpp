#include <kelvanor/game/skill_action.hpp>

#include <gtest/gtest.h>

#include "skill_names.hpp"

#include <map>

namespace skill_action_test {
namespace {

using kelvanor::game::skill_action::skill_caster;
using kelvanor::game::skill_action::skill_motion_type;
using kelvanor::game::skill_action::skill_pose;
using kelvanor::game::skill_action::SkillPose;
using kelvanor::game::test::skill;
using kelvanor::models::enums::SkillEnum;

TEST(SkillAction, MotionTypeTableByHandCount) {
  // Skills per motion type as counted by hand in the table; all others are 8.
  const std::map<int, int> expected = {{0, 46}, {1, 11}, {2, 3}, {3, 17}, {4, 5},
                                       {5, 17}, {6, 18}, {7, 1}, {9, 5}};
  std::map<int, int> counted;
  for (std::size_t i = 0; i < SkillEnum::kCount; ++i) {
    const int motion = skill_motion_type(*SkillEnum::from_index(i));
    if (motion != 8) ++counted[motion];
  }
  EXPECT_EQ(counted, expected);
}

TEST(SkillAction, MotionTypeOfNamedSkills) {
  const std::pair<const char*, int> cases[] = {
      {"KN_AUTOCOUNTER", 0}, {"TK_RUN", 7},          {"AL_HEAL", 8},
      {"SM_BASH", 0},        {"ML_SPIRALPIERCE", 0}, {"AS_VENOMKNIFE", 1},
      {"CG_ARROWVULCAN", 2}, {"MA_REMOVETRAP", 3},   {"BS_GREED", 3},
      {"BA_APPLEIDUN", 4},   {"DC_WINKCHARM", 5},    {"MER_INCAGI", 6},
      {"AL_INCAGI", 6},      {"TK_DODGE", 9},        {"TK_READYSTORM", 9},
      {"NV_BASIC", 8},       {"HT_POWER", 0},        {"ASC_METEORASSAULT", 0},
      {"MS_BASH", 0},
  };
  for (const auto& [name, motion] : cases)
    EXPECT_EQ(skill_motion_type(skill(name)), motion) << name;
}

TEST(SkillAction, CasterByIdRange) {
  const std::pair<const char*, int> cases[] = {
      {"HLIF_HEAL", 2},          {"MH_VOLCANIC_ASH", 2}, {"MS_BASH", 1},
      {"MER_INVINCIBLEOFF2", 1}, {"AL_HEAL", 0},         {"NV_BASIC", 0},
  };
  for (const auto& [name, caster] : cases) EXPECT_EQ(skill_caster(skill(name)), caster) << name;
  // Every skill by id, against the id ranges.
  for (std::size_t i = 0; i < SkillEnum::kCount; ++i) {
    const auto member = *SkillEnum::from_index(i);
    const auto id = member.id();
    const int expected = (id >= 8001 && id <= 8043) ? 2 : (id >= 8201 && id <= 8241) ? 1 : 0;
    EXPECT_EQ(skill_caster(member), expected) << member.to_name();
  }
}

TEST(SkillAction, StancePoses) {
  EXPECT_EQ(skill_pose(skill("TK_READYSTORM")), (SkillPose{12, 0, 2.0f}));
  EXPECT_EQ(skill_pose(skill("TK_READYDOWN")), (SkillPose{12, 2, 2.0f}));
  EXPECT_EQ(skill_pose(skill("TK_READYTURN")), (SkillPose{12, 3, 2.0f}));
  EXPECT_EQ(skill_pose(skill("TK_READYCOUNTER")), (SkillPose{12, 4, 2.0f}));
  EXPECT_EQ(skill_pose(skill("TK_DODGE")), (SkillPose{3, 1, 2.0f}));
  EXPECT_EQ(skill_pose(skill("TK_RUN")), std::nullopt);
  EXPECT_EQ(skill_pose(skill("AL_HEAL")), std::nullopt);
}

}  // namespace
}  // namespace skill_action_test
